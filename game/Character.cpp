/*
 * Drives the guide character in the level and menu GUI. A body clock and a face clock step through
 * entering, standing, gestures and leaving, while a speech bubble types up to kMaxLines lines of
 * text and fades out. SetState, StageFinished, LevelEnd, Dismiss and SetPraise arm one-shot delays
 * or set pending flags; Update ticks them in UpdateClips, picks the atlas cell the face shows in
 * UpdateLook and copies the clocks onto the model in ShowFrames. Windows are built lazily once the
 * game data is loaded, and the clip tables are then rebuilt to the models' real frame counts.
 */
#include "game/Character.h"

#include <algorithm>
#include <cstdlib>

#include "engine/config/Controls.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/kernel/Engine.h"
#include "engine/kernel/TimerManager.h"
#include "engine/render/Model.h"
#include "engine/render/ShaderUser.h"
#include "framework/GUITextPrinter.h"
#include "framework/SoundBank.h"
#include "game/GameData.h"

namespace Dewdrop {

using VarnelEngine::Color;
using VarnelEngine::GUIPoint;
using VarnelEngine::GUIWindow;

namespace {

// Body clips: enter, leave, stand, enter for the level end, leave after it, stand after it,
// the level-end gesture and back from it (runs backward).
constexpr int kBodyClips[8][2] = {{0, 47},    {49, 96},   {47, 49},   {97, 144},
                                  {146, 192}, {144, 146}, {194, 252}, {252, 194}};
// Face clips as frame ranges of the character's atlas, indexed by the clip numbers given to
// PlayFace.
constexpr int kFaceClips[13][2] = {{0, 10},    {10, 16},   {16, 27},  {27, 49},  {49, 57},
                                   {57, 64},   {64, 71},   {71, 79},  {79, 115}, {115, 145},
                                   {145, 181}, {181, 218}, {218, 255}};
// Face clip for each praise level 0 to 3; SetPraise caps the level at 3, so the index stays in
// range.
constexpr int kPraiseFaces[4] = {3, 8, 11, 11};
constexpr int kRestFace = 12;

// What the atlas shows between the clips: its cells (first, count), at what speed, looped
// or held on the last cell.
struct Look {
    int clip, first, count;
    float speed;
    bool loop;
};
// kWalkLook, for example, loops cells 10 to 15 at 18 cells a second; clip is the face clip number
// recorded as shown, which UpdateLook compares to detect a change of look.
constexpr Look kWalkLook{1, 10, 6, 18.0f, true};
constexpr Look kCheerLook{0, 0, 10, 24.0f, true};
constexpr Look kTalkLook{6, 64, 7, 24.0f, true};
constexpr Look kSurpriseLook{7, 71, 8, 24.0f, false};
constexpr Look kPointLook{9, 115, 15, 24.0f, true};
constexpr Look kPointTalkLook{9, 130, 15, 24.0f, true};
constexpr Look kWaveLook{10, 145, 36, 24.0f, true};
// Slower than the clips: one breath, and one blink, about every two and a half seconds.
constexpr Look kRestLook{12, 218, 38, 16.0f, true};

constexpr float kArmDelay = 1.1f;
constexpr float kOpeningDelay = 0.65f;
constexpr float kRestFaceDelay = 0.25f;
constexpr float kShortHold = 1.2f;
constexpr float kUpgradeHold = 4.0f;
// A line alpha below this counts as faded out and hides the bubble.
constexpr float kHiddenAlpha = 0.0001f;

// The bubble for n lines when its model is missing: low, right of the character.
constexpr float kBubbleLeft = 120.0f, kBubbleRight = 464.0f, kBubbleBottom = 16.0f;

const Color kTextColour(0.24f, 0.16f, 0.09f, 1.0f);

// Ranges past the model's last frame stay on it.
void AddClips(VarnelEngine::AnimationControl& control, const int (*clips)[2], int count) {
    const int last = static_cast<int>(control.GetFrameCount()) - 1;
    for (int i = 0; i < count; ++i) {
        control.AddRange(i, std::min(clips[i][0], last), std::min(clips[i][1], last));
    }
}

unsigned FaceFrames(const GameData* data) {
    const VarnelEngine::Model* model = data ? data->characterModel : nullptr;
    // The face atlas's frame count comes from the model's first shader stage; a stage with one
    // frame or none falls back to kFaceFrames.
    if (model && model->shaderUser && model->shaderUser->stageCount > 0 &&
        model->shaderUser->stages[0].frameCount > 1) {
        return model->shaderUser->stages[0].frameCount;
    }
    return Character::kFaceFrames;
}

unsigned BodyFrames(const GameData* data) {
    const VarnelEngine::Model* model = data ? data->characterModel : nullptr;
    return model ? model->GetFrameCount() : Character::kBodyFrames;
}

}  // namespace

// One-shot timer: true only on the tick where the remaining time reaches zero, after which it
// disarms itself; an unarmed delay never fires.
bool Character::Delay::Tick(float dt) {
    if (!armed) {
        return false;
    }
    left -= dt;
    if (left > 0.0f) {
        return false;
    }
    armed = false;
    return true;
}

Character::Character(VarnelEngine::Engine* engine, GameFramework::SoundBank* soundBank,
                     const GameData* gameData)
    : engine(engine),
      soundBank(soundBank),
      gameData(gameData),
      body(kBodyFrames, nullptr),
      face(kFaceFrames, nullptr) {
    // The clips are first sized to the default frame counts; BuildWindows rebuilds them once the
    // models are known.
    AddClips(body, kBodyClips, 8);
    AddClips(face, kFaceClips, 13);
    BuildWindows();
}

Character::~Character() {
    VarnelEngine::GUIManager* gui = engine ? engine->guiManager : nullptr;
    if (!gui) {
        return;
    }
    for (int i = 0; i < kMaxLines; ++i) {
        printers[i].reset();
        gui->DestroyWindow(lineWindows[i]);
        gui->DestroyWindow(bubbles[i]);
    }
    gui->DestroyWindow(window);
}

bool Character::BuildWindows() {
    if (window) {
        return true;
    }
    if (gameData && !gameData->IsLoaded()) {
        return false;  // built on a later frame, with the models
    }
    // The clips follow the frames the models really have.
    if (body.GetFrameCount() != BodyFrames(gameData)) {
        // The old control is copied so that the running clip restarts, from its first frame, with
        // its previous speed and looping.
        const VarnelEngine::AnimationControl old = body;
        body = VarnelEngine::AnimationControl(BodyFrames(gameData), nullptr);
        AddClips(body, kBodyClips, 8);
        if (bodyClip >= 0) {
            PlayBody(bodyClip, old.speed, old.looping);
        }
    }
    if (face.GetFrameCount() != FaceFrames(gameData)) {
        const float speed = face.speed;
        face = VarnelEngine::AnimationControl(FaceFrames(gameData), nullptr);
        AddClips(face, kFaceClips, 13);
        if (faceClip >= 0) {
            PlayFace(faceClip, speed);
        }
    }

    VarnelEngine::GUIManager* gui = engine ? engine->guiManager : nullptr;
    if (!gui) {
        return false;
    }
    using VarnelEngine::WINDOW_COLOURED;
    const VarnelEngine::Model* bodyModel = gameData ? gameData->characterModel : nullptr;
    // The root window carries the body model; bubbles and line windows are its children, the text
    // (order 3) drawn above the bubbles (order 2).
    window = bodyModel ? gui->CreateWindow(WINDOW_COLOURED, {0, 0}, {1, 1}, *bodyModel)
                       : gui->CreateWindow(WINDOW_COLOURED, {0, 0}, {1, 1});
    for (int n = 1; n <= kMaxLines; ++n) {
        const VarnelEngine::Model* model =
            gameData ? gameData->characterTextModels[n - 1] : nullptr;
        GUIWindow* bubble = model
                                ? gui->CreateWindow(WINDOW_COLOURED, {0, 0}, {1, 1}, *model, window)
                                : gui->CreateWindow(WINDOW_COLOURED, {0, 0}, {1, 1}, window);
        bubble->SetOrder(2);
        bubbles[n - 1] = bubble;
    }
    VarnelEngine::TimerManager* timers = engine->timerManager;
    for (int i = 0; i < kMaxLines; ++i) {
        lineWindows[i] = gui->CreateWindow(0, {0, 0}, {1, 1}, window);
        lineWindows[i]->SetOrder(3);
        printers[i] = std::make_unique<GameTools::GUITextPrinter>(
            kTextColour, timers, gui->GetFontManager(), gui->GetTextManager(), GUIPoint{0, 0},
            lineWindows[i], VarnelEngine::TEXT_ALIGN_VCENTER | VarnelEngine::TEXT_ALIGN_LEFT,
            kPrintSpeed, kPrintFont);
    }
    PlaceWindow();
    window->SetVisible(shown);
    // A line said before the windows existed shows its bubble now.
    if (bubbleVisible && lineCount > 0) {
        bubbles[lineCount - 1]->SetVisible(true);
    }
    return true;
}

void Character::SetParents(GUIWindow* menu, GUIWindow* level) {
    menuRoot = menu;
    levelRoot = level;
    PlaceWindow();
}

void Character::PlaceWindow() {
    if (!window) {
        return;
    }
    // At the level end and after a finished stage the character sits under the menu root in front
    // (order 20); otherwise it sits under the level root at order 1.
    const bool inMenus = state == StateLevelEnd || state == StateStageFinished;
    GUIWindow* parent = inMenus ? menuRoot : levelRoot;
    if (window->GetParent() != parent) {
        window->SetParent(parent);
    }
    window->SetOrder(inMenus ? 20 : 1);
}

void Character::PlayBody(int clip, float speed, bool loop) {
    bodyClip = clip;
    body.currentRange = clip;
    body.clock = 0.0f;
    body.speed = speed;
    body.looping = loop;
    body.playing = true;
    body.Update(0.0f);
}

void Character::PlayFace(int clip, float speed) {
    faceClip = clip;
    face.currentRange = clip;
    face.clock = 0.0f;
    face.speed = speed;
    face.looping = false;
    face.playing = true;
    face.Update(0.0f);
}

void Character::SetState(int s) {
    state = s;
    // Pending delays and the leaving flags are cleared, so nothing armed in the previous state
    // fires in the new one.
    openingLine = Delay{};
    leave = Delay{};
    gesture = Delay{};
    returnGesture = Delay{};
    restFace = Delay{};
    upgradeSoundPending = false;
    leaving = false;
    leaveWaitsForFace = false;
    pointing = false;
    shown = true;
    BuildWindows();
    PlaceWindow();
    if (window) {
        window->SetVisible(true);
    }
    // The level end enters with body clip 3; every other state with clip 0.
    PlayBody(s == StateLevelEnd ? 3 : 0, kEnterSpeed, false);
    PlayFace(1, kEnterSpeed);
}

void Character::StageFinished(int stageIndex) {
    SetState(StateStageFinished);
    upgradeStage = stageIndex;
    upgradeSoundPending = true;
    // Armed after SetState, which clears every delay.
    returnGesture.Arm(kArmDelay);
}

void Character::LevelEnd() {
    // Unlike SetState, the character is not re-entered: only the state, the gesture delay and the
    // line change.
    gesture.Arm(kArmDelay);
    state = StateLevelEnd;
    praisePending = false;
    pointing = false;
    Say("CHARACTER_LEVEL_END", kShortHold);
    PlaceWindow();
}

void Character::Dismiss() {
    praisePending = false;
    if (bubbleVisible && lineAlpha > 0.0f) {
        // Fade out from where the line stands now.
        printed = true;
        sincePrinted = 0.0f;
        // A negative hold makes the fade resume at the current alpha: with lineAlpha 0.6 the hold
        // is -0.2, and UpdateLine's 1 - 2 * (0 + 0.2) gives 0.6.
        lineHold = -(1.0f - lineAlpha) / 2.0f;
    }
    // In the menu states the character leaves at once; in the level it first waits kArmDelay.
    if (state == StateLevelEnd || state == StateStageFinished) {
        leave = Delay{};
        StartLeaving();
    } else {
        leave.Arm(kArmDelay);
    }
}

void Character::Hide() {
    shown = false;
    leaving = false;
    leave = Delay{};
    bubbleVisible = false;
    lineAlpha = 0.0f;
    if (window) {
        window->SetVisible(false);
        for (int i = 0; i < kMaxLines; ++i) {
            bubbles[i]->SetVisible(false);
            lineWindows[i]->SetVisible(false);
            printers[i]->Reset();
        }
    }
}

void Character::StartLeaving() {
    // Ignored when hidden or already leaving, so repeated calls do not restart the leave clips.
    if (!shown || leaving) {
        return;
    }
    leaving = true;
    gesture = Delay{};
    returnGesture = Delay{};
    openingLine = Delay{};
    // At the level end face clip 11 plays first and UpdateClips starts body clip 4 when it ends;
    // otherwise body clip 1 plays, and the character hides when the body clip ends.
    if (state == StateLevelEnd) {
        leaveWaitsForFace = true;
        PlayFace(11, kClipSpeed);
    } else {
        PlayBody(1, kClipSpeed, false);
    }
}

void Character::SetPraise(int level) {
    // Ignored when praise is not allowed or the level is negative; higher levels are capped at 3.
    if (!praiseAllowed || level < 0) {
        return;
    }
    praisePending = true;
    praiseLevel = std::min(level, 3);
}

std::u16string Character::Text(const std::string& key) const {
    VarnelEngine::GUITextManager* texts =
        engine && engine->guiManager ? engine->guiManager->GetTextManager() : nullptr;
    return texts ? texts->GetText(key) : u"UNKNOWN";
}

void Character::Say(const std::string& key, float hold) {
    std::string size;
    // Characters past ASCII become '?', so atoi reads only leading digits; a missing or
    // non-numeric count gives 0, clamped to one line. A count of 3 reads key_0, key_1 and key_2.
    for (char16_t c : Text(key + "_SIZE")) {
        size.push_back(c < 128 ? static_cast<char>(c) : '?');
    }
    lineKey = key;
    lineCount = std::clamp(std::atoi(size.c_str()), 1, kMaxLines);
    for (int i = 0; i < kMaxLines; ++i) {
        lineTexts[i] = i < lineCount ? Text(key + "_" + std::to_string(i)) : std::u16string();
    }
    lineHold = hold;
    lineTime = 0.0f;
    sincePrinted = 0.0f;
    lineAlpha = 0.0f;
    printed = false;
    bubbleVisible = true;
    linesStarted = 0;
    BuildWindows();
    if (!window) {
        printed = true;  // nothing to type into
        return;
    }
    for (int n = 1; n <= kMaxLines; ++n) {
        bubbles[n - 1]->SetVisible(n == lineCount);
    }
    const VarnelEngine::Model* model =
        gameData ? gameData->characterTextModels[lineCount - 1] : nullptr;
    float left = kBubbleLeft, right = kBubbleRight, bottom = kBubbleBottom;
    // The fallback bubble grows 21 units a line: two lines give a top of 16 + 20 + 42 = 78.
    float top = kBubbleBottom + 20.0f + 21.0f * static_cast<float>(lineCount);
    // The model's box is used only when its x extent is positive.
    if (model && model->box.localMax.x > model->box.localMin.x) {
        left = model->box.localMin.x;
        right = model->box.localMax.x;
        bottom = model->box.localMin.y;
        top = model->box.localMax.y;
    }
    const float width = std::max(right - left - kBubbleMarginLeft - kBubbleMarginRight, 0.0f);
    const float height = std::max(top - bottom - kBubbleMarginBottom - kBubbleMarginTop, 0.0f);
    // The inner height is split into equal strips from the top; line i's bottom lies i + 1 strips
    // below the inner top.
    const float strip = height / static_cast<float>(lineCount);
    for (int i = 0; i < kMaxLines; ++i) {
        printers[i]->Reset();
        GUIWindow* line = lineWindows[i];
        line->position = {left + kBubbleMarginLeft,
                          top - kBubbleMarginTop - strip * static_cast<float>(i + 1)};
        line->size = {width, strip};
        line->SetVisible(i < lineCount);
    }
    // Only the first line starts typing; UpdateLine hands each next line to its printer when the
    // previous one finishes.
    printers[0]->SetText(lineTexts[0]);
    linesStarted = 1;
}

bool Character::ClickedThisFrame() const {
    return engine && engine->controls && engine->controls->WasKeyPressed("MOUSE1");
}

void Character::UpdateLine(float dt) {
    if (!bubbleVisible) {
        return;
    }
    lineTime += dt;
    if (window) {
        // The lines are typed one after another.
        for (int i = 0; i < lineCount; ++i) {
            printers[i]->Update();
            if (i + 1 == linesStarted && printers[i]->IsFinished() && linesStarted < lineCount) {
                printers[linesStarted]->SetText(lineTexts[linesStarted]);
                ++linesStarted;
            }
        }
        // The line counts as printed once every line has started and the last printer has
        // finished.
        if (!printed && linesStarted == lineCount && printers[lineCount - 1]->IsFinished()) {
            printed = true;
            sincePrinted = 0.0f;
        }
    }
    if (printed) {
        sincePrinted += dt;
        // After a finished stage, a click during the hold ends the hold at once, so the fade
        // starts on this frame.
        if (state == StateStageFinished && sincePrinted < lineHold && ClickedThisFrame()) {
            lineHold = sincePrinted;
        }
    }
    // Alpha rises over half a second after Say and falls over half a second after the hold: 0.25 s
    // past the hold it is 0.5.
    float alpha = std::min(2.0f * lineTime, 1.0f);
    if (printed && sincePrinted > lineHold) {
        alpha = std::min(alpha, 1.0f - 2.0f * (sincePrinted - lineHold));
    }
    lineAlpha = std::max(alpha, 0.0f);
    // Once faded, the bubble and all line windows are hidden and the printers are reset.
    if (printed && sincePrinted > lineHold && alpha < kHiddenAlpha) {
        bubbleVisible = false;
        lineAlpha = 0.0f;
        if (window) {
            for (int i = 0; i < kMaxLines; ++i) {
                bubbles[i]->SetVisible(false);
                lineWindows[i]->SetVisible(false);
                printers[i]->Reset();
            }
        }
        return;
    }
    if (window) {
        // Only the bubble for lineCount lines is tinted; Say left the others hidden.
        bubbles[lineCount - 1]->SetColour(Color(1, 1, 1, lineAlpha));
        for (int i = 0; i < lineCount; ++i) {
            GUIWindow* line = lineWindows[i];
            for (unsigned t = 0; t < line->GetTextCount(); ++t) {
                line->GetTexts()[t]->colour.a = lineAlpha;
            }
        }
    }
}

void Character::UpdateClips(float dt) {
    body.Update(dt);
    face.Update(dt);

    // The delays are ticked after the clocks, so a clip started here shows its first frame on this
    // frame.
    if (leave.Tick(dt)) {
        StartLeaving();
    }
    if (gesture.Tick(dt)) {
        PlayBody(6, kClipSpeed, false);
        PlayFace(0, kClipSpeed);
    }
    if (returnGesture.Tick(dt)) {
        PlayBody(7, kClipSpeed, false);
    }

    // While leaving, the face clip first finishes at the level end, then the body's leave clip
    // plays, and the character hides when it ends; the flow below is skipped.
    if (leaving) {
        if (leaveWaitsForFace && !face.playing) {
            leaveWaitsForFace = false;
            PlayBody(4, kClipSpeed, false);
        } else if (!leaveWaitsForFace && !body.playing) {
            Hide();
        }
        UpdateLook(dt);
        ShowFrames();
        return;
    }

    // After an entrance (0) or the return from the gesture (7) the body loops standing clip 2;
    // after the level-end entrance (3) or the gesture (6) it loops clip 5; face clip 2 starts with
    // either.
    if (!body.playing) {
        if (bodyClip == 0 || bodyClip == 7) {
            PlayBody(2, kClipSpeed, true);
            PlayFace(2, kClipSpeed);
        } else if (bodyClip == 3 || bodyClip == 6) {
            PlayBody(5, kClipSpeed, true);
            PlayFace(2, kClipSpeed);
        }
    }
    const bool standing = bodyClip == 2 || bodyClip == 5;
    if (!face.playing) {
        // When face clip 2 ends on a standing body, the level end plays face 4, a pending upgrade
        // plays face 11 with its sound, and otherwise the rest face plays; the opening line is
        // armed in each case.
        if (faceClip == 2 && standing) {
            if (state == StateLevelEnd) {
                PlayFace(4, kClipSpeed);
            } else if (upgradeSoundPending) {
                upgradeSoundPending = false;
                PlayFace(11, kClipSpeed);
                // The stage wraps into 0 to 8 even when negative: -1 gives 8.
                PlaySound(kFirstPraiseSound + (upgradeStage % 9 + 9) % 9);
            } else {
                PlayFace(kRestFace, kClipSpeed);
            }
            openingLine.Arm(kOpeningDelay);
        } else if (faceClip == 4 && !restFace.armed) {
            restFace.Arm(kRestFaceDelay);
        } else if (faceClip == 5 || faceClip == 3 || faceClip == 8 || faceClip == 11) {
            PlayFace(kRestFace, kClipSpeed);
        }
    }
    if (restFace.Tick(dt)) {
        PlayFace(5, kClipSpeed);
    }
    if (openingLine.Tick(dt)) {
        if (state == StateLevelBegin) {
            Say("CHARACTER_LEVEL_BEGIN", kShortHold);
        } else if (state == StateStageFinished) {
            Say("CHARACTER_UPGRADE_" + std::to_string(upgradeStage), kUpgradeHold);
        }
    }
    // Praise waits for the standing clip 2, an idle face and no pending rest face, plays its face
    // at half speed and cycles through nine sounds by praiseCount.
    if (bodyClip == 2 && praisePending && !face.playing && !restFace.armed) {
        PlayFace(kPraiseFaces[praiseLevel], kClipSpeed / 2.0f);
        Say("CHARACTER_PRAISE_" + std::to_string(praiseLevel), kShortHold);
        PlaySound(kFirstPraiseSound + praiseCount % 9);
        ++praiseCount;
        praisePending = false;
    }
    UpdateLook(dt);
    ShowFrames();
}

void Character::UpdateLook(float dt) {
    // The clips of the flow show as they are; the looks fill the time they leave open.
    const Look* look = nullptr;
    // The looks are tried in order: waving while leaving, walking on the entrances, cheering on
    // the gesture clips, surprise while a leave is pending, then talking, pointing or resting on
    // the rest face.
    if (leaving && (bodyClip == 1 || bodyClip == 4)) {
        look = &kWaveLook;
    } else if (bodyClip == 0 || bodyClip == 3) {
        look = &kWalkLook;
    } else if (bodyClip == 6 || bodyClip == 7) {
        look = &kCheerLook;
    } else if (leave.armed) {
        look = &kSurpriseLook;
    } else if (faceClip == kRestFace) {
        const bool typing = bubbleVisible && !printed;
        if (pointing) {
            look = typing ? &kPointTalkLook : &kPointLook;
        } else {
            look = typing ? &kTalkLook : &kRestLook;
        }
    }
    // With no look, the face clip's own frame is shown.
    if (!look) {
        shownClip = faceClip;
        shownLook = false;
        shownFrame = face.GetCurrentFrame();
        return;
    }
    const unsigned first = static_cast<unsigned>(look->first);
    // A look restarts on its first cell when another clip or no look was shown, or when the last
    // frame lies outside its cells; otherwise its time runs on.
    if (shownClip != look->clip || !shownLook || shownFrame < first ||
        shownFrame >= first + static_cast<unsigned>(look->count)) {
        lookTime = 0.0f;  // a new look starts on its first cell
    } else {
        lookTime += dt;
    }
    int step = static_cast<int>(lookTime * look->speed);
    // The rest look at 3 s is step 48 % 38 = 10, frame 228; the held surprise at 1 s is step 24,
    // capped to 7, frame 78.
    step = look->loop ? step % look->count : std::min(step, look->count - 1);
    shownClip = look->clip;
    shownLook = true;
    shownFrame = first + static_cast<unsigned>(step);
}

void Character::ShowFrames() {
    if (!window) {
        return;
    }
    VarnelEngine::Model* model = window->GetModel();
    if (!model) {
        return;
    }
    // Copied only when the frame counts match, so a model with other frames keeps its own clock.
    if (model->animation && model->animation->GetFrameCount() == body.GetFrameCount()) {
        // The body clock drives the model; the model only derives its frames.
        *model->animation = body;
        model->animation->playing = false;
    }
    VarnelEngine::ShaderUser* user = model->shaderUser;
    if (user && user->stageCount > 0 && user->stages[0].frameCount > 1) {
        // The frame is capped at the atlas's last cell.
        const unsigned frame = std::min(shownFrame, user->stages[0].frameCount - 1);
        user->stages[0].currentFrame = frame;
        user->SetClock(0, static_cast<float>(frame));
    }
}

void Character::Update() {
    Update(engine && engine->timerManager ? engine->timerManager->GetFrameTime() : 0.0f);
}

void Character::Update(float dt) {
    // The windows are retried each frame until the data is loaded; the first build shows the
    // current frames even while the character is hidden.
    if (!window && BuildWindows()) {
        ShowFrames();
    }
    // A hidden character advances neither its clips nor its line.
    if (!shown) {
        return;
    }
    UpdateClips(dt);
    UpdateLine(dt);
}

void Character::PlaySound(int soundId) {
    if (soundBank) {
        soundBank->Play(soundId);
    }
}

}  // namespace Dewdrop
