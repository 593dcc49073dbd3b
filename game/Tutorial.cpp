/*
 * Update runs each frame: it stops a running lesson when the level is over, otherwise picks the
 * first pending lesson with a subject when none runs, then walks that lesson's step table. A step
 * may run an action while it lasts (fading, following a tip, turning the camera), ends on a
 * condition, and on ending may say a line, move the pointer and switch the view. A lesson that
 * reaches its end clears its profile flag and saves, while one stopped by the end of the level
 * stays pending. Stopping either way hides the pointer and resets the camera turn and view.
 */
#include "game/Tutorial.h"

#include <algorithm>
#include <numbers>
#include <span>
#include <string>

#include "engine/math/Matrix4.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderUser.h"
#include "game/Board.h"
#include "game/CameraControl.h"
#include "game/Cell.h"
#include "game/Character.h"
#include "game/Item.h"
#include "game/LevelRecord.h"
#include "game/Profile.h"
#include "game/TutorialStep.h"

namespace Dewdrop {

namespace {

using S = TutorialStep;

constexpr float kFirstLineDelay = 7.0f;
constexpr float kBonusLineDelay = 3.0f;
constexpr float kPause = 0.75f;
constexpr float kTurnDelay = 2.0f;
// Below this alpha the pointer counts as faded out.
constexpr float kHiddenAlpha = 0.0001f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

constexpr TutorialStep kSwapSteps[] = {
    {.until = S::AfterDelay, .seconds = kFirstLineDelay, .line = 0, .hold = 9.0f},
    {.until = S::Silence},
    {.until = S::AfterDelay, .seconds = kPause, .line = 1, .hold = 9.0f},
    {.until = S::Silence},
    {.until = S::AfterDelay,
     .seconds = kPause,
     .line = 2,
     .hold = 30.0f,
     .pointer = S::PointerOnTip},
    {.during = S::FollowTip, .until = S::PointerGone, .line = 3, .hold = 30.0f},
    {.until = S::Combination, .line = 4, .hold = 9.0f},
    {.during = S::FadeOut, .until = S::Silence},
    {.until = S::AfterDelay,
     .seconds = kPause,
     .line = 5,
     .hold = 9.0f,
     .pointer = S::PointerHidden},
    {.until = S::Silence},
    {.until = S::AfterDelay, .seconds = kPause, .line = 6, .hold = 9.0f},
    {.until = S::Silence},
    {.until = S::AfterDelay, .seconds = kPause, .line = 7, .hold = 4.0f},
    {.until = S::Silence, .last = true},
};

constexpr TutorialStep kCameraSteps[] = {
    {.until = S::AfterDelay, .seconds = kFirstLineDelay, .line = 0, .hold = 10.0f},
    {.during = S::TurnForward, .until = S::TurnDone},
    {.until = S::Silence},
    {.until = S::AfterDelay, .seconds = kPause, .line = 1, .hold = 10.0f},
    {.during = S::TurnBack, .until = S::TurnDone},
    {.until = S::Silence},
    {.until = S::AfterDelay, .seconds = kPause, .line = 2, .hold = 10.0f},
    {.until = S::AfterDelay, .seconds = 2.0f},
    {.until = S::Now, .camera = S::ViewSwitched},
    {.until = S::AfterDelay, .seconds = 4.0f, .camera = S::ViewSwitchedBack},
    {.until = S::Silence, .last = true},
};

// Cell lessons point at their subject; the first line needs it still there.
constexpr TutorialStep kCellSteps[] = {
    {.until = S::AfterDelay,
     .seconds = kFirstLineDelay,
     .line = 0,
     .hold = 12.0f,
     .pointer = S::PointerOnSubject},
    {.during = S::FadeIn, .until = S::SilenceOrSubjectGone},
    {.during = S::FadeOut, .until = S::PointerFaded, .pointer = S::PointerHidden},
    {.until = S::Now, .last = true},
};

// Bonus lessons speak up sooner; otherwise they run as the cell lessons do.
constexpr TutorialStep kBonusSteps[] = {
    {.until = S::AfterDelay,
     .seconds = kBonusLineDelay,
     .line = 0,
     .hold = 12.0f,
     .pointer = S::PointerOnSubject},
    kCellSteps[1],
    kCellSteps[2],
    kCellSteps[3],
};

// kLessons is indexed by lesson kind, so the order of its entries must follow the kind values that
// HasSubject and Choose use.
struct LessonPlan {
    int profileByte;  // 1..8 in the profile's lessonPending
    const char* lineStem;
    std::span<const TutorialStep> steps;
    // A combination made before this step jumps to it: the player did not wait; -1 for none.
    int combinationStep = -1;
};

// Per lesson in priority order.
constexpr LessonPlan kLessons[Tutorial::kLessonCount] = {
    {1, "CHARACTER_TUTORIAL_MAKE_SWAP_", kSwapSteps, 6},
    {8, "CHARACTER_TUTORIAL_CAMERA_", kCameraSteps},
    {2, "CHARACTER_TUTORIAL_DOUBLE_MANNA_", kCellSteps},
    {3, "CHARACTER_TUTORIAL_CLOSED_CELL_", kCellSteps},
    {4, "CHARACTER_TUTORIAL_WEB_ITEM_", kCellSteps},
    {5, "CHARACTER_TUTORIAL_BONUS0_", kBonusSteps},
    {6, "CHARACTER_TUTORIAL_BONUS1_", kBonusSteps},
    {7, "CHARACTER_TUTORIAL_BONUS2_", kBonusSteps},
};

}  // namespace

Tutorial::Tutorial(Character* character, CameraControl* cameraControl, const Board& board,
                   const LevelRecord& level, Profile* profile, VarnelEngine::ModelManager* models)
    : character(character),
      cameraControl(cameraControl),
      board(board),
      levelIndex(static_cast<int>(level.level)),
      profile(profile),
      models(models) {
    // The pointer stays inactive until a lesson shows it.
    if (models) {
        pointerModel = models->Load(kPointerModel, nullptr, 0x20);
        if (pointerModel) {
            pointerModel->SetActive(false);
        }
    }
}

Tutorial::~Tutorial() {
    if (models && pointerModel) {
        models->Remove(pointerModel);
    }
}

int Tutorial::ProfileByte(int kind) {
    // Any kind outside the table gives 0, which no entry uses as its flag number.
    return kind >= 0 && kind < kLessonCount ? kLessons[kind].profileByte : 0;
}

bool Tutorial::HasSubject(int kind, const Cell* cell) const {
    switch (kind) {
        case Swap:
            return true;
        case Camera:
            // Every level but the one with index 0 has a subject for the camera lesson.
            return levelIndex != 0;
        case DoubleMana:
            return cell && cell->GetType() == Double;
        case ClosedCell:
            return cell && cell->IsClosed();
        case Web:
            return cell && cell->IsBlocked();
        case Bonus0:
        case Bonus1:
        case Bonus2: {
            const Item* item = cell ? board.GetItem(cell) : nullptr;
            const Bonus* bonus = item ? item->GetBonus() : nullptr;
            // Bonus lessons map to bonus kinds in order: Bonus1 asks for a bonus of kind 1 on the
            // cell's item.
            return bonus && bonus->GetKind() == static_cast<BonusKind>(kind - Bonus0);
        }
        default:
            return false;
    }
}

void Tutorial::Choose() {
    subjects.fill(nullptr);
    // The subject of each cell lesson is the last matching cell in board order, since later
    // matches overwrite earlier ones.
    for (const auto& cell : board.GetCells()) {
        for (int kind = DoubleMana; kind < kLessonCount; ++kind) {
            if (HasSubject(kind, cell.get())) {
                subjects[kind] = cell.get();
            }
        }
    }
    for (int kind = 0; kind < kLessonCount; ++kind) {
        // Lessons are tried in table order and the first one both pending and with a subject
        // starts; without a profile none is pending, so no lesson starts.
        const bool pending = profile && profile->lessonPending[kLessons[kind].profileByte - 1];
        const bool subject =
            kind == Swap || kind == Camera ? HasSubject(kind, nullptr) : subjects[kind] != nullptr;
        if (pending && subject) {
            lesson = kind;
            step = 0;
            stepTime = 0.0f;
            pointerMoved = false;
            if (character) {
                // Praise is held back while a lesson runs and allowed again on any frame whose
                // choice finds none.
                character->SetPraiseAllowed(false);
            }
            return;
        }
    }
    if (character) {
        character->SetPraiseAllowed(true);
    }
}

void Tutorial::NextStep() {
    ++step;
    stepTime = 0.0f;
}

void Tutorial::EndLesson() {
    if (profile) {
        // Only a lesson that reaches its end clears its flag; StopLesson alone leaves it pending.
        profile->lessonPending[kLessons[lesson].profileByte - 1] = false;
        profile->Save();
    }
    StopLesson();
}

void Tutorial::StopLesson() {
    HidePointer();
    if (cameraControl) {
        // A turn of 0 puts the camera back after a lesson stopped mid-turn.
        cameraControl->SetTutorialTurn(0.0f);
    }
    SwitchViewBack();
    lesson = None;
    step = 0;
    stepTime = 0.0f;
}

void Tutorial::Say(const char* key, float hold) {
    if (character) {
        character->Say(key, hold);
    }
}

void Tutorial::Say(int kind, int index, float hold) {
    Say((kLessons[kind].lineStem + std::to_string(index)).c_str(), hold);
}

bool Tutorial::Speaking() const {
    // Without a character this is false, so Silence steps end at once.
    return character && !character->FinishedSpeaking();
}

void Tutorial::ShowPointer(const Cell* cell) {
    pointerCell = cell;
    pointerVisible = cell != nullptr;
    // Alpha restarts at 0 so the step action fades each new target in; a null cell hides the
    // pointer.
    pointerAlpha = 0.0f;
    if (character) {
        character->SetPointing(pointerVisible);
    }
}

void Tutorial::HidePointer() {
    pointerVisible = false;
    pointerCell = nullptr;
    pointerAlpha = 0.0f;
    if (character) {
        character->SetPointing(false);
    }
}

void Tutorial::PlacePointer() {
    if (!pointerModel) {
        return;
    }
    pointerModel->SetActive(pointerVisible && pointerCell);
    if (!pointerVisible || !pointerCell) {
        return;
    }
    pointerModel->world = VarnelEngine::Matrix4::Translation(pointerCell->GetCentre());
    // Alpha goes into the vertex colours when the model has them, else into its descriptor's first
    // colour.
    if (pointerModel->vertexBuffer && pointerModel->vertexBuffer->HasColors()) {
        pointerModel->vertexBuffer->SetAllColors(VarnelEngine::Color(1, 1, 1, pointerAlpha));
    } else if (pointerModel->privateDescriptor) {
        pointerModel->privateDescriptor->colours[0].a = pointerAlpha;
    }
}

void Tutorial::Update(float dt) {
    if (lesson != None) {
        stepTime += dt;
    }
    // The level counts as over when the mana needed is collected or the energy is gone; no lesson
    // is chosen then.
    const bool over =
        board.GetManaCollected() == board.GetManaNeeded() || board.GetEnergyLeft() == 0;
    if (over) {
        if (lesson != None) {
            StopLesson();  // the lesson starts over in a later level
        }
    } else if (lesson == None) {
        Choose();
    }
    if (lesson != None) {
        RunStep();
    }
    PlacePointer();
}

void Tutorial::RunStep() {
    const LessonPlan& plan = kLessons[lesson];
    // A combination before the swap lesson's step 6 hides the pointer and jumps there; with -1 no
    // step lies below the mark, so other lessons never jump.
    if (step < plan.combinationStep && board.GetDestroyedThisStep() > 0) {
        HidePointer();
        step = plan.combinationStep;
        stepTime = 0.0f;
    }
    // A step index outside the table ends the lesson as finished.
    if (step < 0 || static_cast<std::size_t>(step) >= plan.steps.size()) {
        EndLesson();
        return;
    }
    const TutorialStep& current = plan.steps[step];
    RunDuring(current);
    if (IsOver(current)) {
        Finish(current);
    }
}

void Tutorial::RunDuring(const TutorialStep& current) {
    switch (current.during) {
        case TutorialStep::Still:
            break;
        case TutorialStep::FadeIn:
            // Fades the pointer in over the first second of the step; FadeOut is the reverse.
            pointerAlpha = std::min(stepTime, 1.0f);
            break;
        case TutorialStep::FadeOut:
            pointerAlpha = std::max(1.0f - stepTime, 0.0f);
            break;
        case TutorialStep::FollowTip:
            pointerAlpha = std::min(stepTime, 1.0f);
            // Once the player picks the pointed cell, the pointer shows where it goes.
            if (pointerVisible && !pointerMoved && tipSecond &&
                board.GetSelectedCell() == pointerCell) {
                pointerMoved = true;
                pointerCell = tipSecond;
                Say(lesson, current.line, current.hold);
            }
            break;
        case TutorialStep::TurnForward:
            Turn(1.0f);
            break;
        case TutorialStep::TurnBack:
            Turn(-1.0f);
            break;
    }
}

bool Tutorial::IsOver(const TutorialStep& current) const {
    switch (current.until) {
        case TutorialStep::Now:
            return true;
        case TutorialStep::AfterDelay:
            return stepTime >= current.seconds;
        case TutorialStep::Silence:
            return !Speaking();
        case TutorialStep::SilenceOrSubjectGone:
            return !Speaking() || !SubjectPresent();
        case TutorialStep::Combination:
            return board.GetDestroyedThisStep() > 0;
        case TutorialStep::PointerGone:
            return !pointerVisible;
        case TutorialStep::PointerFaded:
            return pointerAlpha < kHiddenAlpha;
        case TutorialStep::TurnDone:
            return TurnAngle() > kTwoPi;
    }
    // Any other value ends the step at once.
    return true;
}

void Tutorial::Finish(const TutorialStep& current) {
    // Nothing is said or pointed at once the subject has left the board.
    const bool present = SubjectPresent();
    if (current.line >= 0 && current.during != TutorialStep::FollowTip && present) {
        Say(lesson, current.line, current.hold);
    }
    switch (current.pointer) {
        case TutorialStep::PointerKept:
            break;
        case TutorialStep::PointerOnTip:
            PointAtTip();
            break;
        case TutorialStep::PointerOnSubject:
            if (present) {
                ShowPointer(subjects[lesson]);
            }
            break;
        case TutorialStep::PointerHidden:
            HidePointer();
            break;
    }
    switch (current.camera) {
        case TutorialStep::ViewKept:
            break;
        case TutorialStep::ViewSwitched:
            SwitchView();
            break;
        case TutorialStep::ViewSwitchedBack:
            SwitchViewBack();
            break;
    }
    if (current.last) {
        // The last step clears the flag through EndLesson; others move on with the step timer
        // reset.
        EndLesson();
    } else {
        NextStep();
    }
}

bool Tutorial::SubjectPresent() const {
    // Checks again the cell picked when the lesson was chosen, so a cleared or changed cell cuts a
    // cell lesson's talk short and stops its pointer.
    return HasSubject(lesson, subjects[lesson]);
}

void Tutorial::PointAtTip() {
    // The last tip pair: the pointer shows its first cell, then its second.
    const std::vector<Cell*>& tips = board.GetTips();
    tipSecond = nullptr;
    // With fewer than two tips nothing is pointed at and tipSecond stays null, so FollowTip never
    // moves the pointer.
    if (tips.size() >= 2) {
        ShowPointer(tips[tips.size() - 2]);
        tipSecond = tips[tips.size() - 1];
    }
}

float Tutorial::TurnAngle() const {
    // One radian per second once the first 2 s of the step are past.
    return std::max(stepTime - kTurnDelay, 0.0f);
}

void Tutorial::Turn(float sign) {
    float angle = TurnAngle();
    if (angle > kTwoPi) {
        // After a full turn the angle falls back to 0, leaving the camera as it started on the
        // frame TurnDone ends the step.
        angle = 0.0f;
    }
    if (cameraControl) {
        cameraControl->SetTutorialTurn(sign * angle);
    }
}

void Tutorial::SwitchView() {
    if (cameraControl) {
        // switchedMode keeps the mode that was set: 1 when the view was TopView, else 0.
        switchedMode = cameraControl->GetMode() == CameraControl::TopView ? 1 : 0;
        cameraControl->SetMode(switchedMode);
    }
}

void Tutorial::SwitchViewBack() {
    if (cameraControl && switchedMode >= 0) {
        cameraControl->SetMode(switchedMode == 0 ? 1 : 0);
    }
    // Reset after each call, so a second switch back does nothing.
    switchedMode = -1;
}

}  // namespace Dewdrop
