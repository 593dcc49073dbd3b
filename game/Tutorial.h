#pragma once

#include <array>

namespace VarnelEngine {
class Model;
class ModelManager;
}  // namespace VarnelEngine

namespace Dewdrop {

class Board;
class CameraControl;
class Cell;
class Character;
class Profile;
struct LevelRecord;
struct TutorialStep;

// The lessons of one level: which one to give, its steps and lines, the pointer on the cell it
// is about. A lesson once finished is cleared in the profile and never given again.
class Tutorial {
public:
    enum Lesson : int {
        None = -1,
        Swap = 0,
        Camera = 1,
        DoubleMana = 2,
        ClosedCell = 3,
        Web = 4,
        Bonus0 = 5,
        Bonus1 = 6,
        Bonus2 = 7,
    };
    static constexpr int kLessonCount = 8;
    static constexpr const char* kPointerModel = "game_objects\\cell\\cell_tip.mlf";

    // character, cameraControl, profile and models may be null (no lines, no turning, no
    // saved progress, no pointer model).
    Tutorial(Character* character, CameraControl* cameraControl, const Board& board,
             const LevelRecord& level, Profile* profile, VarnelEngine::ModelManager* models);
    virtual ~Tutorial();

    Tutorial(const Tutorial&) = delete;
    Tutorial& operator=(const Tutorial&) = delete;

    // Every frame after the board's update.
    void Update(float dt);
    // The level screen's camera control, for the camera lesson (may be null: no turning).
    void SetCameraControl(CameraControl* value) { cameraControl = value; }

    // The profile's lesson byte (1..8) of a lesson.
    static int ProfileByte(int lesson);

    int GetLesson() const { return lesson; }
    int GetStep() const { return step; }
    float GetStepTime() const { return stepTime; }
    bool IsPointerVisible() const { return pointerVisible; }
    const Cell* GetPointerCell() const { return pointerCell; }
    float GetPointerAlpha() const { return pointerAlpha; }
    VarnelEngine::Model* GetPointerModel() const { return pointerModel; }

private:
    void Choose();
    bool HasSubject(int kind, const Cell* cell) const;
    void NextStep();
    void EndLesson();
    void StopLesson();
    void Say(const char* key, float hold);
    void Say(int kind, int index, float hold);
    bool Speaking() const;
    void ShowPointer(const Cell* cell);
    void HidePointer();
    void PlacePointer();
    // The lesson's current step: its frame, and its end when it is over.
    void RunStep();
    void RunDuring(const TutorialStep& current);
    bool IsOver(const TutorialStep& current) const;
    void Finish(const TutorialStep& current);
    bool SubjectPresent() const;
    void PointAtTip();
    float TurnAngle() const;
    void Turn(float sign);
    void SwitchView();
    void SwitchViewBack();

    Character* character;
    CameraControl* cameraControl;
    const Board& board;
    int levelIndex;
    Profile* profile;
    VarnelEngine::ModelManager* models;
    VarnelEngine::Model* pointerModel = nullptr;

    int lesson = None;
    int step = 0;
    float stepTime = 0.0f;
    std::array<const Cell*, kLessonCount> subjects{};
    const Cell* pointerCell = nullptr;
    const Cell* tipSecond = nullptr;
    bool pointerMoved = false;
    bool pointerVisible = false;
    float pointerAlpha = 0.0f;
    int switchedMode = -1;
};

}  // namespace Dewdrop
