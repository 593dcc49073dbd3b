#include "game/Tutorial.h"

#include <algorithm>
#include <numbers>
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

namespace Dewdrop {

namespace {

// Per lesson in priority order: its profile byte and the stem of its lines.
constexpr int kProfileBytes[Tutorial::kLessonCount] = {1, 8, 2, 3, 4, 5, 6, 7};
constexpr const char* kLineStems[Tutorial::kLessonCount] = {
    "CHARACTER_TUTORIAL_MAKE_SWAP_",    "CHARACTER_TUTORIAL_CAMERA_",
    "CHARACTER_TUTORIAL_DOUBLE_MANNA_", "CHARACTER_TUTORIAL_CLOSED_CELL_",
    "CHARACTER_TUTORIAL_WEB_ITEM_",     "CHARACTER_TUTORIAL_BONUS0_",
    "CHARACTER_TUTORIAL_BONUS1_",       "CHARACTER_TUTORIAL_BONUS2_",
};

constexpr float kFirstLineDelay = 7.0f;
constexpr float kBonusLineDelay = 3.0f;
constexpr float kPause = 0.75f;
constexpr float kHiddenAlpha = 0.0001f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

}  // namespace

Tutorial::Tutorial(Character* character, CameraControl* cameraControl, const Board& board,
                   const LevelRecord& level, Profile* profile, VarnelEngine::ModelManager* models)
    : character(character),
      cameraControl(cameraControl),
      board(board),
      levelIndex(static_cast<int>(level.level)),
      profile(profile),
      models(models) {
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
    return kind >= 0 && kind < kLessonCount ? kProfileBytes[kind] : 0;
}

bool Tutorial::HasSubject(int kind, const Cell* cell) const {
    switch (kind) {
        case Swap:
            return true;
        case Camera:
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
            return bonus && bonus->GetKind() == static_cast<BonusKind>(kind - Bonus0);
        }
        default:
            return false;
    }
}

void Tutorial::Choose() {
    subjects.fill(nullptr);
    for (const auto& cell : board.GetCells()) {
        for (int kind = DoubleMana; kind < kLessonCount; ++kind) {
            if (HasSubject(kind, cell.get())) {
                subjects[kind] = cell.get();
            }
        }
    }
    for (int kind = 0; kind < kLessonCount; ++kind) {
        const bool pending = profile && profile->lessonPending[kProfileBytes[kind] - 1];
        const bool subject =
            kind == Swap || kind == Camera ? HasSubject(kind, nullptr) : subjects[kind] != nullptr;
        if (pending && subject) {
            lesson = kind;
            step = 0;
            stepTime = 0.0f;
            pointerMoved = false;
            if (character) {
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
        profile->lessonPending[kProfileBytes[lesson] - 1] = false;
        profile->Save();
    }
    StopLesson();
}

void Tutorial::StopLesson() {
    HidePointer();
    if (cameraControl) {
        cameraControl->SetTutorialTurn(0.0f);
        if (switchedMode >= 0) {
            cameraControl->SetMode(switchedMode == 0 ? 1 : 0);
        }
    }
    switchedMode = -1;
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
    Say((kLineStems[kind] + std::to_string(index)).c_str(), hold);
}

bool Tutorial::Speaking() const {
    return character && !character->FinishedSpeaking();
}

void Tutorial::ShowPointer(const Cell* cell) {
    pointerCell = cell;
    pointerVisible = cell != nullptr;
    pointerAlpha = 0.0f;
}

void Tutorial::HidePointer() {
    pointerVisible = false;
    pointerCell = nullptr;
    pointerAlpha = 0.0f;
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
    const bool over =
        board.GetManaCollected() == board.GetManaNeeded() || board.GetEnergyLeft() == 0;
    if (over) {
        if (lesson != None) {
            StopLesson();  // the lesson starts over in a later level
        }
    } else if (lesson == None) {
        Choose();
    }
    switch (lesson) {
        case None:
            break;
        case Swap:
            UpdateSwap(dt);
            break;
        case Camera:
            UpdateCamera();
            break;
        default:
            UpdateSubject();
            break;
    }
    PlacePointer();
}

void Tutorial::UpdateSwap(float) {
    const bool destroyed = board.GetDestroyedThisStep() > 0;
    if (destroyed && step < 6) {
        HidePointer();
        step = 6;
        stepTime = 0.0f;
    }
    const std::vector<Cell*>& tips = board.GetTips();
    switch (step) {
        case 0:
            if (stepTime >= kFirstLineDelay) {
                Say(Swap, 0, 9.0f);
                NextStep();
            }
            break;
        case 1:
        case 3:
        case 9:
        case 11:
            if (!Speaking()) {
                NextStep();
            }
            break;
        case 2:
            if (stepTime >= kPause) {
                Say(Swap, 1, 9.0f);
                NextStep();
            }
            break;
        case 4:
            if (stepTime >= kPause) {
                Say(Swap, 2, 30.0f);
                tipSecond = nullptr;
                if (tips.size() >= 2) {
                    ShowPointer(tips[tips.size() - 2]);
                    tipSecond = tips[tips.size() - 1];
                }
                NextStep();
            }
            break;
        case 5:
            pointerAlpha = std::min(stepTime, 1.0f);
            if (!pointerVisible) {
                NextStep();
            } else if (!pointerMoved && board.GetSelectedCell() == pointerCell && tipSecond) {
                pointerMoved = true;
                pointerCell = tipSecond;
                Say(Swap, 3, 30.0f);
            }
            break;
        case 6:
            if (destroyed) {
                Say(Swap, 4, 9.0f);
                NextStep();
            }
            break;
        case 7:
            pointerAlpha = std::max(1.0f - stepTime, 0.0f);
            if (!Speaking()) {
                NextStep();
            }
            break;
        case 8:
            if (stepTime >= kPause) {
                HidePointer();
                Say(Swap, 5, 9.0f);
                NextStep();
            }
            break;
        case 10:
            if (stepTime >= kPause) {
                Say(Swap, 6, 9.0f);
                NextStep();
            }
            break;
        case 12:
            if (stepTime >= kPause) {
                Say(Swap, 7, 4.0f);
                NextStep();
            }
            break;
        default:
            if (!Speaking()) {
                EndLesson();
            }
            break;
    }
}

void Tutorial::Turn(float sign) {
    float angle = std::max(stepTime - 2.0f, 0.0f);
    const bool done = angle > kTwoPi;
    if (done) {
        angle = 0.0f;
    }
    if (cameraControl) {
        cameraControl->SetTutorialTurn(sign * angle);
    }
    if (done) {
        NextStep();
    }
}

void Tutorial::UpdateCamera() {
    switch (step) {
        case 0:
            if (stepTime >= kFirstLineDelay) {
                Say(Camera, 0, 10.0f);
                NextStep();
            }
            break;
        case 1:
            Turn(1.0f);
            break;
        case 2:
        case 5:
            if (!Speaking()) {
                NextStep();
            }
            break;
        case 3:
            if (stepTime >= kPause) {
                Say(Camera, 1, 10.0f);
                NextStep();
            }
            break;
        case 4:
            Turn(-1.0f);
            break;
        case 6:
            if (stepTime >= kPause) {
                Say(Camera, 2, 10.0f);
                NextStep();
            }
            break;
        case 7:
            if (stepTime >= 2.0f) {
                NextStep();
            }
            break;
        case 8:
            if (cameraControl) {
                switchedMode = cameraControl->GetMode() == CameraControl::TopView ? 1 : 0;
                cameraControl->SetMode(switchedMode);
            }
            NextStep();
            break;
        case 9:
            if (stepTime >= 4.0f) {
                if (cameraControl && switchedMode >= 0) {
                    cameraControl->SetMode(switchedMode == 0 ? 1 : 0);
                }
                switchedMode = -1;
                NextStep();
            }
            break;
        default:
            if (!Speaking()) {
                EndLesson();
            }
            break;
    }
}

void Tutorial::UpdateSubject() {
    const Cell* subject = subjects[lesson];
    const bool present = HasSubject(lesson, subject);
    switch (step) {
        case 0: {
            const bool bonus = lesson >= Bonus0;
            if (stepTime >= (bonus ? kBonusLineDelay : kFirstLineDelay)) {
                if (present) {
                    Say(lesson, 0, 12.0f);
                    ShowPointer(subject);
                }
                NextStep();
            }
            break;
        }
        case 1:
            pointerAlpha = std::min(stepTime, 1.0f);
            if (!Speaking() || !present) {
                NextStep();
            }
            break;
        case 2:
            pointerAlpha = std::max(1.0f - stepTime, 0.0f);
            if (pointerAlpha < kHiddenAlpha) {
                HidePointer();
                NextStep();
            }
            break;
        default:
            EndLesson();
            break;
    }
}

}  // namespace Dewdrop
