/*
 * Keeps check boxes in numbered groups, as a std::map from group id to a list of borrowed
 * pointers. Select checks one member and unchecks the rest, while GetSelected and GetGroup only
 * read the lists. Remove has to run before a box is deleted, because the lists hold raw pointers
 * to it.
 */
#include "engine/gui/GUIRadioGroupManager.h"

#include <algorithm>

#include "engine/gui/GUICheckBox.h"

namespace VarnelEngine {

void GUIRadioGroupManager::Add(int group, GUICheckBox* box) {
    if (!box) {
        return;
    }
    std::vector<GUICheckBox*>& boxes = groups[group];
    if (std::find(boxes.begin(), boxes.end(), box) == boxes.end()) {
        boxes.push_back(box);
    }
}

bool GUIRadioGroupManager::Remove(const GUICheckBox* box) {
    bool found = false;
    for (auto it = groups.begin(); it != groups.end();) {
        std::vector<GUICheckBox*>& boxes = it->second;
        const auto end = std::remove(boxes.begin(), boxes.end(), box);
        found = found || end != boxes.end();
        boxes.erase(end, boxes.end());
        // A group left with no boxes is erased, so IsEmpty turns true once the last box leaves.
        it = boxes.empty() ? groups.erase(it) : std::next(it);
    }
    return found;
}

bool GUIRadioGroupManager::Select(int group, GUICheckBox* box) {
    auto it = groups.find(group);
    if (it == groups.end() ||
        std::find(it->second.begin(), it->second.end(), box) == it->second.end()) {
        // An unknown group, or a box that is not in this group, leaves every box as it was.
        return false;
    }
    for (GUICheckBox* member : it->second) {
        member->checked = member == box;
    }
    return true;
}

GUICheckBox* GUIRadioGroupManager::GetSelected(int group) const {
    for (GUICheckBox* box : GetGroup(group)) {
        if (box->checked) {
            return box;
        }
    }
    return nullptr;
}

const std::vector<GUICheckBox*>& GUIRadioGroupManager::GetGroup(int group) const {
    static const std::vector<GUICheckBox*> none;
    auto it = groups.find(group);
    return it == groups.end() ? none : it->second;
}

}  // namespace VarnelEngine
