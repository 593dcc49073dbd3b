#pragma once

#include <memory>
#include <vector>

#include "framework/GUIDoubleClickDetecter.h"
#include "framework/GUIStartGameLogicWindowBase.h"
#include "game/StageMap.h"
#include "game/screens/GUIMapElement.h"
#include "game/screens/GUIMenuScreen.h"

namespace GameFramework {
class ProfileManagerBase;
}  // namespace GameFramework

namespace Dewdrop {

// The stage map before a level: a mark per level along a path, the level choice and the
// start. Reports ToMainMenu or StartGame.
class GUIStartGameLogicWindow : public GUIMenuScreen<GameFramework::GUIStartGameLogicWindowBase> {
public:
    static constexpr const char* kMarkFolder = "map\\models\\";

    // The map file is read here; a missing or damaged one is a fatal error.
    GUIStartGameLogicWindow(VarnelEngine::GUIWindow* parent, VarnelEngine::Engine* engine,
                            GameFramework::SoundBank* soundBank, const GameData* models,
                            GUIMenuWindowManager* manager,
                            GameFramework::ProfileManagerBase* profiles);
    ~GUIStartGameLogicWindow() override;

    void Show(GameFramework::StartGameOrigin mode) override;
    void Update() override;

    const StageMap& GetMap() const { return *map; }
    const std::vector<std::unique_ptr<GUIMapElement>>& GetMarks() const { return marks; }
    GUIControl* GetBackButton() const { return backButton; }
    GUIControl* GetStartButton() const { return startButton; }
    const GameFramework::ProfileBase* GetProfile() const { return Profile(); }

private:
    GameFramework::ProfileBase* Profile() const;
    const VarnelEngine::Model& MarkModel(const std::string& name);
    void ApplyMarks(bool input);
    void UpdateMarks(float dt);

    GameFramework::ProfileManagerBase* profiles;
    std::unique_ptr<StageMap> map;
    std::vector<std::unique_ptr<GUIMapElement>> marks;
    std::vector<std::unique_ptr<VarnelEngine::Model>> standIns;
    GameTools::GUIDoubleClickDetecter doubleClick;
    GUIControl* backButton = nullptr;
    GUIControl* startButton = nullptr;
    bool startPending = false;
};

}  // namespace Dewdrop
