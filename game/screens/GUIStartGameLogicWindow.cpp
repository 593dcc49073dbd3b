/*
 * Runs the start-game screen: a stage map of marks read from the map file, with Back and Start
 * buttons. StageMap holds each mark's state, and the window copies it into one GUIMapElement per
 * record, in the same order, after every change. Show either flags an immediate start for a
 * continued game in progress or resets the map and makes every mark invisible. Update turns button
 * clicks into results and drives the marks through UpdateMarks, where a double click on a mark
 * chooses it and starts the game and a single click only chooses it.
 */
#include "game/screens/GUIStartGameLogicWindow.h"

#include <algorithm>

#include "engine/config/Controls.h"
#include "engine/gui/GUIButton.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/TimerManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "framework/ProfileManagerBase.h"
#include "game/GUIControl.h"
#include "game/GameData.h"

namespace Dewdrop {

using namespace VarnelEngine;
using GameFramework::StartGameOrigin;
using GameFramework::WindowResult;

namespace {

// Returns no records without an engine or file manager; a file error is reported to the message
// manager and rethrown as FatalError, so construction fails.
std::vector<MapMarkRecord> ReadMap(Engine* engine) {
    if (!engine || !engine->fileManager) {
        return {};
    }
    try {
        return MapFile::Load(*engine->fileManager);
    } catch (const FileError& e) {
        if (engine->messageManager) {
            engine->messageManager->Fatal(e.text);
        }
        throw FatalError(e.text);
    }
}

}  // namespace

GUIStartGameLogicWindow::GUIStartGameLogicWindow(GUIWindow* parent, Engine* engine,
                                                 GameFramework::SoundBank* soundBank,
                                                 const GameData* models,
                                                 GUIMenuWindowManager* manager,
                                                 GameFramework::ProfileManagerBase* profiles)
    : GUIMenuScreen(StartGameFrame, parent, engine, soundBank, models, manager),
      profiles(profiles),
      doubleClick(timerManager, inputControls) {
    SetTitle("START_GAME_TITLE");
    backButton = CreateButton("start_game\\button_0.mlf", "BACK");
    startButton = CreateButton("start_game\\button_1.mlf", "START_GAME_START");
    SetFocusButtons(backButton, startButton);
    const std::vector<MapMarkRecord> records = ReadMap(engine);
    // The map and the marks come from the same records, so map->GetMarks()[i] belongs to marks[i];
    // ApplyMarks relies on this.
    map = std::make_unique<StageMap>(records);
    // Built once and shared by every mark.
    const Model& current = MarkModel(MapFile::ModelName(MapMarkRecord::Path, true));
    for (const MapMarkRecord& r : records) {
        const Model& look = MarkModel(MapFile::ModelName(r.kind, false));
        marks.push_back(
            std::make_unique<GUIMapElement>(guiManager, r, look, &current, GetFrameWindow()));
        doubleClick.Register(marks.back()->GetButton());
        // Marks start invisible; ApplyMarks raises them together with the map.
        marks.back()->SetAlpha(0);
    }
}

GUIStartGameLogicWindow::~GUIStartGameLogicWindow() {
    // The marks are children of the frame: they go first.
    marks.clear();
}

// Looks the name up under kMarkFolder in the menu models; if it is missing, builds a 16 by 16 box,
// or an empty Model named after the file when there is no model manager, and keeps it in standIns
// so the returned reference lives as long as the window.
const Model& GUIStartGameLogicWindow::MarkModel(const std::string& name) {
    if (models) {
        if (const Model* m = models->GetMenuModel(kMarkFolder + name)) {
            return *m;
        }
    }
    std::unique_ptr<Model> box;
    if (engine && engine->modelManager) {
        box.reset(engine->modelManager->CreateBox({-8, -8, 0}, {8, 8, 0}, nullptr, 0));
    }
    if (!box) {
        box = std::make_unique<Model>(ModelServices{}, name);
    }
    standIns.push_back(std::move(box));
    return *standIns.back();
}

GameFramework::ProfileBase* GUIStartGameLogicWindow::Profile() const {
    return profiles ? profiles->GetCurrentProfile() : nullptr;
}

void GUIStartGameLogicWindow::Show(StartGameOrigin value) {
    GUIStartGameLogicWindowBase::Show(value);
    GameFramework::ProfileBase* profile = Profile();
    // Only a Continue with a game in progress skips the map; Update then starts it on its next
    // call.
    startPending = value == StartGameOrigin::ContinueGame && profile && profile->gameInProgress;
    if (startPending) {
        return;  // the game in progress goes on without the map
    }
    map->Show(value, profile);
    for (auto& m : marks) {
        m->SetAlpha(0);
    }
    RequestShow();
}

void GUIStartGameLogicWindow::Update() {
    const bool onScreen = BeginUpdate();
    // Checked before the on-screen test because Show returned without RequestShow, so the window
    // is not shown when the start fires; mode is reset so it fires once.
    if (startPending) {
        startPending = false;
        mode = StartGameOrigin::None;
        result = WindowResult::StartGame;
        return;
    }
    if (!onScreen) {
        return;
    }
    const bool afterLevel =
        mode == StartGameOrigin::AfterLevel || mode == StartGameOrigin::AfterStage;
    SetCaption(startButton, afterLevel ? "START_GAME_CONTINUE" : "START_GAME_START");
    if (Interactive()) {
        if (Clicked(backButton)) {
            result = WindowResult::ToMainMenu;
        } else if (Clicked(startButton)) {
            result = WindowResult::StartGame;
        }
    }
    // dt is zero without a timer manager, so the map does not advance.
    UpdateMarks(timerManager ? timerManager->GetFrameTime() : 0.0f);
}

void GUIStartGameLogicWindow::ApplyMarks(bool input) {
    const std::vector<StageMap::Mark>& state = map->GetMarks();
    for (std::size_t i = 0; i < marks.size(); ++i) {
        GUIMapElement& mark = *marks[i];
        mark.SetState(state[i].state);
        // A mark takes clicks only if input is allowed and the map enables it; its alpha is capped
        // by the window's alpha, so marks fade with the window.
        mark.SetEnabled(input && state[i].enabled);
        mark.SetAlpha(std::min(alpha, state[i].alpha));
    }
}

void GUIStartGameLogicWindow::UpdateMarks(float dt) {
    // A left click during the reveal finishes it at once.
    if (map->IsRevealing() && IsMenuShown() && inputControls &&
        inputControls->WasKeyPressed("MOUSE1")) {
        map->FinishReveal(Profile());
    }
    const bool input = Interactive() && map->AreMarksClickable();
    ApplyMarks(input);
    for (auto& mark : marks) {
        mark->Update();
    }
    if (timerManager && inputControls) {
        doubleClick.Update();
    }
    if (input) {
        // The second click of a double click also counts as a click: it is looked at first.
        if (doubleClick.IsDoubleClicked()) {
            for (std::size_t i = 0; i < marks.size(); ++i) {
                const GUIMapElement& mark = *marks[i];
                if (mark.GetButton() == doubleClick.GetTarget() && mark.IsEnabled() &&
                    mark.GetState() != GUIMapElement::Hidden &&
                    (!map->IsRevealing() || int(i) == map->GetChosen())) {
                    map->Choose(mark.GetStage(), mark.GetLevel(), Profile());
                    ApplyMarks(input);
                    result = WindowResult::StartGame;
                    return;
                }
            }
        }
        // A single click only chooses a stage and level; the marks are refreshed and the map does
        // not advance this frame.
        for (const auto& mark : marks) {
            if (mark->IsClicked()) {
                map->Choose(mark->GetStage(), mark->GetLevel(), Profile());
                ApplyMarks(input);
                return;
            }
        }
    }
    // With no choice made, the map advances by dt and the marks take its new state.
    map->Update(dt, Profile());
    ApplyMarks(input);
}

}  // namespace Dewdrop
