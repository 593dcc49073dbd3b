#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/GUIGameLogicWindowBase.h"
#include "game/BoardEvents.h"
#include "game/GUICollectionOfManaEffect.h"
#include "game/GUIGameLogicProgress.h"
#include "game/GUIGameLogicTextManager.h"

namespace VarnelEngine {
class Engine;
class GUIWindow;
class Model;
class ParticleSystem;
}  // namespace VarnelEngine
namespace GameFramework {
class ProfileBase;
}

namespace Dewdrop {

class ButterflyEffects;
class CameraControl;
class Environment;
class GameData;
class GameLogic;
class GameLogicData;
class GUIControl;
class IdleHint;
class LevelCameraPicking;
class LevelPadInput;
class LevelScene;

// The level on screen: the board seen through the level camera with its scenery, and the
// frame around it (level name, score, mana and energy bars, buttons), floating scores and
// mana flying to the bar. While active it feeds the cursor to the level and reports the
// player's buttons and keys as results.
class GUIGameLogicWindow : public GameFramework::GUIGameLogicWindowBase, public BoardEvents {
public:
    static constexpr const char* kModels = "models\\game_logic\\";
    static constexpr float kFadeIn = 4.0f;
    static constexpr float kFadeOut = 8.0f;
    static constexpr float kBarSpeed = 0.1f;
    static constexpr float kCompleteManaSpeed = 0.45f;
    static constexpr float kEnergyDrainSpeed = 0.35f;
    // Seconds without an exchange before the hint shows (saved; 0 turns it off).
    static constexpr const char* kHintDelayVariable = "g_hint_delay";

    // gameData may be null or unloaded (tests without content): the frame is then left out
    // and only the level is shown.
    GUIGameLogicWindow(VarnelEngine::Engine* engine, const GameData* gameData);
    ~GUIGameLogicWindow() override;

    // What the next Show needs besides the level: its loaded data (camera values, decor)
    // and the profile whose score the frame adds to the level's. Either may be null.
    void Prepare(const GameLogicData* data, const GameFramework::ProfileBase* profile);
    // The camera file's values for the next Show without a data holder (tools, tests).
    void SetCameraValues(const std::array<float, 5>& values) { cameraValues = values; }

    void Update() override;
    void Show(GameFramework::GameLogicBase* logic) override;
    void Hide() override;
    void SetActive(bool value) override;

    // The level complete screen drives the bars once the level is won: the mana bar drains
    // while its stage bar fills, then the energy bar empties; the energy fraction shown at
    // that moment is returned (the share of the energy bonus).
    void StartManaDrain();
    float StartEnergyDrain();

    // Another listener of the level's events (the guide character); may be null.
    void SetCompanion(BoardEvents* value) { companion = value; }
    // Called every frame while a level is shown, after the frame and the level view and
    // before the level's own update (the guide character and the tutorial).
    void SetCompanionUpdate(std::function<void(float dt)> value) {
        companionUpdate = std::move(value);
    }

    // BoardEvents: the level reports through the window.
    void PlaySound(const std::string& name) override;
    void ShowScore(const Cell& cell, int points) override;
    void LevelCompleted(int layersCleaned) override;
    void LevelFailed() override;
    void Praise(int level) override;

    // Where the level stands on screen (null while no level is shown).
    CameraControl* GetCameraControl() const { return cameraControl.get(); }
    LevelScene* GetScene() const { return scene.get(); }
    ButterflyEffects* GetButterflyEffects() const { return butterflyEffects.get(); }
    IdleHint* GetHint() const { return hint.get(); }
    Environment* GetEnvironment() const { return environment.get(); }
    const LevelCameraPicking* GetPicking() const { return picking.get(); }
    // The controller's highlighted cell and clicks (null without an engine).
    const LevelPadInput* GetPadInput() const { return padInput.get(); }
    GameLogic* GetLevel() const { return level; }
    // True once the opening sweep is over and the view holds still for picking.
    bool IsViewSettled() const;

    const GUIGameLogicProgress& GetManaBar() const { return manaBar; }
    const GUIGameLogicProgress& GetEnergyBar() const { return energyBar; }
    const GUIGameLogicTextManager& GetTexts() const { return texts; }
    float GetFade() const { return fade; }
    // How much of the menu background lies over the level (0 to 1): the frame fades out
    // under it, so none of it shows through the background's see-through parts.
    void SetCover(float value) { cover = std::clamp(value, 0.0f, 1.0f); }
    // The frame's alpha: its own fade less the cover.
    float GetFrameAlpha() const { return fade * (1.0f - cover); }
    bool IsBarEffectPlaying() const;
    int GetActiveManaEffects() const;
    bool IsEnergyBarShown() const { return energyShown; }
    // A bar's caption with its value ("Mana  12 / 30"); the title alone without a total.
    static std::u16string BarCaption(const std::u16string& title, int value, int total);
    // The camera mode button's caption key.
    std::string GetModeCaption() const;
    // The statistics lines queued in this frame (empty while "d_show_statistics" is off).
    const std::vector<std::u16string>& GetStatisticsLines() const { return statisticsLines; }
    VarnelEngine::GUIWindow* GetLayer() const { return layer; }
    // The frame's text and bar windows.
    const std::vector<VarnelEngine::GUIWindow*>& GetFrameWindows() const { return textWindows; }

    // The frame's controls by name ("menu", "mode", "minimize", "window", "fullscreen",
    // "close"); null when the frame was not built.
    VarnelEngine::GUIWindow* GetControl(const std::string& name) const;

protected:
    // Per frame while a level is shown, after the frame and before the level's own update:
    // the place for the guide character and the tutorial.
    virtual void UpdateCompanions(float dt) {
        if (companionUpdate) {
            companionUpdate(dt);
        }
    }

private:
    struct ManaEffect {
        GUICollectionOfManaEffect path;
        VarnelEngine::ParticleSystem* particles = nullptr;
    };

    void BuildFrame();
    void DestroyLevelView();
    void UpdateFade(float dt);
    void UpdateBars(float dt);
    void UpdateButtons();
    void UpdateCaptions();
    void UpdateManaEffects(float dt);
    void UpdateStatistics();
    void ReadInput();
    void UpdateHint(float dt);
    // "Hint: exchange x1,y1 x2,y2" with the cells' GUI points, for the log's readers.
    void LogHint() const;
    void QueueBarCaption(VarnelEngine::GUIWindow* w, const std::string& key, int value, int total,
                         float alpha);
    // The cursor turns the view at the screen edges only inside a window that has the focus.
    bool EdgeTurningAllowed() const;
    void StartManaEffect(GuiPoint from);
    GuiPoint ManaBarEnd() const;
    VarnelEngine::Model* MenuModel(const std::string& name) const;
    GUIControl* AddControl(int kind, const std::string& placement, const std::string& control,
                           const std::string& selectionArea, const std::string& textArea,
                           int order);
    VarnelEngine::GUIWindow* Parent() const;
    VarnelEngine::GUIWindow* AddTextWindow(const std::string& area);
    VarnelEngine::GUIWindow* AddBar(const std::string& name);
    void SetBarCut(VarnelEngine::GUIWindow* bar, float cut);
    bool Clicked(GUIControl* control) const;

    VarnelEngine::Engine* engine;
    const GameData* gameData;
    const GameLogicData* levelData = nullptr;
    std::array<float, 5> cameraValues{};
    const GameFramework::ProfileBase* profile = nullptr;
    GameLogic* level = nullptr;
    BoardEvents* companion = nullptr;
    std::function<void(float)> companionUpdate;

    // The level view, built by Show and dropped by Hide.
    std::unique_ptr<CameraControl> cameraControl;
    std::unique_ptr<LevelCameraPicking> picking;
    std::unique_ptr<Environment> environment;
    std::unique_ptr<LevelScene> scene;
    std::unique_ptr<ButterflyEffects> butterflyEffects;
    std::unique_ptr<IdleHint> hint;
    std::vector<int> manaStartsSeen;
    bool closingStarted = false;
    std::unique_ptr<LevelPadInput> padInput;

    // The frame.
    std::vector<std::unique_ptr<GUIControl>> controls;
    GUIControl* background = nullptr;
    GUIControl* menuButton = nullptr;
    GUIControl* modeButton = nullptr;
    GUIControl* minimizeButton = nullptr;
    GUIControl* windowToggle = nullptr;
    GUIControl* fullscreenToggle = nullptr;
    GUIControl* closeButton = nullptr;
    GUIControl* manaBackground = nullptr;
    VarnelEngine::GUIWindow* manaModel = nullptr;
    GUIControl* energyBackground = nullptr;
    VarnelEngine::GUIWindow* energyModel = nullptr;
    std::vector<GUIControl*> plates;
    VarnelEngine::GUIWindow* levelTitle = nullptr;
    VarnelEngine::GUIWindow* levelValue = nullptr;
    VarnelEngine::GUIWindow* scoreTitle = nullptr;
    VarnelEngine::GUIWindow* scoreValue = nullptr;
    VarnelEngine::GUIWindow* manaText = nullptr;
    VarnelEngine::GUIWindow* energyText = nullptr;
    std::vector<VarnelEngine::GUIWindow*> textWindows;
    // Full screen, in front of the frame: floating scores and statistics.
    VarnelEngine::GUIWindow* layer = nullptr;
    VarnelEngine::ParticleSystem* barEffect = nullptr;
    std::vector<std::unique_ptr<ManaEffect>> manaEffects;

    GUIGameLogicProgress manaBar{kBarSpeed};
    GUIGameLogicProgress energyBar{kBarSpeed};
    GUIGameLogicTextManager texts;
    std::vector<ScorePopup> stepScores;
    float fade = 0.0f;
    float cover = 0.0f;
    bool energyShown = true;
    bool manaDraining = false;
    bool energyDraining = false;
    bool barMoved = false;
    std::vector<std::u16string> statisticsLines;
};

}  // namespace Dewdrop
