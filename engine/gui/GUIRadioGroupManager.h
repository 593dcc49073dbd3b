#pragma once

#include <map>
#include <vector>

namespace VarnelEngine {

class GUICheckBox;

// Groups of check boxes by id, of which at most one is checked. The GUI manager keeps one,
// empty until a screen builds a group; boxes are borrowed and leave their groups when the
// GUI manager removes them.
class GUIRadioGroupManager {
public:
    GUIRadioGroupManager() = default;
    virtual ~GUIRadioGroupManager() = default;

    GUIRadioGroupManager(const GUIRadioGroupManager&) = delete;
    GUIRadioGroupManager& operator=(const GUIRadioGroupManager&) = delete;

    // Appends the box to the group unless it is in it already.
    void Add(int group, GUICheckBox* box);
    // Takes the box out of every group; false when it was in none.
    bool Remove(const GUICheckBox* box);
    // Checks the box, which must belong to the group, and clears the group's others.
    bool Select(int group, GUICheckBox* box);
    // The first checked box of the group, or none.
    GUICheckBox* GetSelected(int group) const;
    // The group's boxes in the order added; empty for an unknown group.
    const std::vector<GUICheckBox*>& GetGroup(int group) const;
    bool IsEmpty() const { return groups.empty(); }

private:
    std::map<int, std::vector<GUICheckBox*>> groups;
};

}  // namespace VarnelEngine
