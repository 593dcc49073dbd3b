/*
 * Builds the layered picture behind the menus as a tree of GUI windows and animates it once per
 * frame. The scenery sits directly under baseRoot: decorations from background.ini and, once the
 * game data has loaded, stage pieces. Above it sits `layer`, which holds the logos, the wandering
 * life, the menu root, the title panel and its text printer, and the title models. Update runs the
 * fade level first; every other step multiplies its alphas by SceneryAlpha. It then runs a state
 * machine that plays the intro, shows "LOADING" and waits on the public flags dataLoaded,
 * idleAcknowledged, raiseTitlePanel and lowerTitlePanel, which other code sets. StartReveal arms a
 * reveal that fades in the pieces of a newly reached stage with a particle burst and a sound.
 */
#include "game/screens/GUIBackgroundWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/files/FileManager.h"
#include "engine/files/FileTextual.h"
#include "engine/gui/GUIManager.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageManager.h"
#include "engine/kernel/TimerManager.h"
#include "engine/render/AnimationControl.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "framework/GUITextPrinter.h"
#include "framework/LevelManagerBase.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "framework/SoundBank.h"
#include "game/GUIControl.h"
#include "game/GameData.h"

namespace Dewdrop {

using namespace VarnelEngine;

namespace {

const std::string kModels = "ui\\menus\\models\\background\\";
// More entries than this means a damaged count.
constexpr int kMaxEntries = 4096;
// A title file that gives more models than this, or a negative count, is rejected, and no title
// model is made.
constexpr int kMaxTitleModels = 64;

// Only models with at least two frames animate.
AnimationControl* Animation(const GUIWindow* w) {
    // A null result means the window is static: StartAnimation then does nothing and AnimationDone
    // reports the animation as finished at once.
    Model* m = w ? w->GetModel() : nullptr;
    return m && m->animation && m->animation->GetFrameCount() >= 2 ? m->animation.get() : nullptr;
}

// Rewinds to range 0, which ModelWindow sets up over all frames and without looping, so the
// animation plays once and stops.
void StartAnimation(GUIWindow* w) {
    if (AnimationControl* a = Animation(w)) {
        a->currentRange = 0;
        a->clock = 0;
        a->playing = true;
    }
}

// A window without an animation has played it at once.
bool AnimationDone(const GUIWindow* w) {
    const AnimationControl* a = Animation(w);
    return !a || !a->playing;
}

void Show(GUIWindow* w, bool visible) {
    if (w) {
        w->SetVisible(visible);
    }
}

// The window's box in screen units. The model's box is scaled by the window size, so a window at
// (100,50) with size (200,100) and box (0.1,0.2,0.5,0.5) gives (120,70,100,50). A window without a
// model uses its own position and size.
GUIRect ScreenRect(const GUIWindow& w) {
    GUIPoint a = w.GetAbsolutePosition();
    if (const Model* m = w.GetModel()) {
        GUIRect r = GUIControl::BoxRect(*m);
        return {a.x + r.x * w.size.x, a.y + r.y * w.size.y, r.width * w.size.x,
                r.height * w.size.y};
    }
    return {a.x, a.y, w.size.x, w.size.y};
}

// The smallest rectangle that holds both: (0,0,10,10) and (5,5,10,10) give (0,0,15,15).
GUIRect Union(const GUIRect& a, const GUIRect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width);
    const float y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

GUIBackgroundWindow::GUIBackgroundWindow(const std::string& language,
                                         GameFramework::SoundBank* soundBank, Engine* engine,
                                         GameData* gameData,
                                         GameFramework::ProfileManagerBase* profiles,
                                         const GameFramework::LevelManagerBase* levels)
    : engine(engine),
      guiManager(engine ? engine->guiManager : nullptr),
      log(engine ? engine->messageManager : nullptr),
      timerManager(engine ? engine->timerManager : nullptr),
      soundBank(soundBank),
      gameData(gameData),
      profiles(profiles),
      levels(levels) {
    // Without a GUI manager nothing is built, every window pointer stays null and Update returns
    // at once.
    if (!guiManager) {
        return;
    }
    // ReadDecorations must run before the layer is made, because the layer's order decorationCount
    // + 1 puts it above every background entry. Decorations and stage pieces both use the orders
    // entry index + 1.
    baseRoot = guiManager->CreateWindow(WINDOW_VISIBLE, {0, 0}, {800, 600});
    ReadDecorations();
    layer = guiManager->CreateWindow(WINDOW_VISIBLE, {0, 0}, {800, 600}, baseRoot);
    layer->SetOrder(decorationCount + 1);
    // Orders inside the layer: frame 1, logo 2, publisher logo and life 3, menu root 4, then the
    // title parts from 15 to 19. The menus therefore lie above the scenery life and below the
    // title.
    frame = ModelWindow("frame.mlf", 1, layer);
    logo = ModelWindow("logo_brightmoss.mlf", 2, layer);
    FileManager* files = engine->fileManager;
    // The publisher logo is made only when both its colour texture and its alpha texture exist.
    // Otherwise it stays null, and each later use checks for that.
    if (files && files->Exists("data\\ui\\menus\\textures\\publisher_logo_small.jpg") &&
        files->Exists("data\\ui\\menus\\textures\\publisher_logo_small_alpha.jpg")) {
        publisherLogo = ModelWindow("logo_additional.mlf", 3, layer);
    }
    MakeLife();
    menuRoot = guiManager->CreateWindow(WINDOW_VISIBLE, {0, 0}, {800, 600}, layer);
    menuRoot->SetOrder(4);
    mountText = ModelWindow("mount_text.mlf", 15, layer);
    textAppear = ModelWindow("text_appear.mlf", 16, layer);
    titlePanel = ModelWindow("text.mlf", 16, layer);

    textArea = guiManager->CreateWindow(WINDOW_VISIBLE, {0, 0}, {1, 1}, layer);
    textArea->SetOrder(17);
    if (engine->modelManager) {
        // The model is loaded only to read its box into the text area's rectangle and is freed at
        // the end of this block. If it fails to load, the area keeps its defaults.
        std::unique_ptr<Model> box(
            engine->modelManager->LoadUnlisted(kModels + "text_area.mlf", 0));
        if (box) {
            textArea->hasTextArea = true;
            textArea->textArea = GUIControl::BoxRect(*box);
        }
    }
    // Types the titles, centred, into textArea at kPrinterSpeed. It also serves for the "LOADING"
    // key in state 2.
    titlePrinter = std::make_unique<GameTools::GUITextPrinter>(
        Color(1, 1, 1, 1), timerManager, guiManager->GetFontManager(), guiManager->GetTextManager(),
        GUIPoint{0, 0}, textArea, TEXT_ALIGN_HCENTER | TEXT_ALIGN_VCENTER, kPrinterSpeed, 1);

    mountTitle = ModelWindow("mount_title.mlf", 18, layer);
    // The title windows are read before UpdateStage, which only sets the stage number; the stage
    // pieces come later, from state 3.
    ReadTitleModels(language);
    UpdateStage();
}

GUIBackgroundWindow::~GUIBackgroundWindow() {
    // The running copy was made by the particle manager and is handed back to it. The template is
    // held by its unique_ptr.
    if (revealEffect && engine && engine->particleSystemManager) {
        engine->particleSystemManager->Remove(revealEffect);
    }
    revealEffect = nullptr;
    revealTemplate.reset();
    titlePrinter.reset();
    if (guiManager && baseRoot) {
        // Children first: every window of the background lies below the base root.
        std::vector<GUIWindow*> order{baseRoot};
        // An index loop, because `order` grows while it is walked. The result is breadth first, so
        // a parent always comes before its children.
        for (std::size_t i = 0; i < order.size(); ++i) {
            for (GUIWindow* child : order[i]->GetChildren()) {
                order.push_back(child);
            }
        }
        // Menu windows below the menu root belong to their screens.
        order.erase(std::remove_if(order.begin(), order.end(),
                                   [this](GUIWindow* w) {
                                       // Walks up the parent chain, so only windows strictly below
                                       // menuRoot are dropped; menuRoot itself stays in the list.
                                       for (GUIWindow* p = w; p; p = p->GetParent()) {
                                           if (p == menuRoot && w != menuRoot) {
                                               return true;
                                           }
                                       }
                                       return false;
                                   }),
                    order.end());
        // Reversed breadth-first order destroys each child before its parent.
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            guiManager->DestroyWindow(*it);
        }
    }
}

GUIWindow* GUIBackgroundWindow::ModelWindow(const std::string& name, int order, GUIWindow* parent) {
    // The window is created without WINDOW_VISIBLE, so it stays hidden until Show.
    GUIWindow* w =
        guiManager->CreateWindow(WINDOW_COLOURED, {0, 0}, {1, 1}, kModels + name, parent);
    w->SetOrder(order);
    if (AnimationControl* a = Animation(w)) {
        // One range over all frames, for example 0..19 for 20 frames, paused and not looping, so
        // StartAnimation plays it exactly once.
        a->AddRange(0, 0, int(a->GetFrameCount()) - 1);
        a->currentRange = 0;
        a->speed = kAnimationSpeed;
        a->looping = false;
        a->playing = false;
    }
    return w;
}

// Under the menu windows and over the scenery; hidden until the menus show.
void GUIBackgroundWindow::MakeLife() {
    // The light and the butterflies are made once here. Apart from their looping animation, only
    // UpdateLife shows, moves and fades them.
    light = guiManager->CreateWindow(WINDOW_COLOURED, {0, 0}, {1, 1}, kModels + "light.mlf", layer);
    light->SetOrder(3);
    for (int i = 0; i < kButterflies; ++i) {
        GUIWindow* w =
            guiManager->CreateWindow(WINDOW_COLOURED, {0, 0}, {1, 1},
                                     kModels + "butterfly_" + std::to_string(i) + ".mlf", layer);
        w->SetOrder(3);
        if (AnimationControl* a = Animation(w)) {
            a->speed = kAnimationSpeed;
            a->looping = true;
            a->playing = true;
        }
        butterflies.push_back(w);
    }
}

void GUIBackgroundWindow::UpdateLife(float dt) {
    lifeTime += dt;
    const float scenery = SceneryAlpha();
    // Life shows only once the menus are reached (state 5 or later) and only while the scenery is
    // not fully faded.
    const bool menus = state >= 5 && scenery > 0.0001f;
    // Each butterfly crosses from left to right on its own period, bobbing as it goes; the
    // periods differ so the crossings seldom meet.
    for (std::size_t i = 0; i < butterflies.size(); ++i) {
        const float fi = float(i);
        // For example, butterfly 1 has a period of 11 + 6 + 5 = 22 s and an offset of 4.5 s. At
        // lifeTime 0 it has flown 4.5 of its 11 s, so x = -40 + 880 * 0.41 ≈ 320 around a base
        // height of 270. It is then hidden for 11 s of each period.
        const float period = kCrossingTime + 6 + 5 * fi;
        const float t = std::fmod(lifeTime + 4.5f * fi, period);
        GUIWindow* w = butterflies[i];
        const bool flying = menus && t < kCrossingTime;
        Show(w, flying);
        if (!flying) {
            continue;
        }
        const float along = t / kCrossingTime;
        w->position = {-40 + 880 * along,
                       180 + 90 * fi + 30 * std::sin(1.3f * t + fi) + 8 * std::sin(5.1f * t)};
        SetAlpha(w, scenery);
    }
    // A soft light wanders slowly over the glade.
    Show(light, menus);
    if (light && menus) {
        // The light's centre moves over x 120..680 and y 240..420. The periods are about 90 s and
        // 57 s, so the path rarely repeats.
        light->position = {400 + 280 * std::sin(0.07f * lifeTime),
                           330 + 90 * std::sin(0.11f * lifeTime + 1)};
        SetAlpha(light, scenery);
    }
}

void GUIBackgroundWindow::ReadDecorations() {
    const std::string path = "data\\ui\\menus\\background\\background.ini";
    // Reading errors are logged, not raised further, so the entries read before the error stay in
    // place.
    try {
        if (!engine->fileManager) {
            throw FileError("Failed to open \"" + path + "\" file");
        }
        auto file = engine->fileManager->OpenTextual(path, false);
        const int count = file->ReadInt();
        if (count < 0 || count > kMaxEntries) {
            throw FileError("Incorrect entry count " + std::to_string(count) + " in \"" + path +
                            "\" file");
        }
        for (int i = 0; i < count; ++i) {
            std::string name;
            // Blank strings are skipped until a name is found. The end of the file inside an entry
            // throws.
            do {
                if (!file->ReadString(name, true)) {
                    throw FileError("Unexpected end of \"" + path + "\" file");
                }
            } while (name.empty());
            const int decoration = file->ReadInt();
            file->ReadInt();  // the first stage matters only for the stage pieces
            // Counts every entry read, including those with no window, so that later orders clear
            // all of them.
            decorationCount = i + 1;
            // An entry with a zero flag makes no window, but its order index stays taken.
            if (decoration != 0) {
                GUIWindow* w = guiManager->CreateWindow(
                    WINDOW_COLOURED, {0, 0}, {1, 1},
                    "ui\\menus\\background\\models\\" + name + ".mlf", baseRoot);
                w->SetOrder(i + 1);
                decorations.push_back(w);
            }
        }
    } catch (const FileError& e) {
        if (log) {
            log->Error(e.text);
        }
    }
    if (decorations.empty() && log) {
        log->Error("Background have no thematic models");
    }
}

void GUIBackgroundWindow::SetLanguage(const std::string& language) {
    // The old windows are destroyed before the new file is read, so a missing or bad file leaves
    // the game without a title.
    for (GUIWindow* w : titleModels) {
        guiManager->DestroyWindow(w);
    }
    titleModels.clear();
    ReadTitleModels(language);
    // Shown and faded as the old title was, from the next update on.
    for (GUIWindow* w : titleModels) {
        Show(w, false);
    }
}

void GUIBackgroundWindow::ReadTitleModels(const std::string& language) {
    const std::string path = "data\\ui\\menus\\models\\background\\title_" + language + ".ini";
    try {
        if (!engine->fileManager) {
            throw FileError("Failed to open \"" + path + "\" file");
        }
        auto file = engine->fileManager->OpenTextual(path, false);
        const int count = file->ReadInt();
        if (count < 0 || count > kMaxTitleModels) {
            throw FileError("Incorrect model count " + std::to_string(count) + " in \"" + path +
                            "\" file");
        }
        // The ini gives only the count. The models are named title_<language>_<i>.mlf, and each
        // one sits at order 19, the top of the layer.
        for (int i = 0; i < count; ++i) {
            titleModels.push_back(
                ModelWindow("title_" + language + "_" + std::to_string(i) + ".mlf", 19, layer));
        }
    } catch (const FileError& e) {
        if (log) {
            log->Error(e.text);
        }
    }
}

void GUIBackgroundWindow::MakeStagePieces() {
    // Reached only from state 3, which is left straight after, so the pieces are made once.
    if (!gameData || !guiManager) {
        return;
    }
    // Three parallel arrays: the shortest one sets how many pieces are made.
    const std::size_t n =
        std::min({gameData->backgroundModels.size(), gameData->backgroundEntries.size(),
                  gameData->backgroundFromStage.size()});
    for (std::size_t i = 0; i < n; ++i) {
        const Model* model = gameData->backgroundModels[i];
        if (!model) {
            continue;
        }
        GUIWindow* w = guiManager->CreateWindow(WINDOW_VISIBLE | WINDOW_COLOURED, {0, 0}, {1, 1},
                                                *model, baseRoot);
        w->SetOrder(gameData->backgroundEntries[i] + 1);
        StartAnimation(w);
        // Plants sway for as long as they are there.
        if (AnimationControl* a = Animation(w)) {
            a->speed = kAnimationSpeed;
            a->looping = true;
        }
        const int fromStage = gameData->backgroundFromStage[i];
        // Pieces from stage 0 or below are there from the start and are faded like decorations.
        // Later ones start transparent and are tracked with their stage.
        if (fromStage <= 0) {
            decorations.push_back(w);
        } else {
            SetAlpha(w, 0);
            stagePieces.push_back({w, fromStage, 0.0f});
        }
    }
    if (engine->particleSystemManager) {
        // The template keeps the base emission rates; FireRevealEffect scales the copy from them.
        // The copy's model stays inactive until then.
        revealTemplate.reset(engine->particleSystemManager->Load(
            "ui\\menus\\particles\\upgrade.psf", guiManager->GetCamera()));
        if (revealTemplate) {
            revealEffect = engine->particleSystemManager->Copy(*revealTemplate);
            if (revealEffect && revealEffect->GetModel()) {
                revealEffect->GetModel()->SetActive(false);
            }
        }
    }
}

void GUIBackgroundWindow::UpdateStage() {
    GameFramework::ProfileBase* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    if (!profile) {
        stage = 0;
        return;
    }
    // One past the profile's stage once its best level, which it stands on, is done and is the
    // game's last. For example, stage 2 becomes 3, so the next stage's pieces show too. With no
    // profile the stage is 0, which shows no tracked piece.
    stage = int(profile->currentStage);
    const bool onBest =
        profile->currentStage == profile->bestStage && profile->currentLevel == profile->bestLevel;
    if (levels && onBest && profile->bestCompleted &&
        levels->IsLastOfGame(profile->currentStage, profile->currentLevel)) {
        ++stage;
    }
}

void GUIBackgroundWindow::ShowBackground() {
    // A fade in from 0. Windows are shown at once, and Update raises their alpha by 2 per second.
    fadeLevel = 0;
    fading = true;
    fadingOut = false;
    hidden = false;
    for (GUIWindow* w : decorations) {
        Show(w, true);
    }
    for (StagePiece& p : stagePieces) {
        if (p.fromStage <= stage) {
            Show(p.window, true);
        }
    }
    Show(titlePanel, true);
    SetAlpha(titlePanel, 1);
    // A reveal under way is cancelled; one armed while the level was on screen starts once
    // the background has faded in.
    if (revealTimer > 0) {
        revealPending = false;
        revealToFire = false;
    }
    // The effect is stopped and hidden either way, so a burst never carries over into the new
    // view.
    if (revealEffect) {
        revealEffect->Stop();
        if (revealEffect->GetModel()) {
            revealEffect->GetModel()->SetActive(false);
        }
    }
    // The panel protocol of the windows over the level ends with the level.
    if (state == 7 || state == 8) {
        state = 5;
        titlePanelUp = false;
        titlePanelJustUp = false;
        raiseTitlePanel = false;
        lowerTitlePanel = false;
    }
}

void GUIBackgroundWindow::HideBackground() {
    // A fade out from 1. The windows are shown so they can fade; Update hides the decorations once
    // the alpha reaches 0.
    fadeLevel = 1;
    fading = true;
    fadingOut = true;
    hidden = true;
    for (GUIWindow* w : decorations) {
        Show(w, true);
    }
    for (StagePiece& p : stagePieces) {
        if (p.fromStage <= stage) {
            Show(p.window, true);
        }
    }
    // Clears any reveal, so StartReveal has to arm its flags after calling this.
    revealPending = false;
    revealToFire = false;
    revealTimer = 0;
}

void GUIBackgroundWindow::StartReveal() {
    // The stage is refreshed first, so that the pieces whose fromStage equals the new stage are
    // the ones that reveal. UpdateReveal waits until ShowBackground and its fade in are complete.
    UpdateStage();
    HideBackground();
    revealTimer = 0;
    revealPending = true;
    revealToFire = true;
}

bool GUIBackgroundWindow::IsFadeDone() const {
    // A fade in is done at level 1 and a fade out at 0. With no fade running the result is false.
    if (fading && !fadingOut) {
        return std::abs(fadeLevel - 1) < 0.0001f;
    }
    if (fadingOut) {
        return fadeLevel < 0.0001f;
    }
    return false;
}

bool GUIBackgroundWindow::IsTitlePanelVisible() const {
    // Reads the window's own flag, so it reflects the last Show call and not the panel flags.
    return titlePanel && (titlePanel->GetFlags() & WINDOW_VISIBLE);
}

void GUIBackgroundWindow::PrintTitle(const std::u16string& title) {
    if (titlePrinter) {
        titlePrinter->SetText(title);
    }
}

float GUIBackgroundWindow::SceneryAlpha() const {
    // fadeLevel keeps moving after `fading` is cleared (see state 8), so outside a fade it is
    // ignored here and `hidden` decides.
    if (fading) {
        return fadeLevel;
    }
    return hidden ? 0.0f : 1.0f;
}

void GUIBackgroundWindow::SetAlpha(GUIWindow* w, float alpha) const {
    if (w) {
        // Replaces the whole colour, so any tint on the window becomes white.
        w->SetColour(Color(1, 1, 1, alpha));
    }
}

void GUIBackgroundWindow::Update() {
    if (!active || !guiManager) {
        return;
    }
    const float dt = timerManager ? timerManager->GetFrameTime() : 0.0f;
    // The fade runs first, so each step below uses this frame's level. States run before pieces
    // and the reveal, so windows shown on entering a state get their alpha in the same frame.
    UpdateFade(dt);
    UpdateStates(dt);
    UpdateTitleModels();
    UpdatePieces(dt);
    UpdateReveal(dt);
    UpdateLife(dt);

    const float scenery = SceneryAlpha();
    for (GUIWindow* w : decorations) {
        SetAlpha(w, scenery);
        // Hidden at the end of a fade out, so the level shows through.
        if (hidden && scenery < 0.0001f) {
            Show(w, false);
        } else if (!hidden && state >= 0) {
            Show(w, true);
        }
    }
    // Only a static frame or logo follows the scenery alpha; the colour of an animated one is left
    // as it is.
    for (GUIWindow* w : {frame, logo}) {
        if (w && (w->GetFlags() & WINDOW_VISIBLE) && !Animation(w)) {
            SetAlpha(w, scenery);
        }
    }

    // The printer follows the fade; over the level it is readable while the panel is up.
    if (titlePrinter) {
        Color c = titlePrinter->GetColour();
        // Fully opaque while the panel is raised over the level. Opaque at once during a fade in.
        // During a fade out it never rises, only falls with fadeLevel. Otherwise it equals
        // fadeLevel, which after state 8 counts down from 1 to 0 in half a second.
        if (state == 7 || state == 8) {
            c.a = 1;
        } else if (fading && !fadingOut) {
            c.a = 1;
        } else if (fadingOut) {
            c.a = std::min(c.a, fadeLevel);
        } else {
            c.a = fadeLevel;
        }
        titlePrinter->SetColour(c);
        // While the level shows, the panel is visible and faded together with its text, and fully
        // opaque while raised.
        if (hidden && titlePanel) {
            const bool panelShown = state == 7 || state == 8 || c.a > 0.0001f;
            Show(titlePanel, panelShown);
            SetAlpha(titlePanel, state == 7 || state == 8 ? 1.0f : c.a);
        }
        titlePrinter->Update();
    }
}

void GUIBackgroundWindow::UpdateFade(float dt) {
    // 2 per second, so a full fade takes half a second, clamped to 0..1. Whenever no fade in runs,
    // including with `fading` off, the level counts down.
    if (fading && !fadingOut) {
        fadeLevel = std::min(fadeLevel + 2 * dt, 1.0f);
    } else {
        fadeLevel = std::max(fadeLevel - 2 * dt, 0.0f);
    }
}

void GUIBackgroundWindow::UpdateStates(float dt) {
    // stateEntered is false on the first frame in a state. `next` switches the state and clears
    // it, so each state's entry work runs on the frame after the switch.
    const bool entering = !stateEntered;
    stateEntered = true;
    auto next = [this](int s) {
        state = s;
        stateEntered = false;
    };
    // The title timer starts in state 1 and counts only up to state 4. Its value stays in place
    // afterwards, so the title alphas hold.
    if (titleTimerRunning && state <= 4) {
        titleTimer += dt;
    }
    switch (state) {
        case 0:
            if (entering) {
                for (GUIWindow* w : decorations) {
                    Show(w, true);
                }
                Show(frame, true);
                Show(logo, true);
                StartAnimation(frame);
                StartAnimation(logo);
            }
            // Static windows count as finished, so with no animations the machine moves on the
            // next frame.
            if (AnimationDone(frame) && AnimationDone(logo)) {
                next(1);
            }
            break;
        case 1:
            if (entering) {
                for (GUIWindow* w : {mountTitle, mountText, textAppear}) {
                    Show(w, true);
                    StartAnimation(w);
                }
                for (GUIWindow* w : titleModels) {
                    // The title models and the publisher logo start transparent. UpdateTitleModels
                    // fades them in once the title timer runs, which starts when mountTitle's
                    // animation ends.
                    Show(w, true);
                    SetAlpha(w, 0);
                }
                if (publisherLogo) {
                    Show(publisherLogo, true);
                    SetAlpha(publisherLogo, 0);
                }
            }
            if (!titleTimerRunning && AnimationDone(mountTitle)) {
                titleTimerRunning = true;
            }
            if (AnimationDone(mountTitle) && AnimationDone(mountText) &&
                AnimationDone(textAppear)) {
                Show(textAppear, false);
                Show(titlePanel, true);
                SetAlpha(titlePanel, 1);
                StartAnimation(titlePanel);
                next(2);
            }
            break;
        case 2: {
            // The key is set on every frame of this state.
            if (titlePrinter) {
                titlePrinter->SetTextKey("LOADING");
            }
            bool titleDone = true;
            const float n = float(titleModels.size());
            for (std::size_t i = 0; i < titleModels.size(); ++i) {
                // Model i is fully shown when n * t / 2.5 - 1.5 * i / n >= 1. With four models,
                // model 0 gets there at t = 0.625 s and model 3 at about 1.33 s. With no models
                // the title counts as done at once.
                if (n * titleTimer / 2.5f - 1.5f * float(i) / n < 1) {
                    titleDone = false;
                }
            }
            if ((!titlePrinter || titlePrinter->IsFinished()) && titleDone) {
                next(3);
            }
            break;
        }
        case 3:
            // Tells outside code that the loading screen is up. The stage pieces need the loaded
            // data.
            loadingReady = true;
            if (dataLoaded) {
                MakeStagePieces();
                next(4);
            }
            break;
        case 4:
            if (idleAcknowledged) {
                next(5);
            }
            break;
        case 5:
            // State 5 holds only while the background is fully faded out; with the menus shown it
            // passes to 6 on the next frame.
            if (fadeLevel > 0.0001f) {
                next(6);
            }
            break;
        case 6:
            if (raiseTitlePanel) {
                SetAlpha(titlePanel, 1);
                Show(titlePanel, true);
                // The panel plays its one-shot animation; state 7 reports it as up when the
                // animation ends.
                StartAnimation(titlePanel);
                next(7);
            }
            break;
        case 7:
            if (AnimationDone(titlePanel)) {
                titlePanelUp = true;
                titlePanelJustUp = true;
                raiseTitlePanel = false;
                next(8);
            }
            break;
        case 8:
            if (lowerTitlePanel) {
                // With fading off, the scenery alpha comes from `hidden`, while fadeLevel falls
                // from 1 over half a second and the printer fades out with it.
                fading = false;
                fadeLevel = 1;
                lowerTitlePanel = false;
                titlePanelUp = false;
                next(5);
            }
            break;
        default:
            break;
    }
}

void GUIBackgroundWindow::UpdateTitleModels() {
    if (!titleTimerRunning) {
        return;
    }
    const float scenery = SceneryAlpha();
    const float n = float(titleModels.size());
    for (std::size_t i = 0; i < titleModels.size(); ++i) {
        // Each model's ramp starts 1.5 * i / n later. For n = 2, model 0 is fully in at t = 1.25
        // s, while model 1 starts at 0.94 s and is fully in at about 2.19 s.
        const float a = std::clamp(n * titleTimer / 2.5f - 1.5f * float(i) / n, 0.0f, 1.0f);
        SetAlpha(titleModels[i], a * scenery);
        Show(titleModels[i], !hidden || scenery > 0.0001f);
    }
    if (publisherLogo) {
        // The publisher logo reaches full alpha half a second after the title timer starts.
        SetAlpha(publisherLogo, std::min(2 * titleTimer, 1.0f) * scenery);
        Show(publisherLogo, !hidden || scenery > 0.0001f);
    }
    for (GUIWindow* w : {frame, logo, mountTitle, mountText}) {
        Show(w, !hidden || scenery > 0.0001f);
    }
}

void GUIBackgroundWindow::UpdatePieces(float dt) {
    const float scenery = SceneryAlpha();
    for (StagePiece& p : stagePieces) {
        // The piece being revealed keeps the alpha that UpdateReveal gives it instead of jumping
        // to 1.
        const bool revealing = revealPending && p.fromStage == stage;
        if (p.fromStage > stage) {
            // Pieces above the stage, for example after a switch to a profile with a lower stage,
            // fade out at 2 per second.
            p.alpha = std::max(p.alpha - 2 * dt, 0.0f);
        } else if (!revealing) {
            p.alpha = 1;
        }
        SetAlpha(p.window, p.alpha * scenery);
        // A revealing piece stays shown while the background shows, even at alpha 0, so the reveal
        // can fade it in.
        Show(p.window, p.alpha * scenery > 0.0001f || (revealing && !hidden));
    }
}

void GUIBackgroundWindow::UpdateReveal(float dt) {
    // The reveal starts only once the background is fully faded in after the level.
    const bool fullyShown = !hidden && (!fading || fadeLevel >= 0.9999f);
    if (!revealPending || !fullyShown) {
        return;
    }
    // The timer runs at half speed: 0.8 means 1.6 s of full view. At that point the burst and the
    // sound fire, and the pieces then fade in over 2 more seconds. At 3.6 s the alpha is 1 and the
    // reveal ends.
    revealTimer += 0.5f * dt;
    const float a = std::min(std::max(revealTimer - 0.8f, 0.0f), 1.0f);
    bool any = false;
    GUIRect area;
    for (StagePiece& p : stagePieces) {
        if (p.fromStage != stage) {
            continue;
        }
        p.alpha = a;
        SetAlpha(p.window, a);
        Show(p.window, true);
        GUIRect r = ScreenRect(*p.window);
        area = any ? Union(area, r) : r;
        any = true;
    }
    if (revealToFire && revealTimer >= 0.8f) {
        revealToFire = false;
        if (any) {
            FireRevealEffect(area);
        }
        // The sound plays even when no piece belongs to the new stage.
        if (soundBank) {
            soundBank->Play(kUpgradeSound);
        }
    }
    if (a >= 1) {
        revealPending = false;
    }
}

void GUIBackgroundWindow::FireRevealEffect(const GUIRect& area) {
    if (!revealEffect || !revealTemplate) {
        return;
    }
    ParticleSystemFile& p = revealEffect->GetParameters();
    const ParticleSystemFile& t = revealTemplate->GetParameters();
    // Rates scale with the covered area against kRevealArea and are capped at the template's rate.
    // A 200 by 200 area gives 0.25, while 400 by 400 or more gives the full rate. Because they are
    // recomputed from the template, the scaling never builds up across reveals.
    const float scale = std::min(area.width * area.height, kRevealArea) / kRevealArea;
    p.emitterShape = 1;
    p.emitterBox.localMin = {area.x, area.y, 0};
    p.emitterBox.localMax = {area.x + area.width, area.y + area.height, 0};
    for (unsigned k = 0; k < ParticleSystemFile::kKeys; ++k) {
        p.rate[k] = t.rate[k] * scale;
    }
    if (revealEffect->GetModel()) {
        revealEffect->GetModel()->SetActive(true);
    }
    revealEffect->Start();
}

}  // namespace Dewdrop
