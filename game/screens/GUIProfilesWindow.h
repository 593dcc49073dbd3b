#pragma once

#include <array>
#include <string>
#include <vector>

#include "framework/GUIProfilesWindowBase.h"
#include "game/screens/GUIMenuScreen.h"

namespace VarnelEngine {
class GUIButton;
}  // namespace VarnelEngine

namespace GameFramework {
class ProfileManagerBase;
}  // namespace GameFramework

namespace Dewdrop {

// The list of profiles, seven rows at a time; a click on a name makes it current.
class GUIProfilesWindow : public GUIMenuScreen<GameFramework::GUIProfilesWindowBase> {
public:
    static constexpr int kRows = 7;
    static constexpr float kRowWidth = 190;
    static constexpr float kRowHeight = 20;
    static constexpr float kFirstRowY = 153;
    static constexpr float kRowSpacing = 22;
    static constexpr int kNameFont = 3;
    static constexpr int kCurrentFont = 4;
    static constexpr int kHoverFont = 5;

    GUIProfilesWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                      GameFramework::SoundBank* soundBank, const GameData* models,
                      GUIMenuWindowManager* manager, GameFramework::ProfileManagerBase* profiles);
    ~GUIProfilesWindow() override;

    void Update() override;
    void Show() override;

    const std::vector<std::u16string>& GetNames() const { return names; }
    VarnelEngine::GUIButton* GetRow(int r) const { return rows[std::size_t(r)]; }
    GUIControl* GetScrollBar() const { return scrollBar; }
    // The name row r shows now, empty past the end of the list.
    std::u16string RowName(int r) const;

private:
    enum Button { New, Rename, Delete, Done, ButtonCount };

    unsigned ScrollValue() const;

    GameFramework::ProfileManagerBase* profiles;
    GUIControl* panel = nullptr;
    std::array<VarnelEngine::GUIButton*, kRows> rows{};
    std::array<GUIControl*, ButtonCount> buttons{};
    GUIControl* scrollBar = nullptr;
    std::vector<std::u16string> names;
};

}  // namespace Dewdrop
