/*
 * Lists the profiles by name in seven clickable rows with a scroll bar, the current profile always
 * first. Show rebuilds the name list from the profile manager and sizes the scroll bar; Update
 * maps each row through the scroll value to a name, switches the current profile on a row click
 * and draws the names. The New, Rename, Delete and Done buttons only set a result; Rename and
 * Delete also copy the current profile's name into selectedName for the next screen.
 */
#include "game/screens/GUIProfilesWindow.h"

#include <algorithm>

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIScroll.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "game/GUIControl.h"

namespace Dewdrop {

using namespace VarnelEngine;
using GameFramework::ProfileBase;
using GameFramework::WindowResult;

GUIProfilesWindow::GUIProfilesWindow(GUIWindow* parent, Engine* engine,
                                     GameFramework::SoundBank* soundBank, const GameData* models,
                                     GUIMenuWindowManager* manager,
                                     GameFramework::ProfileManagerBase* profiles)
    : GUIMenuScreen(BigFrame, parent, engine, soundBank, models, manager), profiles(profiles) {
    SetTitle("PROFILES_TITLE");
    const Model& panelModel = MenuModel("profiles\\text.mlf");
    panel =
        AddControl(std::make_unique<GUIControl>(guiManager, GUIControl::Picture, panelModel,
                                                panelModel, nullptr, nullptr, GetFrameWindow()));
    const GUIRect box = GUIControl::BoxRect(panelModel);
    for (int r = 0; r < kRows; ++r) {
        // Rows are centred in the panel box and step down 22 units: row 0 at box.y + 153, row 6 at
        // box.y + 21.
        GUIPoint at{box.x + (box.width - kRowWidth) * 0.5f,
                    box.y + kFirstRowY - kRowSpacing * float(r)};
        // Row buttons come straight from the GUI manager, not through AddControl, so the
        // destructor removes them; without a manager a row stays null and is skipped everywhere.
        rows[std::size_t(r)] =
            guiManager ? guiManager->CreateButton(WINDOW_VISIBLE, at, {kRowWidth, kRowHeight},
                                                  nullptr, GetFrameWindow())
                       : nullptr;
    }
    const char* captions[ButtonCount] = {"PROFILES_NEW", "PROFILES_RENAME", "PROFILES_DELETE",
                                         "PROFILES_DONE"};
    for (int i = 0; i < ButtonCount; ++i) {
        buttons[std::size_t(i)] = CreateButton("profiles\\button_" + std::to_string(i) + ".mlf",
                                               captions[i], ButtonSet::Small);
    }
    SetFocusButtons(buttons[Done], buttons[Done]);
    GUIControl::ScrollModels bar;
    if (models) {
        bar = GUIControl::ScrollModelsFrom(*models, true);
    }
    scrollBar = AddControl(std::make_unique<GUIControl>(guiManager, GUIControl::VerticalScroll,
                                                        MenuModel("profiles\\scroll.mlf"), bar,
                                                        GetFrameWindow()));
    // Value 0 shows the first rows with the thumb at the top.
    scrollBar->GetScroll()->inverted = true;
    // Hidden until Show knows whether the names fit in seven rows.
    scrollBar->SetHidden(true);
}

GUIProfilesWindow::~GUIProfilesWindow() {
    for (GUIButton* row : rows) {
        if (row && guiManager) {
            guiManager->RemoveButton(row);
        }
    }
}

void GUIProfilesWindow::Show() {
    GUIProfilesWindowBase::Show();
    // Current profile first, then the others in manager order, skipping the current one so it is
    // not listed twice.
    names.clear();
    ProfileBase* current = profiles ? profiles->GetCurrentProfile() : nullptr;
    if (current) {
        names.push_back(current->GetName());
    }
    if (profiles) {
        for (const auto& p : profiles->GetProfiles()) {
            if (p.get() != current) {
                names.push_back(p->GetName());
            }
        }
    }
    GUIScroll* scroll = scrollBar->GetScroll();
    const bool scrolls = names.size() > std::size_t(kRows);
    // With more names than rows there is one position per first visible name: 10 names give 4
    // positions, values 0 to 3, and value 3 shows names 3 to 9.
    scroll->positions = scrolls ? unsigned(names.size() - kRows + 1) : 2;
    // Clamped so a list that shrank since the last visit does not keep a value past its last
    // position.
    scroll->value = std::min(scroll->value, scroll->positions - 1);
    scrollBar->SetHidden(!scrolls);
    for (int r = 0; r < kRows; ++r) {
        if (GUIButton* row = rows[std::size_t(r)]) {
            // Rows past the end of the list are hidden.
            row->SetVisible(std::size_t(r) < names.size());
        }
    }
    RequestShow();
}

unsigned GUIProfilesWindow::ScrollValue() const {
    const GUIScroll* scroll = scrollBar->GetScroll();
    return std::min(scroll->value, scroll->positions - 1);
}

std::u16string GUIProfilesWindow::RowName(int r) const {
    // Row r shows names[r + scroll value]; past the end the name is empty, which Update treats as
    // an unused row.
    const std::size_t i = std::size_t(r) + ScrollValue();
    return i < names.size() ? names[i] : std::u16string();
}

void GUIProfilesWindow::Update() {
    if (!BeginUpdate()) {
        return;
    }
    ProfileBase* current = profiles ? profiles->GetCurrentProfile() : nullptr;
    for (int r = 0; r < kRows; ++r) {
        GUIButton* row = rows[std::size_t(r)];
        if (!row) {
            continue;
        }
        const std::u16string name = RowName(r);
        if (row->clicked && Interactive() && !name.empty() && profiles) {
            // Clicking the already current profile does nothing; current is updated so the rows
            // after this one in the same pass mark the new choice.
            if (ProfileBase* chosen = profiles->FindProfile(name); chosen && chosen != current) {
                profiles->SetCurrentProfile(chosen);
                // The sound follows the profile's own volumes.
                profiles->ApplyVolumes();
                profiles->SaveList();
                current = chosen;
            }
        }
        const bool isCurrent =
            current && !name.empty() && ProfileBase::SameName(name, current->GetName());
        // The current profile's row is disabled so it cannot be clicked; its font is kCurrentFont,
        // a hovered row gets kHoverFont, any other kNameFont.
        row->SetEnabled(!isCurrent);
        const int font = isCurrent ? kCurrentFont : row->IsMouseOver() ? kHoverFont : kNameFont;
        if (!name.empty()) {
            QueueText(row, {0, 0}, kCentred, font, name);
        }
    }
    if (!Interactive()) {
        return;
    }
    if (Clicked(buttons[New])) {
        SetResult(WindowResult::ToNewProfile);
    } else if (Clicked(buttons[Rename]) || Clicked(buttons[Delete])) {
        if (current) {
            // With no current profile selectedName keeps its previous value.
            selectedName = current->GetName();
        }
        SetResult(Clicked(buttons[Rename]) ? WindowResult::ToRenameProfile
                                           : WindowResult::ToDeleteProfile);
    } else if (Clicked(buttons[Done])) {
        SetResult(WindowResult::ToMainMenu);
    }
}

}  // namespace Dewdrop
