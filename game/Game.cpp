/*
 * Specialises the framework's GameBase for this game: it sets engine parameters and config
 * variables, registers sounds and texts, and returns the concrete screen windows from the Create*
 * factories. It also owns this game's extra pieces: the menu background, the menu window manager,
 * the guide character with its board-event relay, the cursor and autoplay driver, and the upgrade,
 * introduction and relax screens. Menu windows take their parent from MenuRoot, which stays null
 * until CreateGameLoadingWindow has built the background. Most Handle*Result overrides read the
 * window's result, let the base handler act, then add music, guide or background changes;
 * HandleWindowResults runs this game's own screens after the base ones.
 */
#include "game/Game.h"

#include <algorithm>
#include <memory>

#include "engine/config/Config.h"
#include "engine/files/FileManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/EngineParameters.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/TimerManager.h"
#include "engine/render/Model.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderUser.h"
#include "framework/GUIContinueGameLogicWindowBase.h"
#include "framework/GUIDeleteProfileWindowBase.h"
#include "framework/GUIExitWindowBase.h"
#include "framework/GUIGameCompleteWindowBase.h"
#include "framework/GUIGameLoadingWindowBase.h"
#include "framework/GUIGameLogicGameExitWindowBase.h"
#include "framework/GUIGameLogicLoadingWindowBase.h"
#include "framework/GUIGameLogicMenuExitWindowBase.h"
#include "framework/GUIGameLogicMenuWindowBase.h"
#include "framework/GUIGameLogicPauseWindowBase.h"
#include "framework/GUIGameLogicWindowBase.h"
#include "framework/GUIGameOverWindowBase.h"
#include "framework/GUIHelpWindowBase.h"
#include "framework/GUIHighScoresWindowBase.h"
#include "framework/GUIIntroductionWindowBase.h"
#include "framework/GUILevelCompleteWindowBase.h"
#include "framework/GUILogosWindowBase.h"
#include "framework/GUIMainMenuWindowBase.h"
#include "framework/GUINewProfileWindowBase.h"
#include "framework/GUIOptionsWindowBase.h"
#include "framework/GUIProfileNameConflictWindowBase.h"
#include "framework/GUIProfilesWindowBase.h"
#include "framework/GUIRelaxWindowBase.h"
#include "framework/GUIRenameProfileWindowBase.h"
#include "framework/GUIStartGameLogicWindowBase.h"
#include "framework/GUIUpgradeWindowBase.h"
#include "framework/GUIWelcomeWindowBase.h"
#include "framework/GameDataBase.h"
#include "framework/GameLogicBase.h"
#include "framework/LanguageManager.h"
#include "framework/SoundBank.h"
#include "game/AutoPlayDriver.h"
#include "game/Character.h"
#include "game/CharacterBoardEvents.h"
#include "game/GameContentLists.h"
#include "game/GameData.h"
#include "game/GameLogic.h"
#include "game/GameLogicData.h"
#include "game/LevelManager.h"
#include "game/Profile.h"
#include "game/ProfileManager.h"
#include "game/Tutorial.h"
#include "game/screens/GUIBackgroundWindow.h"
#include "game/screens/GUIContinueGameLogicWindow.h"
#include "game/screens/GUIDeleteProfileWindow.h"
#include "game/screens/GUIExitWindow.h"
#include "game/screens/GUIGameCompleteWindow.h"
#include "game/screens/GUIGameCursor.h"
#include "game/screens/GUIGameLoadingWindow.h"
#include "game/screens/GUIGameLogicGameExitWindow.h"
#include "game/screens/GUIGameLogicLoadingWindow.h"
#include "game/screens/GUIGameLogicMenuExitWindow.h"
#include "game/screens/GUIGameLogicMenuWindow.h"
#include "game/screens/GUIGameLogicPauseWindow.h"
#include "game/screens/GUIGameLogicWindow.h"
#include "game/screens/GUIGameOverWindow.h"
#include "game/screens/GUIHelpWindow.h"
#include "game/screens/GUIHighScoresWindow.h"
#include "game/screens/GUIIntroductionWindow.h"
#include "game/screens/GUILevelCompleteWindow.h"
#include "game/screens/GUILogosWindow.h"
#include "game/screens/GUIMainMenuWindow.h"
#include "game/screens/GUIMenuWindowManager.h"
#include "game/screens/GUINewProfileWindow.h"
#include "game/screens/GUIOptionsWindow.h"
#include "game/screens/GUIProfileNameConflictWindow.h"
#include "game/screens/GUIProfilesWindow.h"
#include "game/screens/GUIRelaxWindow.h"
#include "game/screens/GUIRenameProfileWindow.h"
#include "game/screens/GUIStageCompleteWindow.h"
#include "game/screens/GUIStartGameLogicWindow.h"
#include "game/screens/GUIUpgradeWindow.h"
#include "game/screens/GUIWelcomeWindow.h"

namespace Dewdrop {

using namespace GameFramework;
using R = WindowResult;

Game::Game(const std::string& title, const std::string& maker, const LaunchOptions& options)
    : GameBase(title, maker, options) {
    // The whole start-up happens here; if it throws, the destructors tear down what was
    // built.
    Init();
}

// Builds only the base object; Init is left to the caller, so nothing from start-up exists until
// then.
Game::Game(const std::string& title, const std::string& maker, const LaunchOptions& options, NoInit)
    : GameBase(title, maker, options) {}

Game::~Game() {
    // The level's tutorial and events point at the guide, which goes first below.
    DeleteGameLogic();
    // The autoplay driver is released before the windows and GUI pieces it was built with.
    autoPlay.reset();
    delete cursor;
    cursor = nullptr;
    delete relaxWindow;
    relaxWindow = nullptr;
    delete introductionWindow;
    introductionWindow = nullptr;
    delete upgradeWindow;
    upgradeWindow = nullptr;
    // The menu window manager is deleted before the background window it was constructed with.
    delete menuWindowManager;
    menuWindowManager = nullptr;
    delete backgroundWindow;
    backgroundWindow = nullptr;
    // The event relay is deleted before the guide it was built around.
    delete characterEvents;
    characterEvents = nullptr;
    delete character;
    character = nullptr;
}

// Base values are filled first and then overridden with this game's fixed video mode and icon
// resource.
void Game::FillEngineParameters(VarnelEngine::EngineParameters& parameters) {
    GameBase::FillEngineParameters(parameters);
    parameters.videoMode = "1024x768x32";
    parameters.iconId = 101;
    if (options.windowed) {
        parameters.fullscreenDefault = false;
        parameters.resetFullscreenOnLoad = true;
    }
}

// Each variable is bound to a member, so its value is read straight from cameraType, cameraValue
// or hintDelay; the hint delay defaults to 15 under the level window's variable name.
void Game::RegisterVariables() {
    GameBase::RegisterVariables();
    config->Register("g_camera_type", VarnelEngine::ConfigType::Integer, "1", true, &cameraType,
                     false);
    config->Register("g_camera_value", VarnelEngine::ConfigType::Float, "1", true, &cameraValue,
                     false);
    config->Register(GUIGameLogicWindow::kHintDelayVariable, VarnelEngine::ConfigType::Integer,
                     "15", true, &hintDelay, false);
}

// Without a sound bank nothing is registered. Music tracks come from the "music" folder; each
// effect gets its own folder, copy count and looping flag from the content list.
void Game::LoadSounds() {
    if (!soundBank) {
        return;
    }
    for (const GameContentLists::Track& t : GameContentLists::Tracks()) {
        soundBank->AddTrack(t.id, GetSoundPath("music", t.file));
    }
    for (const GameContentLists::Sound& e : GameContentLists::Sounds()) {
        soundBank->AddSound(e.copies, e.id, GetSoundPath(e.folder, e.file), e.looping);
    }
}

// Level records are read through the file manager and passed to the game's LevelManager.
LevelManagerBase* Game::CreateLevelManager() {
    return new LevelManager(messageManager, LevelManagerBase::FromFiles(*fileManager));
}

ProfileManagerBase* Game::CreateProfileManager() {
    return new ProfileManager(soundBank, messageManager, userFolder);
}

// The base call has already loaded "common", so it is skipped in the list to avoid loading it
// twice.
void Game::LoadTexts() {
    GameBase::LoadTexts();  // "common"
    for (const std::string& name : GameContentLists::TextFiles()) {
        if (name != "common") {
            LoadTextFile(name);
        }
    }
}

GameDataBase* Game::CreateGameData() {
    return new GameData(engine);
}

GUILogosWindowBase* Game::CreateLogosWindow() {
    return new GUILogosWindow(engine);
}
// Besides the loading window, this builds backgroundWindow, which MenuRoot and the menu window
// manager depend on. The language code falls back to "en" when there is no language manager or no
// current language.
GUIGameLoadingWindowBase* Game::CreateGameLoadingWindow() {
    // The background comes first: it shows "LOADING" while the loading window loads.
    std::string language = languageManager && languageManager->GetCurrentLanguage()
                               ? languageManager->GetCode()
                               : std::string("en");
    backgroundWindow =
        new GUIBackgroundWindow(language, soundBank, engine, dynamic_cast<GameData*>(gameData),
                                profileManager, levelManager);
    // The loading window is created after the background so it can be handed the background at
    // once.
    auto* window = new GUIGameLoadingWindow(engine);
    // Even going straight into a level (test hook), the data waits for the background, so
    // the background's title panel is down before any window over the level asks for it.
    window->SetBackground(backgroundWindow);
    return window;
}
// The extra loading delay is applied only when the launch option is present.
GUIGameLogicLoadingWindowBase* Game::CreateGameLogicLoadingWindow() {
    auto* window = new GUIGameLogicLoadingWindow(engine, MenuRoot(), soundBank, MenuModels(),
                                                 menuWindowManager);
    if (options.loadDelay) {
        window->SetLoadDelay(*options.loadDelay);
    }
    return window;
}
// Each menu screen hangs under MenuRoot and shares the sound bank, the preloaded menu models and
// the menu window manager; profile screens also get the profile manager.
GUIWelcomeWindowBase* Game::CreateWelcomeWindow() {
    return new GUIWelcomeWindow(MenuRoot(), engine, soundBank, MenuModels(), menuWindowManager,
                                profileManager);
}
GUIExitWindowBase* Game::CreateExitWindow() {
    return new GUIExitWindow(MenuRoot(), engine, soundBank, MenuModels(), menuWindowManager);
}
GUIMainMenuWindowBase* Game::CreateMainMenuWindow() {
    return new GUIMainMenuWindow(MenuRoot(), engine, soundBank, MenuModels(), menuWindowManager,
                                 profileManager);
}
GUIProfilesWindowBase* Game::CreateProfilesWindow() {
    return new GUIProfilesWindow(MenuRoot(), engine, soundBank, MenuModels(), menuWindowManager,
                                 profileManager);
}
GUINewProfileWindowBase* Game::CreateNewProfileWindow() {
    return new GUINewProfileWindow(MenuRoot(), engine, soundBank, MenuModels(), menuWindowManager,
                                   profileManager);
}
GUIRenameProfileWindowBase* Game::CreateRenameProfileWindow() {
    return new GUIRenameProfileWindow(MenuRoot(), engine, soundBank, MenuModels(),
                                      menuWindowManager, profileManager);
}
GUIDeleteProfileWindowBase* Game::CreateDeleteProfileWindow() {
    return new GUIDeleteProfileWindow(MenuRoot(), engine, soundBank, MenuModels(),
                                      menuWindowManager, profileManager);
}
GUIProfileNameConflictWindowBase* Game::CreateProfileNameConflictWindow() {
    return new GUIProfileNameConflictWindow(MenuRoot(), engine, soundBank, MenuModels(),
                                            menuWindowManager);
}
GUIStartGameLogicWindowBase* Game::CreateStartGameLogicWindow() {
    return new GUIStartGameLogicWindow(MenuRoot(), engine, soundBank, MenuModels(),
                                       menuWindowManager, profileManager);
}
GUIContinueGameLogicWindowBase* Game::CreateContinueGameLogicWindow() {
    return new GUIContinueGameLogicWindow(MenuRoot(), engine, soundBank, MenuModels(),
                                          menuWindowManager, profileManager);
}
GUIHighScoresWindowBase* Game::CreateHighScoresWindow() {
    return new GUIHighScoresWindow(MenuRoot(), engine, soundBank, MenuModels(), menuWindowManager,
                                   profileManager, highScores);
}
// The language callback reads the code on each call, so it follows later language changes; it
// captures this, so it is only valid while the Game lives.
GUIOptionsWindowBase* Game::CreateOptionsWindow() {
    auto* options = new GUIOptionsWindow(MenuRoot(), engine, soundBank, MenuModels(),
                                         menuWindowManager, profileManager);
    options->currentLanguage = [this] {
        return languageManager ? languageManager->GetCode() : std::string("en");
    };
    return options;
}
GUIHelpWindowBase* Game::CreateHelpWindow() {
    return new GUIHelpWindow(MenuRoot(), engine, soundBank, MenuModels(), menuWindowManager);
}
// The level window gets the shared data through dynamic_cast, so it receives null if gameData is
// not a GameData.
GUIGameLogicWindowBase* Game::CreateGameLogicWindow() {
    return new GUIGameLogicWindow(engine, dynamic_cast<GameData*>(gameData));
}

// Null when there is no level window or it is not this game's GUIGameLogicWindow.
GUIGameLogicWindow* Game::GetLevelWindow() const {
    return dynamic_cast<GUIGameLogicWindow*>(gameLogicWindow);
}
GUIGameLogicPauseWindowBase* Game::CreateGameLogicPauseWindow() {
    return new GUIGameLogicPauseWindow(MenuRoot(), engine, soundBank, MenuModels(),
                                       menuWindowManager);
}
GUIGameLogicMenuWindowBase* Game::CreateGameLogicMenuWindow() {
    return new GUIGameLogicMenuWindow(MenuRoot(), engine, soundBank, MenuModels(),
                                      menuWindowManager, profileManager);
}
GUIGameLogicMenuExitWindowBase* Game::CreateGameLogicMenuExitWindow() {
    return new GUIGameLogicMenuExitWindow(MenuRoot(), engine, soundBank, MenuModels(),
                                          menuWindowManager);
}
GUIGameLogicGameExitWindowBase* Game::CreateGameLogicGameExitWindow() {
    return new GUIGameLogicGameExitWindow(MenuRoot(), engine, soundBank, MenuModels(),
                                          menuWindowManager);
}
// The level manager is passed through dynamic_cast, so a manager of another type arrives as null.
GUILevelCompleteWindowBase* Game::CreateLevelCompleteWindow() {
    auto* window =
        new GUILevelCompleteWindow(MenuRoot(), engine, soundBank, MenuModels(), menuWindowManager,
                                   profileManager, dynamic_cast<const LevelManager*>(levelManager));
    window->onStageReveal = [this] {
        if (backgroundWindow) {
            backgroundWindow->StartReveal();
        }
    };
    // The level screen's bars empty while the stage bar fills and the bonus is counted.
    window->onManaDrain = [this] {
        if (auto* level = dynamic_cast<GUIGameLogicWindow*>(gameLogicWindow)) {
            level->StartManaDrain();
        }
    };
    window->onEnergyDrain = [this, window] {
        auto* level = dynamic_cast<GUIGameLogicWindow*>(gameLogicWindow);
        // Without this game's level window, the drain reports the energy share stored on the
        // complete window instead.
        return level ? level->StartEnergyDrain() : window->GetEnergyShare();
    };
    return window;
}
// The stage complete window is built without engine, parent or models.
GUIStageCompleteWindowBase* Game::CreateStageCompleteWindow() {
    return new GUIStageCompleteWindow();
}
GUIGameCompleteWindowBase* Game::CreateGameCompleteWindow() {
    return new GUIGameCompleteWindow(MenuRoot(), engine, soundBank, MenuModels(),
                                     menuWindowManager);
}
GUIGameOverWindowBase* Game::CreateGameOverWindow() {
    return new GUIGameOverWindow(MenuRoot(), engine, soundBank, MenuModels(), menuWindowManager);
}
// The reward window has no sound bank or menu models, only the menu root, the engine and the
// window manager.
GUIUpgradeWindowBase* Game::CreateUpgradeWindow() {
    auto* upgrade = new GUIUpgradeWindow(MenuRoot(), engine, menuWindowManager);
    // The reward's time stands still while the guide talks about it.
    upgrade->isCharacterSpeaking = [this] { return character && !character->FinishedSpeaking(); };
    // Leaving the reward sends the guide away with its line, before the next screen comes.
    upgrade->onLeave = [this] {
        if (character) {
            character->Dismiss();
        }
    };
    return upgrade;
}
GUIIntroductionWindowBase* Game::CreateIntroductionWindow() {
    return new GUIIntroductionWindow(MenuRoot(), engine, soundBank, MenuModels(),
                                     menuWindowManager);
}
GUIRelaxWindowBase* Game::CreateRelaxWindow() {
    return new GUIRelaxWindow(MenuRoot(), engine, soundBank, MenuModels(), menuWindowManager,
                              profileManager);
}

// The record is down-cast with dynamic_cast, so a record of another type arrives as null. Only
// texture (0, 0) of the guide's shader and of the first butterfly shader is prefetched; missing
// users or shaders are skipped.
GameLogicDataBase* Game::CreateGameLogicData(const StageRecordBase* stage,
                                             const LevelRecordBase* level) {
    auto* data = new GameLogicData(engine, stage, dynamic_cast<const LevelRecord*>(level));
    // The board's butterflies and the guide walking in show at once; their large pictures
    // were let go for the load.
    if (auto* shared = dynamic_cast<GameData*>(gameData)) {
        const VarnelEngine::ShaderUser* shown[2] = {
            shared->characterShader,
            shared->butterflyShaders.empty() ? nullptr : shared->butterflyShaders[0]};
        for (const VarnelEngine::ShaderUser* user : shown) {
            if (user && user->GetShader()) {
                data->Prefetch(user->GetShader()->GetTexture(0, 0));
            }
        }
    }
    return data;
}

// Returns null, with no level, when the loaded data is not GameLogicData, is not loaded yet, the
// record is not a LevelRecord, or the layout has no cells.
GameLogicBase* Game::CreateGameLogic(const StageRecordBase* stage, const LevelRecordBase* level,
                                     int carriedValue) {
    // The level is built from the data the loading window has just loaded.
    auto* data = dynamic_cast<GameLogicData*>(levelData);
    const auto* record = dynamic_cast<const LevelRecord*>(level);
    if (!data || !data->IsLoaded() || !record || data->GetLayout().cells.empty()) {
        return nullptr;
    }
    Profile* profile = GetProfile();
    // Picking boxes and resting points follow the real cell and butterfly models.
    CellBox cellBox;
    // Defaults are used when a model is missing: a default CellBox and a butterfly half-height of
    // 5.
    float butterflyHalfHeight = 5.0f;
    if (auto* shared = dynamic_cast<GameData*>(gameData)) {
        // The second cell model gives the picking box. Example: localMin (0,0,0) and localMax
        // (10,2,10) give centre (5,1,5) and halfSize (5,1,5).
        if (const VarnelEngine::Model* cellModel = shared->cellModels[1]) {
            const VarnelEngine::BoundingBox& box = cellModel->box;
            cellBox.centre = (box.localMin + box.localMax) * 0.5f;
            cellBox.halfSize = (box.localMax - box.localMin) * 0.5f;
        }
        if (const VarnelEngine::Model* butterfly = shared->butterflyModel) {
            // Half the model's z extent: z from -3 to 7 gives 5.
            butterflyHalfHeight = (butterfly->box.localMax.z - butterfly->box.localMin.z) * 0.5f;
        }
    }
    GUIGameLogicWindow* view = GetLevelWindow();
    // The level window is prepared with the fresh data and profile before the logic that reports
    // to it is built.
    if (view) {
        view->Prepare(data, profile);
    }
    // The guide hears the board's events first and passes them on to the level window.
    BoardEvents* events = view;
    if (characterEvents) {
        characterEvents->SetNext(view);
        events = characterEvents;
    }
    // Relax mode applies only when there is a profile with relaxMode set.
    auto* logic = new GameLogic(data->GetLayout(), *record, profile && profile->relaxMode,
                                soundBank, events, messageManager, cellBox, butterflyHalfHeight,
                                timerManager, engine->controls, stage, carriedValue);
    // The guide greets the level; the lessons run with the level.
    if (character) {
        // The tutorial is attached only when the guide exists, and it shares the guide, board,
        // level and profile with this logic.
        character->SetState(Character::StateLevelBegin);
        logic->SetTutorial(std::make_unique<Tutorial>(character, nullptr, logic->GetBoard(),
                                                      logic->GetLevel(), profile,
                                                      engine->modelManager));
    }
    return logic;
}

// Examples: currentStage 3 and not the game's last level gives 2; currentStage 3 on the last level
// gives 3; currentStage 0 gives 0 through the clamp. Without a profile the answer is 0.
int Game::FinishedStageIndex() const {
    // The profile has moved on to the next stage, except after the last level of the game.
    Profile* profile = GetProfile();
    if (!profile) {
        return 0;
    }
    const int stage = static_cast<int>(profile->currentStage);
    const bool last =
        levelManager && levelManager->IsLastOfGame(profile->currentStage, profile->currentLevel);
    return last ? stage : std::max(stage - 1, 0);
}

Profile* Game::GetProfile() const {
    // static_cast with no runtime check: the current profile has to be a Profile for this to be
    // valid.
    return static_cast<Profile*>(GetCurrentProfile());
}

// Builds the mouse cursor, the focus marker and, with the autoplay option, the bot driver.
void Game::CreateCursor() {
    cursor = new GUIGameCursor(messageManager, window, config, engine->guiManager, engine->controls,
                               fileManager, engine->particleSystemManager);
    if (engine->guiManager) {
        // Drawn around the button the keyboard or a controller has the focus on.
        engine->guiManager->SetFocusMarker(VarnelEngine::ShaderDescriptor::MakeTextureDescriptor(
                                               "ui\\cursors\\focus_ring.tga", "32bit"),
                                           7.0f);
    }
    if (options.autoplay) {
        // Strategy "random" picks RandomMove; any other value, "controller" included, or none
        // picks Greedy.
        const bool random = options.autoplayStrategy.value_or("greedy") == "random";
        autoPlay =
            std::make_unique<AutoPlayDriver>(window, engine->controls, engine->guiManager,
                                             random ? AutoPlayer::RandomMove : AutoPlayer::Greedy);
        // The greedy bot's moves, steered with a virtual game controller.
        autoPlay->SetViaController(options.autoplayStrategy.value_or("") == "controller");
    }
}

void Game::ShowCursor(bool show) {
    if (cursor) {
        cursor->Show(show);
    }
}

void Game::UpdateCursor() {
    if (cursor) {
        cursor->Update();
    }
}

// Autoplay gets its input before the base frame runs, so its moves land in this frame.
void Game::Frame() {
    if (autoPlay) {
        // With an input script the script owns the screens between levels.
        if (options.replayFile) {
            // With a replay file the driver gets no window list, since the script handles those
            // screens.
            autoPlay->BeforeFrame(GetLevelWindow(), timerManager->GetFrameTime());
        } else {
            autoPlay->BeforeFrame(GetLevelWindow(), Windows(), timerManager->GetFrameTime());
        }
    }
    // The frame about to run is number frameCount + 1; its picture is captured at its end.
    if (options.screenshotEvery && (frameCount + 1) % *options.screenshotEvery == 0) {
        config->Execute("sc_take_screenshot");
    }
    GameBase::Frame();
}

void Game::HandleGameLoadingWindowResult() {
    // The result is read before the base handler acts on the same window.
    const bool done = PassResult(gameLoadingWindow) == R::Done;
    GameBase::HandleGameLoadingWindowResult();
    // The background learns the data is in only after a Done result.
    if (done && backgroundWindow) {
        backgroundWindow->dataLoaded = true;
    }
    // The direct start needs a Done result, the start-level option and both managers.
    if (!done || !options.startLevel || !profileManager || !levelManager) {
        return;
    }
    // Test hook: straight into the level with a fresh profile, past every menu.
    const LevelPosition p{options.startLevel->stage, options.startLevel->level};
    if (!levelManager->GetLevelRecordBase(p.stage, p.level)) {
        // Positions are shown 1-based: stage 0, level 2 is reported as "No level 1-3 to start".
        messageManager->Error("No level " + std::to_string(p.stage + 1) + "-" +
                              std::to_string(p.level + 1) + " to start");
        return;
    }
    // A fresh "Player" profile is made current, skips the introduction, is placed on the requested
    // level and saved before the start window is triggered.
    GameFramework::ProfileBase* profile = profileManager->CreateProfile(u"Player");
    profileManager->SetCurrentProfile(profile);
    if (auto* own = dynamic_cast<Profile*>(profile)) {
        own->introductionPending = false;
    }
    profile->currentStage = p.stage;
    profile->currentLevel = p.level;
    profile->Save();
    // The main menu and welcome screen are hidden so they do not show over the level being
    // started.
    for (GUIScreenWindowBase* w : {static_cast<GUIScreenWindowBase*>(mainMenuWindow),
                                   static_cast<GUIScreenWindowBase*>(welcomeWindow)}) {
        if (w) {
            w->Hide();
        }
    }
    if (startGameLogicWindow) {
        // HandleStartGameLogicWindowResult then reads this as a start request, hides the cursor
        // and lets the base start the level.
        startGameLogicWindow->SetResult(R::StartGame);
    }
}

// The menu window manager is kept if one already exists. The guide and its relay are built before
// this game's own windows and before the base windows, so the callbacks wired to them find them.
void Game::CreateWindows() {
    if (!menuWindowManager) {
        menuWindowManager = new GUIMenuWindowManager(backgroundWindow);
    }
    character = new Character(engine, soundBank, dynamic_cast<GameData*>(gameData));
    characterEvents = new CharacterBoardEvents(character);
    upgradeWindow = CreateUpgradeWindow();
    introductionWindow = CreateIntroductionWindow();
    relaxWindow = CreateRelaxWindow();
    GameBase::CreateWindows();
    // The level complete window drives the frame's bars once the level is won.
    if (auto* complete = dynamic_cast<GUILevelCompleteWindow*>(levelCompleteWindow)) {
        complete->onManaDrain = [this] {
            if (GUIGameLogicWindow* view = GetLevelWindow()) {
                view->StartManaDrain();
            }
        };
        // When levelCompleteWindow came from CreateLevelCompleteWindow, these replace the two
        // callbacks set there, so without a level window the energy callback returns 1.
        complete->onEnergyDrain = [this] {
            GUIGameLogicWindow* view = GetLevelWindow();
            return view ? view->StartEnergyDrain() : 1.0f;
        };
    }
}

// This game's screens are handled after the base ones, and only those that exist.
void Game::HandleWindowResults() {
    GameBase::HandleWindowResults();
    if (upgradeWindow)
        HandleUpgradeWindowResult();
    if (introductionWindow)
        HandleIntroductionWindowResult();
    if (relaxWindow)
        HandleRelaxWindowResult();
}

// Only menu titles are refreshed; other texts are looked up every frame.
void Game::OnLanguageChanged() {
    if (backgroundWindow && languageManager) {
        backgroundWindow->SetLanguage(languageManager->GetCode());
    }
    // Texts are looked up every frame; only the titles were kept from construction.
    for (GUIScreenWindowBase* w : Windows()) {
        if (auto* menu = dynamic_cast<GUIMenuWindow*>(w)) {
            menu->RefreshTitle();
        }
    }
}

// The three game windows are listed ahead of the base windows in the same vector.
std::vector<GUIScreenWindowBase*> Game::Windows() const {
    // The game's own windows are updated first.
    std::vector<GUIScreenWindowBase*> windows{upgradeWindow, introductionWindow, relaxWindow};
    std::vector<GUIScreenWindowBase*> base = GameBase::Windows();
    windows.insert(windows.end(), base.begin(), base.end());
    return windows;
}

VarnelEngine::GUIWindow* Game::MenuRoot() const {
    return backgroundWindow ? backgroundWindow->GetMenuRoot() : nullptr;
}

const GameData* Game::MenuModels() const {
    return dynamic_cast<const GameData*>(gameData);
}

// The background is updated first so SceneryAlpha is current when the level window's cover is set
// from it; without a background the cover is 0.
void Game::UpdateWindows() {
    UpdateBackground();
    GUIGameLogicWindow* view = GetLevelWindow();
    if (view) {
        view->SetCover(backgroundWindow ? backgroundWindow->SceneryAlpha() : 0.0f);
    }
    // The guide's parents are set again every frame, since the level window's layer can change
    // between levels.
    if (character) {
        // Under the menus for the level end and the stage reward, else over the level.
        character->SetParents(MenuRoot(), view ? view->GetLayer() : nullptr);
        character->Update();
    }
    // The camera lesson turns the level window's camera, which is rebuilt for every level.
    auto* logic = dynamic_cast<GameLogic*>(gameLogic);
    if (logic && logic->GetTutorial()) {
        // With no level window the tutorial gets a null camera control.
        logic->GetTutorial()->SetCameraControl(view ? view->GetCameraControl() : nullptr);
    }
    GameBase::UpdateWindows();
}

// Updates the menu background and, once it reaches the idle state after loading, frees the menu
// slot.
void Game::UpdateBackground() {
    if (!backgroundWindow) {
        return;
    }
    backgroundWindow->Update();
    // Once, when the background is idle after loading, the menus may start to appear.
    if (!menuSlotGiven && menuWindowManager && backgroundWindow->GetState() == 4) {
        menuWindowManager->slotFree = true;
        backgroundWindow->idleAcknowledged = true;
        menuSlotGiven = true;
    }
}

// The result is read before the base handler, which acts on the same window.
void Game::HandleProfilesWindowResult() {
    bool toMenu = PassResult(profilesWindow) == R::ToMainMenu;
    GameBase::HandleProfilesWindowResult();
    // The scenery follows the progress of the profile now chosen.
    if (toMenu && backgroundWindow) {
        backgroundWindow->UpdateStage();
    }
}

// Only a Done result activates the background and starts the first music track.
void Game::HandleLogosWindowResult() {
    bool done = PassResult(logosWindow) == R::Done;
    GameBase::HandleLogosWindowResult();
    if (done) {
        if (backgroundWindow) {
            backgroundWindow->active = true;
        }
        PlayMusic(0, 0.5f, 0);
    }
}

// Leaving the menus for a level hides the menu background and switches music.
void Game::HandleGameLogicLoadingWindowResult() {
    bool done = PassResult(gameLogicLoadingWindow) == R::Done;
    GameBase::HandleGameLogicLoadingWindowResult();
    if (done) {
        // The level replaces the menu background.
        if (backgroundWindow) {
            backgroundWindow->HideBackground();
        }
        // Successive levels alternate the two game tracks.
        StopAllMusic(1.0f);
        // musicToggle flips each time, so the third argument goes 1, 2, 1, 2 across successive
        // levels.
        PlayMusic(1, 0.5f, 1 + musicToggle);
        musicToggle ^= 1;
    }
}

// The introduction and upgrade results are handled here; every other result goes to the base
// handler.
void Game::HandleMainMenuWindowResult() {
    switch (PassResult(mainMenuWindow)) {
        case R::ToIntroduction:
            if (character) {
                // The guide is switched to its level-end state before the introduction is shown.
                character->SetState(Character::StateLevelEnd);
            }
            mainMenuWindow->Hide();
            if (introductionWindow) {
                introductionWindow->Show();
            }
            break;
        case R::ToUpgrade:
            mainMenuWindow->Hide();
            if (upgradeWindow) {
                upgradeWindow->Open(GameFramework::UpgradeOrigin::MainMenu);
            }
            break;
        default:
            GameBase::HandleMainMenuWindowResult();
            break;
    }
}

// The cursor is hidden only for a StartGame result; the base handler runs for every result.
void Game::HandleStartGameLogicWindowResult() {
    if (PassResult(startGameLogicWindow) == R::StartGame) {
        ShowCursor(false);
    }
    GameBase::HandleStartGameLogicWindowResult();
}

// The relax result is handled entirely here and skips the base handler.
void Game::HandleHighScoresWindowResult() {
    if (PassResult(highScoresWindow) == R::ToRelax) {
        if (character) {
            character->SetState(Character::StateLevelEnd);
        }
        highScoresWindow->Hide();
        if (relaxWindow) {
            relaxWindow->Show();
        }
        return;
    }
    GameBase::HandleHighScoresWindowResult();
}

// Going back to the main menu from the level menu restarts the menu music and hides the guide.
void Game::HandleGameLogicMenuExitWindowResult() {
    bool leaving = PassResult(gameLogicMenuExitWindow) == R::ToMainMenu;
    GameBase::HandleGameLogicMenuExitWindowResult();
    if (leaving) {
        StartMenuMusic();
        if (character) {
            character->Hide();
        }
    }
}

// Passes the finished level, its score potential and relax mode to the complete window before the
// base handler runs.
void Game::OnLevelWon() {
    if (levelCompleteWindow) {
        LevelPosition p = GameLogicPosition();
        Profile* profile = GetProfile();
        const auto* logic = dynamic_cast<const GameLogic*>(gameLogic);
        levelCompleteWindow->SetLevel(p.stage, p.level,
                                      logic ? logic->GetBoard().GetScorePotential() : 0,
                                      profile && profile->relaxMode);
        if (auto* window = dynamic_cast<GUILevelCompleteWindow*>(levelCompleteWindow); window) {
            // What the energy bar showed at the end, unless the level screen answers itself.
            const float share = logic ? logic->GetEnergyFraction() : 0.0f;
            window->SetEnergyShare(share);
            // The bonus is saved with the level; the count on the screen only shows it.
            const int bonus =
                LevelCompleteCount::FinalBonus(logic ? logic->GetBoard().GetScorePotential() : 0,
                                               share, profile && profile->relaxMode);
            window->SetPrepaidBonus(profile ? bonus : 0);
            if (profile) {
                profile->totalScore += bonus;
            }
        }
    }
    GameBase::OnLevelWon();
}

// After the base steps back, the menu background returns and the start window opens with the
// after-level origin.
void Game::StepBackOneLevel() {
    GameBase::StepBackOneLevel();
    // The level is gone without an end screen to bring the menu background back.
    if (backgroundWindow) {
        backgroundWindow->ShowBackground();
    }
    if (startGameLogicWindow) {
        startGameLogicWindow->Show(GameFramework::StartGameOrigin::AfterLevel);
    }
}

void Game::HandleLevelCompleteWindowResult() {
    // Results other than Done and ToUpgrade are ignored here and do not reach the base handler.
    switch (PassResult(levelCompleteWindow)) {
        case R::Done:
            StartMenuMusic();
            if (character) {
                character->Dismiss();
            }
            GameBase::HandleLevelCompleteWindowResult();
            break;
        case R::ToUpgrade:
            StartMenuMusic();
            if (character) {
                // The guide and the reward window both get the finished stage from
                // FinishedStageIndex, read after the profile has moved on.
                character->StageFinished(FinishedStageIndex());
            }
            levelCompleteWindow->Hide();
            if (upgradeWindow) {
                if (auto* reward = dynamic_cast<GUIUpgradeWindow*>(upgradeWindow)) {
                    reward->SetStage(FinishedStageIndex());
                }
                upgradeWindow->Open(GameFramework::UpgradeOrigin::AfterLevel);
            }
            break;
        default:
            break;
    }
}

// On the game's last level the complete window is told whether this is the first completion, and
// the guide is switched to its level-end state for it.
void Game::HandleStageCompleteWindowResult() {
    if (PassResult(stageCompleteWindow) == R::Done && gameCompleteWindow) {
        LevelPosition p = GameLogicPosition();
        if (levelManager && levelManager->IsLastOfGame(p.stage, p.level)) {
            Profile* profile = GetProfile();
            const bool first = profile && profile->firstCompletionPending;
            if (first && character) {
                character->SetState(Character::StateLevelEnd);
            }
            gameCompleteWindow->SetFirstCompletion(first);
        }
    }
    GameBase::HandleStageCompleteWindowResult();
}

// The first-completion flag is cleared and saved only after a Done result from the game complete
// window, and the guide is then dismissed.
void Game::HandleGameCompleteWindowResult() {
    bool done = PassResult(gameCompleteWindow) == R::Done;
    GameBase::HandleGameCompleteWindowResult();
    Profile* profile = GetProfile();
    if (done && profile && profile->firstCompletionPending) {
        profile->firstCompletionPending = false;
        profile->Save();
        if (character) {
            character->Dismiss();
        }
    }
}

// Menu music comes back only after a Done result from the game over window.
void Game::HandleGameOverWindowResult() {
    bool done = PassResult(gameOverWindow) == R::Done;
    GameBase::HandleGameOverWindowResult();
    if (done) {
        StartMenuMusic();
    }
}

// Any result other than these two leaves the reward window open.
void Game::HandleUpgradeWindowResult() {
    switch (PassResult(upgradeWindow)) {
        case R::ToMainMenu:
            upgradeWindow->Hide();
            if (mainMenuWindow) {
                mainMenuWindow->Show();
            }
            break;
        case R::ToStageComplete:
            upgradeWindow->Hide();
            if (stageCompleteWindow) {
                stageCompleteWindow->Show();
            }
            break;
        default:
            break;
    }
}

// Only StartGame counts: the introduction is marked as seen and saved before the game starts or
// continues.
void Game::HandleIntroductionWindowResult() {
    if (PassResult(introductionWindow) != R::StartGame) {
        return;
    }
    Profile* profile = GetProfile();
    if (profile) {
        profile->introductionPending = false;
        profile->Save();
    }
    if (character) {
        character->Dismiss();
    }
    introductionWindow->Hide();
    StartOrContinueGame();
}

// Only the return to the main menu is handled; the guide is dismissed before the relax window
// hides.
void Game::HandleRelaxWindowResult() {
    if (PassResult(relaxWindow) == R::ToMainMenu) {
        if (character) {
            character->Dismiss();
        }
        relaxWindow->Hide();
        if (mainMenuWindow) {
            mainMenuWindow->Show();
        }
    }
}

}  // namespace Dewdrop
