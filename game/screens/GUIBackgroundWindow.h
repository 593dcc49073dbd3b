#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/GUIWindow.h"
#include "game/screens/GUIMenuBackground.h"

namespace VarnelEngine {
class Engine;
class GUIManager;
class MessageManager;
class Model;
class ParticleSystem;
class TimerManager;
}  // namespace VarnelEngine

namespace GameFramework {
class LevelManagerBase;
class ProfileManagerBase;
class SoundBank;
}  // namespace GameFramework

namespace GameTools {
class GUITextPrinter;
}  // namespace GameTools

namespace Dewdrop {

class GameData;

// The layered picture behind every menu: scenery that grows stage by stage with the current
// profile, the logos, the game title and the title panel in which the menu windows' titles are
// typed. It shows "LOADING" while the game data loads and fades out around the level.
class GUIBackgroundWindow : public GUIMenuBackground {
public:
    struct StagePiece {
        VarnelEngine::GUIWindow* window = nullptr;
        int fromStage = 0;
        float alpha = 0;
    };

    static constexpr float kAnimationSpeed = 25;
    static constexpr float kPrinterSpeed = 28;
    static constexpr int kUpgradeSound = 3;
    static constexpr float kRevealArea = 160000;
    // The hollow's life over the scenery while the menus show (models butterfly_<i>.mlf).
    static constexpr int kButterflies = 3;
    static constexpr float kCrossingTime = 11;  // seconds for a butterfly to cross

    // levels decides whether the current position is the last level of the game.
    GUIBackgroundWindow(const std::string& language, GameFramework::SoundBank* soundBank,
                        VarnelEngine::Engine* engine, GameData* gameData,
                        GameFramework::ProfileManagerBase* profiles,
                        const GameFramework::LevelManagerBase* levels = nullptr);
    ~GUIBackgroundWindow() override;

    GUIBackgroundWindow(const GUIBackgroundWindow&) = delete;
    GUIBackgroundWindow& operator=(const GUIBackgroundWindow&) = delete;

    // Once per frame; nothing happens until `active` is set.
    void Update();
    // The highest stage whose pieces are shown, from the current profile.
    void UpdateStage();
    void ShowBackground() override;
    void HideBackground() override;
    bool IsFadeDone() const override;
    // A newly reached stage: its pieces appear with the reveal effect once the background is
    // shown again.
    void StartReveal() override;

    bool IsTitlePanelUp() const override { return titlePanelUp; }
    bool IsTitlePanelVisible() const override;
    bool IsTitlePanelJustUp() const override { return titlePanelJustUp; }
    void ClearTitlePanelJustUp() override { titlePanelJustUp = false; }
    void RaiseTitlePanel() override { raiseTitlePanel = true; }
    void LowerTitlePanel() override { lowerTitlePanel = true; }
    void PrintTitle(const std::u16string& title) override;

    // The parent of every menu window.
    VarnelEngine::GUIWindow* GetMenuRoot() const { return menuRoot; }
    VarnelEngine::GUIWindow* GetBaseRoot() const { return baseRoot; }
    VarnelEngine::GUIWindow* GetLayer() const { return layer; }
    VarnelEngine::GUIWindow* GetTitlePanel() const { return titlePanel; }
    VarnelEngine::GUIWindow* GetTextArea() const { return textArea; }
    GameTools::GUITextPrinter* GetTitlePrinter() const { return titlePrinter.get(); }
    VarnelEngine::ParticleSystem* GetRevealEffect() const { return revealEffect; }
    const std::vector<VarnelEngine::GUIWindow*>& GetDecorations() const { return decorations; }
    const std::vector<StagePiece>& GetStagePieces() const { return stagePieces; }
    const std::vector<VarnelEngine::GUIWindow*>& GetTitleModels() const { return titleModels; }
    const std::vector<VarnelEngine::GUIWindow*>& GetButterflies() const { return butterflies; }
    VarnelEngine::GUIWindow* GetLight() const { return light; }
    // The game's title in another language.
    void SetLanguage(const std::string& language);
    int GetState() const { return state; }
    int GetStage() const { return stage; }
    float GetFadeLevel() const { return fadeLevel; }
    // The alpha of the scenery for the current fade (1 while the menus are shown).
    float SceneryAlpha() const;
    bool IsFading() const { return fading; }
    bool IsFadingOut() const { return fadingOut; }
    bool IsRevealPending() const { return revealPending; }

    bool active = false;
    bool loadingReady = false;
    bool dataLoaded = false;
    bool idleAcknowledged = false;
    bool raiseTitlePanel = false;
    bool lowerTitlePanel = false;
    bool titlePanelUp = false;
    bool titlePanelJustUp = false;

private:
    VarnelEngine::GUIWindow* ModelWindow(const std::string& name, int order,
                                         VarnelEngine::GUIWindow* parent);
    void ReadDecorations();
    void ReadTitleModels(const std::string& language);
    void MakeStagePieces();
    void UpdateFade(float dt);
    void UpdateStates(float dt);
    void UpdateTitleModels();
    void UpdatePieces(float dt);
    void UpdateReveal(float dt);
    void MakeLife();
    void UpdateLife(float dt);
    void FireRevealEffect(const VarnelEngine::GUIRect& area);
    void SetAlpha(VarnelEngine::GUIWindow* window, float alpha) const;

    VarnelEngine::Engine* engine;
    VarnelEngine::GUIManager* guiManager;
    VarnelEngine::MessageManager* log;
    VarnelEngine::TimerManager* timerManager;
    GameFramework::SoundBank* soundBank;
    GameData* gameData;
    GameFramework::ProfileManagerBase* profiles;
    const GameFramework::LevelManagerBase* levels;

    VarnelEngine::GUIWindow* baseRoot = nullptr;
    VarnelEngine::GUIWindow* layer = nullptr;
    VarnelEngine::GUIWindow* menuRoot = nullptr;
    std::vector<VarnelEngine::GUIWindow*> decorations;
    std::vector<StagePiece> stagePieces;
    VarnelEngine::GUIWindow* frame = nullptr;
    VarnelEngine::GUIWindow* logo = nullptr;
    VarnelEngine::GUIWindow* publisherLogo = nullptr;
    VarnelEngine::GUIWindow* mountTitle = nullptr;
    VarnelEngine::GUIWindow* mountText = nullptr;
    VarnelEngine::GUIWindow* textAppear = nullptr;
    VarnelEngine::GUIWindow* titlePanel = nullptr;
    std::vector<VarnelEngine::GUIWindow*> titleModels;
    VarnelEngine::GUIWindow* textArea = nullptr;
    std::vector<VarnelEngine::GUIWindow*> butterflies;
    VarnelEngine::GUIWindow* light = nullptr;
    float lifeTime = 0;
    std::unique_ptr<GameTools::GUITextPrinter> titlePrinter;
    std::unique_ptr<VarnelEngine::ParticleSystem> revealTemplate;
    VarnelEngine::ParticleSystem* revealEffect = nullptr;
    int decorationCount = 0;  // highest entry index + 1
    int state = 0;
    bool stateEntered = false;
    bool fading = true;
    bool fadingOut = false;
    float fadeLevel = 1;
    // Set by HideBackground, cleared by ShowBackground: the level is on screen.
    bool hidden = false;
    int stage = 0;
    float titleTimer = 0;
    bool titleTimerRunning = false;
    bool revealPending = false;
    float revealTimer = 0;
    bool revealToFire = false;
};

}  // namespace Dewdrop
