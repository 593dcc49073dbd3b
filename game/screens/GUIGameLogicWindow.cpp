/*
 * Drives the heads-up frame and the 3D view of a running level. The constructor builds the frame
 * once from menu models: background, plates, mana and energy bars, title-bar buttons and text
 * areas. Prepare stores the level data and the profile, and Show then builds the camera, picking,
 * environment, scene, butterflies and hint for the GameLogic it is given. Each Update fades the
 * frame, steers the camera and cursor, moves the bars toward the level's mana and energy
 * fractions, flies mana from cleared cells to the bar, draws captions and floating scores, and
 * turns clicks and keys into a WindowResult. Hide detaches the camera from the level and tears the
 * view down.
 */
#include "game/screens/GUIGameLogicWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/config/Config.h"
#include "engine/config/Controls.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIManager.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/TimerManager.h"
#include "engine/kernel/Window.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/CameraManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "framework/LevelManagerBase.h"
#include "framework/ProfileBase.h"
#include "game/ButterflyEffects.h"
#include "game/CameraControl.h"
#include "game/Environment.h"
#include "game/GUIControl.h"
#include "game/GameData.h"
#include "game/GameLogic.h"
#include "game/GameLogicData.h"
#include "game/IdleHint.h"
#include "game/LevelCameraPicking.h"
#include "game/LevelPadInput.h"
#include "game/LevelScene.h"

namespace Dewdrop {

using namespace VarnelEngine;
using GameFramework::WindowResult;

namespace {

// Particle system that runs at the mana bar's moving end while the bar changes.
constexpr const char* kBarEffect = "ui\\menus\\particles\\mana_progress.psf";
const Color kCaptionColour{0.965f, 0.945f, 0.863f, 1.0f};  // cream
const Color kValueColour{0.949f, 0.824f, 0.478f, 1.0f};    // pale gold
// Bar captions lie over the gold fill and the dark empty track alike: cream letters with a
// night-teal outline read on both.
const Color kBarInkColour{0.055f, 0.165f, 0.184f, 1.0f};  // night teal
// Offset in pixels of each of the eight outline copies drawn by QueueBarCaption.
constexpr float kOutlineWidth = 1.5f;
constexpr int kCaptionFont = 1;
constexpr int kBarFont = 3;
constexpr int kCentred = TEXT_ALIGN_HCENTER | TEXT_ALIGN_VCENTER;
// Drawing order below the screens' back window, so every other screen lies in front.
constexpr int kBackgroundOrder = 1;
// Plates lie over the background, bars and buttons share one order above them, text goes above
// those, and the free layer for floating scores and statistics is on top.
constexpr int kPlateOrder = 2;
constexpr int kBarOrder = 3;
constexpr int kButtonOrder = 3;
constexpr int kTextOrder = 4;
constexpr int kLayerOrder = 5;

// Converts one char to one char16_t with no UTF-8 decoding, so the result matches the input only
// for ASCII, such as digits.
std::u16string Widen(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// Scales the alpha rather than replacing it, so a colour's own alpha and the frame fade combine:
// 1.0 at fade 0.5 gives 0.5.
Color WithAlpha(Color colour, float alpha) {
    colour.a *= alpha;
    return colour;
}

}  // namespace

GUIGameLogicWindow::GUIGameLogicWindow(Engine* engine, const GameData* gameData)
    : engine(engine), gameData(gameData) {
    // BuildFrame returns early without an engine; pad input is likewise made only when there is
    // one.
    BuildFrame();
    if (engine) {
        padInput =
            std::make_unique<LevelPadInput>(engine->controls, engine->guiManager, engine->window);
    }
}

// Particle systems go back to the manager that loaded them, then the controls are dropped and the
// plain windows this class created are destroyed through the GUI manager.
GUIGameLogicWindow::~GUIGameLogicWindow() {
    DestroyLevelView();
    if (ParticleSystemManager* particles = engine ? engine->particleSystemManager : nullptr) {
        particles->Release(barEffect);
        barEffect = nullptr;
        for (auto& effect : manaEffects) {
            particles->Release(effect->particles);
            effect->particles = nullptr;
        }
    }
    controls.clear();
    if (GUIManager* gui = engine ? engine->guiManager : nullptr) {
        for (GUIWindow* w : textWindows) {
            gui->DestroyWindow(w);
        }
        gui->DestroyWindow(layer);
    }
}

// Every frame window hangs under the game data's screen parent; it is null without game data.
GUIWindow* GUIGameLogicWindow::Parent() const {
    return gameData ? gameData->screenParent : nullptr;
}

// An empty name maps to null, so optional selection and text areas can be passed as "".
Model* GUIGameLogicWindow::MenuModel(const std::string& name) const {
    return gameData && !name.empty() ? gameData->GetMenuModel(name) : nullptr;
}

// Called only from BuildFrame after the engine and GUI manager were checked. Returns null when the
// placement or control model is missing, so the member stays null and later code tests it.
GUIControl* GUIGameLogicWindow::AddControl(int kind, const std::string& placement,
                                           const std::string& control,
                                           const std::string& selectionArea,
                                           const std::string& textArea, int order) {
    Model* placementModel = MenuModel(placement);
    Model* controlModel = MenuModel(control);
    if (!placementModel || !controlModel) {
        return nullptr;
    }
    controls.push_back(std::make_unique<GUIControl>(engine->guiManager, kind, *placementModel,
                                                    *controlModel, MenuModel(selectionArea),
                                                    MenuModel(textArea), Parent()));
    GUIControl* made = controls.back().get();
    made->GetMainWindow()->SetOrder(order);
    if (made->GetAppearWindow()) {
        made->GetAppearWindow()->SetOrder(order);
    }
    // Starts fully transparent; UpdateFade sets the alpha every frame from the fade.
    made->colour.a = 0.0f;
    made->Update();
    return made;
}

GUIWindow* GUIGameLogicWindow::AddBar(const std::string& name) {
    // A bar's two frames are its full and its empty look, never an appear animation, so it
    // is a plain window rather than a control.
    Model* model = MenuModel(name);
    if (!model) {
        return nullptr;
    }
    GUIWindow* w = engine->guiManager->CreateWindow(0, {0, 0}, {1, 1}, *model, Parent());
    w->SetOrder(kBarOrder);
    // Kept in textWindows so UpdateFade fades it and the destructor destroys it along with the
    // text areas.
    textWindows.push_back(w);
    return w;
}

// Placed at the box rectangle of a model under kModels; the window itself has no model, only a
// position and size for its text.
GUIWindow* GUIGameLogicWindow::AddTextWindow(const std::string& area) {
    Model* model = MenuModel(std::string(kModels) + area);
    if (!model) {
        return nullptr;
    }
    GUIRect r = GUIControl::BoxRect(*model);
    GUIWindow* w = engine->guiManager->CreateWindow(0, {r.x, r.y}, {r.width, r.height}, Parent());
    w->SetOrder(kTextOrder);
    textWindows.push_back(w);
    return w;
}

// The layer and the bar effect are made even when game data is not loaded; everything after the
// IsLoaded check needs it.
void GUIGameLogicWindow::BuildFrame() {
    if (!engine || !engine->guiManager) {
        return;
    }
    GUIManager* gui = engine->guiManager;
    // Covers the whole 800 by 600 GUI space, whose centre 400,300 is the fallback point used
    // elsewhere in this class.
    layer = gui->CreateWindow(0, {0, 0}, {800, 600}, Parent());
    layer->SetOrder(kLayerOrder);
    if (ParticleSystemManager* particles = engine->particleSystemManager) {
        barEffect = particles->Load(kBarEffect, gui->GetCamera());
    }
    if (!gameData || !gameData->IsLoaded()) {
        return;
    }
    const std::string m = kModels;
    const std::string c = "models\\controls\\";
    background = AddControl(GUIControl::Picture, m + "background.mlf", m + "background.mlf", "", "",
                            kBackgroundOrder);
    // A plate whose model is missing is skipped, so plates holds only those that were made.
    for (const char* plate : {"level_name.mlf", "score.mlf"}) {
        if (GUIControl* p =
                AddControl(GUIControl::Picture, m + plate, m + plate, "", "", kPlateOrder)) {
            plates.push_back(p);
        }
    }
    manaBackground = AddControl(GUIControl::Picture, m + "mana_background.mlf",
                                m + "mana_background.mlf", "", "", kPlateOrder);
    manaModel = AddBar(m + "mana.mlf");
    energyBackground = AddControl(GUIControl::Picture, m + "energy_background.mlf",
                                  m + "energy_background.mlf", "", "", kPlateOrder);
    energyModel = AddBar(m + "energy.mlf");
    // The placement comes from the frame's folder, and the look, selection area and text area come
    // from one stem under models\controls\: "button_small" gives button_small.mlf,
    // button_small_selection_area.mlf and button_small_text_area.mlf.
    auto button = [&](const char* placement, const char* control, int kind = GUIControl::Button) {
        const std::string stem = c + control;
        return AddControl(kind, m + placement, stem + ".mlf", stem + "_selection_area.mlf",
                          stem + "_text_area.mlf", kButtonOrder);
    };
    menuButton = button("menu_button.mlf", "button_small");
    modeButton = button("mode_button.mlf", "button_game_logic_mode");
    minimizeButton = button("minimize_button.mlf", "button_game_logic_minimize");
    // Both toggles share one look; UpdateFade shows only the one that fits the current window
    // mode.
    windowToggle =
        button("maximize_window_button.mlf", "button_game_logic_maximize", GUIControl::CheckBox);
    fullscreenToggle = button("maximize_fullscreen_button.mlf", "button_game_logic_maximize",
                              GUIControl::CheckBox);
    closeButton = button("close_button.mlf", "button_game_logic_close");
    levelTitle = AddTextWindow("level_name_title_text_area.mlf");
    levelValue = AddTextWindow("level_name_text_area.mlf");
    scoreTitle = AddTextWindow("score_title_text_area.mlf");
    scoreValue = AddTextWindow("score_text_area.mlf");
    manaText = AddTextWindow("mana_text_area.mlf");
    energyText = AddTextWindow("energy_text_area.mlf");
}

// Maps a fixed name to its button's main window; an unknown name or a button that was not built
// gives null.
GUIWindow* GUIGameLogicWindow::GetControl(const std::string& name) const {
    const std::pair<const char*, GUIControl*> named[] = {{"menu", menuButton},
                                                         {"mode", modeButton},
                                                         {"minimize", minimizeButton},
                                                         {"window", windowToggle},
                                                         {"fullscreen", fullscreenToggle},
                                                         {"close", closeButton}};
    for (const auto& [key, control] : named) {
        if (name == key) {
            return control ? control->GetMainWindow() : nullptr;
        }
    }
    return nullptr;
}

// Must come before Show, which builds the camera from cameraValues and the environment from
// levelData.
void GUIGameLogicWindow::Prepare(const GameLogicData* data,
                                 const GameFramework::ProfileBase* value) {
    levelData = data;
    profile = value;
    if (data) {
        cameraValues = data->GetCameraValues();
    }
}

void GUIGameLogicWindow::DestroyLevelView() {
    // The view never reads the level while it is torn down: Show may come after the old
    // level was deleted.
    hint.reset();
    butterflyEffects.reset();
    scene.reset();
    environment.reset();
    picking.reset();
    cameraControl.reset();
    level = nullptr;
}

void GUIGameLogicWindow::Show(GameFramework::GameLogicBase* logic) {
    // Any previous view is torn down first, so a second Show never mixes two levels.
    DestroyLevelView();
    GUIGameLogicWindowBase::Show(logic);
    // A logic that is not a GameLogic leaves level null, and the window then shows only the frame.
    level = dynamic_cast<GameLogic*>(logic);
    manaDraining = energyDraining = false;
    closingStarted = false;
    if (!level) {
        return;
    }
    const Board& board = level->GetBoard();
    // Without camera or model managers there is no camera, picking or scene, but the hint and bars
    // are still set up below.
    if (engine && engine->cameraManager && engine->modelManager) {
        const CameraValues& v = cameraValues;
        // The five camera values are passed in order.
        const CameraFileValues values{v[0], v[1], v[2], v[3], v[4]};
        Camera* camera = engine->cameraManager->GetDefaultCamera();
        cameraControl = std::make_unique<CameraControl>(
            board.GetBounds(), values, engine->config, engine->controls, camera,
            engine->messageManager, engine->timerManager);
        cameraControl->SetBoardOutline(CameraControl::BoardOutline(board));
        picking = std::make_unique<LevelCameraPicking>(*engine->cameraManager, camera);
        // The level picks cells through this camera until Hide clears it.
        level->SetCamera(picking.get());
        level->SetGuiSize(800.0f, 600.0f);
        // A static empty list gives Environment a valid reference when there is no level data.
        static const std::vector<EnvironmentModel> noDecor;
        environment =
            std::make_unique<Environment>(board, levelData ? levelData->GetEnvironment() : noDecor,
                                          *engine->modelManager, engine->lightManager);
        scene = std::make_unique<LevelScene>(board, level->GetItemManager(), *engine->modelManager);
        butterflyEffects =
            std::make_unique<ButterflyEffects>(level->GetItemManager(), *engine->modelManager,
                                               engine->particleSystemManager, gameData);
    }
    hint = std::make_unique<IdleHint>(board, engine ? engine->modelManager : nullptr);
    // Records each cell's count of mana effect starts, indexed by cell index, so UpdateManaEffects
    // flies mana only for layers cleared after Show.
    manaStartsSeen.assign(board.GetCells().size(), 0);
    for (const auto& cell : board.GetCells()) {
        manaStartsSeen[cell->GetIndex()] = cell->GetManaEffectStarts();
    }
    manaBar.SetSpeed(kBarSpeed);
    energyBar.SetSpeed(kBarSpeed);
    manaBar.Set(level->GetManaFraction());
    energyBar.Set(level->GetEnergyFraction());
    // The energy bar and its caption are hidden in relax mode.
    energyShown = !level->IsRelaxMode();
}

void GUIGameLogicWindow::Hide() {
    // The flow hides the window before it deletes the level, which must not keep picking
    // through a camera that is going away.
    if (level) {
        level->SetCamera(nullptr);
    }
    GUIGameLogicWindowBase::Hide();
    if (padInput) {
        padInput->Hide();
    }
    DestroyLevelView();
    if (barEffect) {
        barEffect->Stop();
    }
    // Floating scores and mana in flight end with the level: aged past their lives.
    stepScores.clear();
    texts.Update(GUIGameLogicText::kLifeTime + 1.0f);
    for (auto& effect : manaEffects) {
        effect->path.Update(GUICollectionOfManaEffect::kFlightTime + 1.0f);
        if (effect->particles) {
            effect->particles->Stop();
        }
    }
}

void GUIGameLogicWindow::SetActive(bool value) {
    GUIGameLogicWindowBase::SetActive(value);
}

// False without a camera control, so a level with no view never counts as settled.
bool GUIGameLogicWindow::IsViewSettled() const {
    return cameraControl && !cameraControl->IsOpening() && !cameraControl->IsClosing();
}

// From now on UpdateBars stops following the level, and the bar runs to zero at
// kCompleteManaSpeed.
void GUIGameLogicWindow::StartManaDrain() {
    manaDraining = true;
    manaBar.SetSpeed(kCompleteManaSpeed);
    manaBar.SetTarget(0.0f);
}

// Returns the energy value at the moment the drain starts, before any frame has moved it.
float GUIGameLogicWindow::StartEnergyDrain() {
    energyDraining = true;
    energyBar.SetSpeed(kEnergyDrainSpeed);
    energyBar.SetTarget(0.0f);
    return energyBar.GetValue();
}

// ---- the level's events ---------------------------------------------------------------

void GUIGameLogicWindow::PlaySound(const std::string& name) {
    if (companion) {
        companion->PlaySound(name);
    }
}

// Each level event is passed on to the companion when one is set; a score is also queued for
// display, placed at the GUI centre 400,300 when there is no level.
void GUIGameLogicWindow::ShowScore(const Cell& cell, int points) {
    float x = 400.0f, y = 300.0f;
    if (level) {
        level->GetCellScreenPoint(cell, x, y);
    }
    // Shown together with the rest of the resolution step in the next update.
    stepScores.push_back({points, x, y});
    if (companion) {
        companion->ShowScore(cell, points);
    }
}

void GUIGameLogicWindow::LevelCompleted(int layersCleaned) {
    if (companion) {
        companion->LevelCompleted(layersCleaned);
    }
}

void GUIGameLogicWindow::LevelFailed() {
    if (companion) {
        companion->LevelFailed();
    }
}

void GUIGameLogicWindow::Praise(int praiseLevel) {
    if (companion) {
        companion->Praise(praiseLevel);
    }
}

// ---- per frame ------------------------------------------------------------------------

void GUIGameLogicWindow::Update() {
    // With no timer, dt is zero and fades and animations stand still.
    const float dt = engine && engine->timerManager ? engine->timerManager->GetFrameTime() : 0.0f;
    // The fade runs even while hidden, so the frame fades out after Hide.
    UpdateFade(dt);
    if (!shown) {
        return;
    }
    GUIPoint cursor;
    if (engine && engine->guiManager && engine->guiManager->GetDefaultCursor()) {
        cursor = engine->guiManager->GetDefaultCursor()->position;
    }
    if (level) {
        if (cameraControl) {
            // closingStarted makes StartClosing fire once per Show.
            if (level->IsClosingMoveStarted() && !closingStarted) {
                closingStarted = true;
                cameraControl->StartClosing();
            }
            // Inactive, or with the cursor away from a focused window, the view keeps its
            // sweeps but does not turn at the screen edges.
            cameraControl->Update(dt, active && EdgeTurningAllowed() ? cursor.x : 400.0f);
        }
        // Inactive, the cursor is kept off the board so nothing is hovered.
        if (active) {
            level->SetCursor(cursor.x, cursor.y);
        } else {
            // This point lies far outside the 800 by 600 GUI space.
            level->SetCursor(-1000.0f, -1000.0f);
        }
        if (scene) {
            scene->Update(dt);
        }
        if (butterflyEffects) {
            butterflyEffects->Update();
        }
        UpdateHint(dt);
        UpdateBars(dt);
        UpdateManaEffects(dt);
        UpdateCompanions(dt);
        if (active && padInput) {
            // A missing control passes a null button.
            auto button = [](GUIControl* c) { return c ? c->GetButton() : nullptr; };
            padInput->Update(*level, cameraControl.get(), button(modeButton), button(menuButton),
                             dt);
        } else if (padInput) {
            padInput->Hide();
        }
    }
    // Scores from ShowScore since the last frame join the texts as one step and are then cleared,
    // so each is added once.
    texts.AddStep(stepScores);
    stepScores.clear();
    texts.Update(dt);
    UpdateButtons();
    UpdateCaptions();
    UpdateStatistics();
    // Keys are read last, after UpdateButtons has handled the mode, minimize and window toggles.
    if (active) {
        ReadInput();
    }
}

void GUIGameLogicWindow::UpdateFade(float dt) {
    // The fade rises by kFadeIn times dt while shown and falls by kFadeOut times dt while hidden,
    // clamped to the range 0 to 1.
    fade = shown ? std::min(1.0f, fade + kFadeIn * dt) : std::max(0.0f, fade - kFadeOut * dt);
    const float alpha = GetFrameAlpha();
    for (auto& control : controls) {
        control->colour.a = alpha;
        control->Update();
    }
    const bool visible = alpha > 0.0f;
    // In relax mode the energy background is hidden every frame, after the loop above has updated
    // it.
    if (energyBackground && !energyShown) {
        energyBackground->GetMainWindow()->SetVisible(false);
    }
    for (GUIWindow* w : textWindows) {
        // Every text window is hidden at zero alpha; the energy caption and bar are also hidden
        // whenever energy is not shown.
        w->SetVisible(visible && (energyShown || (w != energyText && w != energyModel)));
        w->SetColour(Color(1, 1, 1, alpha));
    }
    if (layer) {
        // Stays visible while shown, even before the fade has risen above zero.
        layer->SetVisible(visible || shown);
    }
    for (GUIControl* toggle : {windowToggle, fullscreenToggle}) {
        if (!toggle || !visible) {
            continue;
        }
        // (toggle == windowToggle) == fullscreen shows the window toggle only in fullscreen and
        // the fullscreen toggle only when windowed.
        const bool fullscreen = engine->window && engine->window->IsFullscreen();
        toggle->GetMainWindow()->SetVisible((toggle == windowToggle) == fullscreen);
    }
}

// Fixed point used when the mana model is missing.
GuiPoint GUIGameLogicWindow::ManaBarEnd() const {
    Model* model = MenuModel(std::string(kModels) + "mana.mlf");
    if (!model) {
        return {780.0f, 37.0f};
    }
    const Vector3& lo = model->box.localMin;
    const Vector3& hi = model->box.localMax;
    // x is interpolated across the model's local box by the bar value, and y is the box's middle:
    // a box with x from 100 to 300 at value 0.25 gives x 150.
    return {lo.x + (hi.x - lo.x) * manaBar.GetValue(), (lo.y + hi.y) / 2.0f};
}

// Sets the bar's animation frame by hand: stops playback, clears the range and sets the clock to
// cut times the last frame index. With 11 frames, cut 0.5 gives clock 5, and cut 1 gives 9.9999,
// just under the last index.
void GUIGameLogicWindow::SetBarCut(GUIWindow* bar, float cut) {
    Model* model = bar ? bar->GetModel() : nullptr;
    if (!model || !model->animation) {
        return;
    }
    AnimationControl& a = *model->animation;
    const float last = static_cast<float>(a.GetFrameCount()) - 1.0f;
    a.playing = false;
    a.currentRange = -1;
    a.clock = std::clamp(cut, 0.0f, 1.0f) * last - (cut >= 1.0f ? 0.0001f : 0.0f);
    a.Update(0.0f);
}

void GUIGameLogicWindow::UpdateBars(float dt) {
    // On Complete, unless a drain has started, the mana bar is set full at completion speed.
    if (level->GetState() == GameLogic::Complete && !manaDraining) {
        manaBar.SetSpeed(kCompleteManaSpeed);
        manaBar.Set(1.0f);
    } else if (!manaDraining) {
        manaBar.SetTarget(level->GetManaFraction());
    }
    if (!energyDraining) {
        energyBar.SetTarget(level->GetEnergyFraction());
    }
    const float before = manaBar.GetValue();
    manaBar.Update(dt);
    energyBar.Update(dt);
    // The bar counts as moving above a change of 0.0001; only mana movement drives the particle
    // effect.
    barMoved = std::abs(manaBar.GetValue() - before) > 0.0001f;
    SetBarCut(manaModel, manaBar.GetCut());
    SetBarCut(energyModel, energyBar.GetCut());
    if (barEffect) {
        if (barMoved) {
            const GuiPoint end = ManaBarEnd();
            barEffect->emitterPosition = {end.x, end.y, 0.0f};
            if (!barEffect->IsEmitting()) {
                barEffect->Start();
            }
        } else if (barEffect->IsEmitting()) {
            barEffect->Stop();
        }
    }
}

// Without a particle system, reports whether the mana bar moved this frame.
bool GUIGameLogicWindow::IsBarEffectPlaying() const {
    return barEffect ? barEffect->IsEmitting() : barMoved;
}

// Reuses the first slot whose flight has finished, with its particle system; a new slot loads one
// only when no slot is free.
void GUIGameLogicWindow::StartManaEffect(GuiPoint from) {
    ManaEffect* slot = nullptr;
    for (auto& effect : manaEffects) {
        if (effect->path.IsFinished()) {
            slot = effect.get();
            break;
        }
    }
    if (!slot) {
        manaEffects.push_back(std::make_unique<ManaEffect>());
        slot = manaEffects.back().get();
        if (engine && engine->particleSystemManager && engine->guiManager) {
            slot->particles = engine->particleSystemManager->Load(
                GUICollectionOfManaEffect::kEffectName, engine->guiManager->GetCamera());
        }
    }
    // The target is fixed now as the bar's end at its current value.
    slot->path.Start(from, ManaBarEnd());
    if (slot->particles) {
        slot->particles->emitterPosition = {from.x, from.y, 0.0f};
        slot->particles->Start();
    }
}

void GUIGameLogicWindow::UpdateManaEffects(float dt) {
    // Every layer cleaned since the last frame sends its mana to the bar.
    for (const auto& cell : level->GetBoard().GetCells()) {
        // Taken by reference so the loop writes the count back; one flight starts per new start,
        // so seen 2 and starts 4 send two flights.
        int& seen = manaStartsSeen[cell->GetIndex()];
        for (; seen < cell->GetManaEffectStarts(); ++seen) {
            GuiPoint from{400.0f, 300.0f};
            level->GetCellScreenPoint(*cell, from.x, from.y);
            StartManaEffect(from);
        }
    }
    for (auto& effect : manaEffects) {
        if (effect->path.IsFinished()) {
            continue;
        }
        effect->path.Update(dt);
        if (effect->particles) {
            const GuiPoint at = effect->path.GetPosition();
            effect->particles->emitterPosition = {at.x, at.y, 0.0f};
            // Particles stop on the frame the path ends, and the slot then waits to be reused.
            if (effect->path.IsFinished()) {
                effect->particles->Stop();
            }
        }
    }
}

// Counts the flights still under way.
int GUIGameLogicWindow::GetActiveManaEffects() const {
    return static_cast<int>(std::count_if(manaEffects.begin(), manaEffects.end(),
                                          [](const auto& e) { return !e->path.IsFinished(); }));
}

// The caption names the view a click switches to: slanted views, including FreeTilt with a
// positive tilt, read 2D, and everything else, or no camera control, reads 3D.
std::string GUIGameLogicWindow::GetModeCaption() const {
    if (!cameraControl) {
        return "GAME_LOGIC_3D";
    }
    const int mode = cameraControl->GetMode();
    const bool slanted = mode == CameraControl::Slanted ||
                         (mode == CameraControl::FreeTilt && cameraControl->GetTilt() > 0.0f);
    return slanted ? "GAME_LOGIC_2D" : "GAME_LOGIC_3D";
}

// Needs the window active; uses the button and otherwise the check box, and a control that is not
// effectively visible never counts as clicked.
bool GUIGameLogicWindow::Clicked(GUIControl* control) const {
    if (!control || !active) {
        return false;
    }
    GUIButton* b = control->GetButton() ? control->GetButton() : control->GetCheckBox();
    return b && b->clicked && b->IsEffectivelyVisible();
}

void GUIGameLogicWindow::UpdateButtons() {
    if (Clicked(modeButton) && cameraControl) {
        // Follows the caption: 2D switches to the top view, 3D to the slanted view.
        cameraControl->SetMode(GetModeCaption() == "GAME_LOGIC_2D" ? CameraControl::TopView
                                                                   : CameraControl::Slanted);
    }
    if (Clicked(minimizeButton) && engine->window) {
        engine->window->Minimize();
    }
    Config* config = engine ? engine->config : nullptr;
    for (GUIControl* toggle : {windowToggle, fullscreenToggle}) {
        if (!toggle) {
            continue;
        }
        if (Clicked(toggle) && config) {
            // A click writes and saves the chosen mode and marks v_window_change_mode not ready;
            // the toggles' checked states follow the window only once the flag is ready again.
            const bool toFullscreen = toggle == fullscreenToggle;
            config->SetValue("v_fullscreen", toFullscreen ? "1" : "0");
            config->Save();
            config->SetReady("v_window_change_mode", false);
        } else if (config && config->IsReady("v_window_change_mode")) {
            toggle->GetCheckBox()->checked = engine->window && engine->window->IsFullscreen();
        }
    }
}

void GUIGameLogicWindow::UpdateCaptions() {
    // Nothing is queued while the frame is fully transparent.
    const float alpha = GetFrameAlpha();
    if (alpha <= 0.0f) {
        return;
    }
    const Color caption = WithAlpha(kCaptionColour, alpha);
    const Color value = WithAlpha(kValueColour, alpha);
    auto key = [&](GUIControl* control, const std::string& k) {
        if (control && control->GetMainWindow()->IsEffectivelyVisible()) {
            control->GetMainWindow()->AddTextKey({0, 0}, caption, kCentred, kCaptionFont, k);
        }
    };
    key(menuButton, "GAME_LOGIC_MENU");
    key(modeButton, GetModeCaption());
    auto text = [&](GUIWindow* w, const std::string& k, bool isKey, const Color& colour, int font) {
        if (!w) {
            return;
        }
        if (isKey) {
            w->AddTextKey({0, 0}, colour, kCentred, font, k);
        } else {
            w->AddText({0, 0}, colour, kCentred, font, Widen(k));
        }
    };
    text(levelTitle, "GAME_LOGIC_LEVEL", true, caption, kCaptionFont);
    text(scoreTitle, "GAME_LOGIC_SCORE", true, caption, kCaptionFont);
    // Without a level, -1 values make BarCaption show the title alone.
    const Board* board = level ? &level->GetBoard() : nullptr;
    QueueBarCaption(manaText, "GAME_LOGIC_MANNA", board ? board->GetManaCollected() : -1,
                    board ? board->GetManaNeeded() : -1, alpha);
    if (energyShown) {
        QueueBarCaption(energyText, "GAME_LOGIC_ENERGY", board ? board->GetEnergyLeft() : -1,
                        board ? board->GetEnergyMax() : -1, alpha);
    }
    if (level) {
        const GameFramework::LevelRecordBase* record = level->GameLogicBase::GetLevel();
        if (record) {
            // Stage and level are shown counting from 1: stage 0, level 2 shows "1-3".
            text(levelValue,
                 std::to_string(record->stage + 1) + "-" + std::to_string(record->level + 1), false,
                 value, kCaptionFont);
        }
        // The profile's total plus this level's score so far, with a total of zero when there is
        // no profile.
        const long long score = static_cast<long long>(profile ? profile->totalScore : 0) +
                                level->GetScoreKeeper().GetScore();
        text(scoreValue, std::to_string(score), false, value, kCaptionFont);
    }
    if (layer) {
        GUIFont* font =
            engine->guiManager->GetFontManager()->GetFont(GUIGameLogicText::kFontNumber);
        for (const auto& t : texts.GetTexts()) {
            // Centred on its anchor: the pen starts half the text's extent left and down.
            const std::u16string line = Widen(t->GetText());
            const float size = t->GetFontSize();
            // Without a font the size is zero, and the text starts at its anchor.
            auto [w, h] = font ? font->MeasureText(line, 0.0f, size) : std::pair{0.0f, 0.0f};
            layer->AddText({t->GetX() - w / 2.0f, t->GetY() - h / 2.0f},
                           Color(1, 1, 1, t->GetAlpha() * alpha), 0, GUIGameLogicText::kFontNumber,
                           line, 0.0f, size);
        }
    }
}

// Gives the title alone when value is negative or total is not positive, and caps the value at the
// total: "Mana" with 12 of 10 gives "Mana  10 / 10".
std::u16string GUIGameLogicWindow::BarCaption(const std::u16string& title, int value, int total) {
    if (value < 0 || total <= 0) {
        return title;
    }
    return title + u"  " + Widen(std::to_string(std::min(value, total))) + u" / " +
           Widen(std::to_string(total));
}

void GUIGameLogicWindow::QueueBarCaption(GUIWindow* w, const std::string& key, int value, int total,
                                         float alpha) {
    GUIManager* gui = engine ? engine->guiManager : nullptr;
    if (!w || !gui) {
        return;
    }
    // The line is built once from the text key and then drawn nine times.
    const std::u16string line = BarCaption(gui->GetTextManager()->GetText(key), value, total);
    GUIFont* font = gui->GetFontManager()->GetFont(kBarFont);
    if (!font) {
        w->AddText({0, 0}, WithAlpha(kCaptionColour, alpha), kCentred, kBarFont, line);
        return;
    }
    // Centred by hand: the outline's copies need offsets, which centring would ignore.
    const auto [width, height] = font->MeasureText(line, 0.0f);
    const GUIRect area = w->GetLayoutArea();
    const GUIPoint pen{(area.width - width) / 2.0f, (area.height - height) / 2.0f};
    const Color ink = WithAlpha(kBarInkColour, alpha);
    // Eight copies are drawn in ink, offset by kOutlineWidth in each direction, and then the cream
    // line goes on top: pen 20,5 puts the copies between 18.5,3.5 and 21.5,6.5.
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx != 0 || dy != 0) {
                w->AddText({pen.x + float(dx) * kOutlineWidth, pen.y + float(dy) * kOutlineWidth},
                           ink, 0, kBarFont, line);
            }
        }
    }
    w->AddText(pen, WithAlpha(kCaptionColour, alpha), 0, kBarFont, line);
}

void GUIGameLogicWindow::UpdateStatistics() {
    // Cleared every frame, so statisticsLines holds only this frame's lines and is empty when
    // statistics are off.
    statisticsLines.clear();
    Config* config = engine ? engine->config : nullptr;
    if (!config || !config->GetBool("d_show_statistics") || !layer) {
        return;
    }
    GUITextManager* textManager = engine->guiManager->GetTextManager();
    const ModelManager::Statistics& stats = engine->modelManager->GetStatistics();
    const std::pair<const char*, long long> lines[] = {
        {"FPS", engine->timerManager->GetFramesPerSecond()},
        {"MODELS_COUNT", stats.drawnModels},
        {"TRIANGLES_COUNT", stats.drawnPrimitives}};
    // FPS sits lowest, with the model and triangle counts above it.
    const float ys[] = {512.0f, 497.0f, 481.0f};
    for (int i = 0; i < 3; ++i) {
        std::u16string line =
            textManager->GetText(lines[i].first) + u": " + Widen(std::to_string(lines[i].second));
        layer->AddText({8.0f, ys[i]}, Color(1, 1, 1, 1), 0, 2, line);
        statisticsLines.push_back(line);
    }
}

bool GUIGameLogicWindow::EdgeTurningAllowed() const {
    const Window* w = engine ? engine->window : nullptr;
    // With no window, edge turning is always allowed; with one, it needs focus and the mouse
    // inside.
    return !w || (w->HasFocus() && w->IsMouseInside());
}

void GUIGameLogicWindow::UpdateHint(float dt) {
    if (!hint) {
        return;
    }
    const bool wasShown = hint->IsShown();
    // The hint is hidden outside Playing and Paused, and it counts down only while the window is
    // active, with the delay read from the config.
    if (level->GetState() != GameLogic::Playing && level->GetState() != GameLogic::Paused) {
        hint->Hide();
    } else if (active) {
        const Config* config = engine ? engine->config : nullptr;
        hint->Update(dt, config ? float(config->GetInt(kHintDelayVariable)) : 0.0f);
    }
    // Logged once, on the frame the hint appears.
    if (!wasShown && hint->IsShown()) {
        LogHint();
    }
}

void GUIGameLogicWindow::LogHint() const {
    MessageManager* log = engine ? engine->messageManager : nullptr;
    // Logs only when both hint cells exist.
    if (!log || !level || !hint->GetFirst() || !hint->GetSecond()) {
        return;
    }
    // Where the player sees it: the cells' points on the GUI screen.
    std::string text = "Hint: exchange";
    for (const Cell* cell : {hint->GetFirst(), hint->GetSecond()}) {
        float x = 0.0f, y = 0.0f;
        level->GetCellScreenPoint(*cell, x, y);
        // Points are rounded to whole numbers, giving for example "Hint: exchange 312,205
        // 340,205".
        text.append(" ").append(std::to_string(std::lround(x)));
        text.append(",").append(std::to_string(std::lround(y)));
    }
    log->Message(text);
}

void GUIGameLogicWindow::ReadInput() {
    Controls* input = engine ? engine->controls : nullptr;
    // H asks for a hint at once, but only while playing and when none is shown; ShowNow may find
    // none, hence the second check.
    if (input && input->WasKeyPressed("H") && hint && level &&
        level->GetState() == GameLogic::Playing && !hint->IsShown()) {
        hint->ShowNow();
        if (hint->IsShown()) {
            LogHint();
        }
    }
    // At most one result per frame, in the order close, F1, SPACE or P, then ESCAPE or the menu
    // button.
    if (Clicked(closeButton)) {
        result = WindowResult::ToExit;
    } else if (input && input->WasKeyPressed("F1")) {
        result = WindowResult::ToHelp;
    } else if (input && (input->WasKeyPressed("SPACE") || input->WasKeyPressed("P"))) {
        result = WindowResult::Pause;
    } else if ((input && input->WasKeyPressed("ESCAPE")) || Clicked(menuButton)) {
        result = WindowResult::ToGameMenu;
    }
}

}  // namespace Dewdrop
