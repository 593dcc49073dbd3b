#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/render/AnimationControl.h"

namespace VarnelEngine {
class Engine;
class GUIWindow;
class Model;
}  // namespace VarnelEngine
namespace GameFramework {
class SoundBank;
}
namespace GameTools {
class GUITextPrinter;
}

namespace Dewdrop {

class GameData;

// The guide at the side of the screen: body and face clips, a speech bubble of one to four
// typed lines, praise after good steps, the level end and the stage reward. Created once by
// the game and shared by the level screen and the menus.
class Character {
public:
    enum State : int {
        StateIdle = 0,
        StateLevelEnd = 2,
        StateLevelBegin = 5,
        StateStageFinished = 11
    };
    static constexpr int kMaxLines = 4;
    static constexpr unsigned kBodyFrames = 253;
    static constexpr unsigned kFaceFrames = 256;
    static constexpr float kClipSpeed = 24.0f;
    static constexpr float kEnterSpeed = 18.0f;
    static constexpr float kPrintSpeed = 40.0f;
    static constexpr int kPrintFont = 2;
    // Text strips inside a bubble's box: the tail (left) and the rim stay clear.
    static constexpr float kBubbleMarginLeft = 30.0f;
    static constexpr float kBubbleMarginRight = 14.0f;
    static constexpr float kBubbleMarginBottom = 9.0f;
    static constexpr float kBubbleMarginTop = 9.0f;
    // Sound bank id of "character_paise_0"; the other eight follow.
    static constexpr int kFirstPraiseSound = 6;

    // engine may be null (rules only: lines count as printed at once); gameData may be null
    // or not loaded yet, the windows are built once it is.
    Character(VarnelEngine::Engine* engine, GameFramework::SoundBank* soundBank,
              const GameData* gameData);
    virtual ~Character();

    Character(const Character&) = delete;
    Character& operator=(const Character&) = delete;

    // Where the character stands: under the menu windows (states 2 and 11) or under the
    // level screen (other states). Either may be null (a top-level window).
    void SetParents(VarnelEngine::GUIWindow* menuRoot, VarnelEngine::GUIWindow* levelRoot);

    void SetState(int s);
    // The stage reward is shown for stage index stageIndex.
    void StageFinished(int stageIndex);
    void Say(const std::string& key, float hold);
    // The level was completed.
    void LevelEnd();
    // Ends the current line early; the character leaves.
    void Dismiss();
    // Hides the window at once.
    void Hide();
    bool FinishedSpeaking() const { return !bubbleVisible; }

    // Praise level 0..3 chosen by the board; ignored while praise is not allowed.
    void SetPraise(int level);
    void SetPraiseAllowed(bool value) { praiseAllowed = value; }
    bool IsPraiseAllowed() const { return praiseAllowed; }
    bool IsPraisePending() const { return praisePending; }
    int GetPraiseCount() const { return praiseCount; }

    // Every frame while the character is shown: the timer manager's frame time, or dt.
    void Update();
    void Update(float dt);

    int GetState() const { return state; }
    int GetBodyClip() const { return bodyClip; }
    int GetFaceClip() const { return faceClip; }
    bool IsFacePlaying() const { return face.playing; }
    // The atlas clip and frame on screen. Besides the clips above, the look fills the
    // time between them: stepping while entering, cheering through the gesture, the mouth
    // moving while a line is typed (6), surprise when sent away in a level (7), pointing
    // (9), waving while leaving (10) and the resting face breathing and blinking (12).
    int GetShownClip() const { return shownClip; }
    unsigned GetShownFrame() const { return shownFrame; }
    // The tutorial's pointer is on the board: the character points at it.
    void SetPointing(bool value) { pointing = value; }
    bool IsPointing() const { return pointing; }
    bool IsShown() const { return shown; }
    bool IsLeaving() const { return leaving; }
    // The current line: its key, number of lines, bubble alpha.
    const std::string& GetLineKey() const { return lineKey; }
    int GetLineCount() const { return lineCount; }
    float GetLineAlpha() const { return lineAlpha; }
    bool IsLinePrinted() const { return printed; }
    const std::u16string& GetLineText(int i) const { return lineTexts[i]; }
    VarnelEngine::GUIWindow* GetWindow() const { return window; }
    VarnelEngine::GUIWindow* GetBubbleWindow(int lines) const { return bubbles[lines - 1]; }
    VarnelEngine::GUIWindow* GetLineWindow(int i) const { return lineWindows[i]; }

protected:
    virtual void PlaySound(int soundId);

private:
    // A timer that fires once, delay seconds after it was armed.
    struct Delay {
        bool armed = false;
        float left = 0.0f;
        void Arm(float seconds) {
            armed = true;
            left = seconds;
        }
        bool Tick(float dt);
    };

    bool BuildWindows();
    void PlaceWindow();
    void PlayBody(int clip, float speed, bool loop);
    void PlayFace(int clip, float speed);
    void StartLeaving();
    void UpdateClips(float dt);
    void UpdateLine(float dt);
    void UpdateLook(float dt);
    void ShowFrames();
    std::u16string Text(const std::string& key) const;
    bool ClickedThisFrame() const;

    VarnelEngine::Engine* engine;
    GameFramework::SoundBank* soundBank;
    const GameData* gameData;
    VarnelEngine::GUIWindow* menuRoot = nullptr;
    VarnelEngine::GUIWindow* levelRoot = nullptr;

    int state = StateIdle;
    bool praiseAllowed = true;
    bool praisePending = false;
    int praiseLevel = 0;
    int praiseCount = 0;
    bool upgradeSoundPending = false;
    int upgradeStage = 0;

    VarnelEngine::AnimationControl body;
    VarnelEngine::AnimationControl face;
    int bodyClip = -1;
    int faceClip = -1;
    bool shown = false;
    bool leaving = false;
    bool leaveWaitsForFace = false;
    Delay openingLine;
    Delay leave;
    Delay gesture;
    Delay returnGesture;
    Delay restFace;
    bool pointing = false;
    int shownClip = -1;
    bool shownLook = false;
    unsigned shownFrame = 0;
    float lookTime = 0.0f;

    std::string lineKey;
    int lineCount = 0;
    std::array<std::u16string, kMaxLines> lineTexts;
    int linesStarted = 0;
    bool bubbleVisible = false;
    bool printed = false;
    float lineHold = 0.0f;
    float lineTime = 0.0f;
    float sincePrinted = 0.0f;
    float lineAlpha = 0.0f;

    VarnelEngine::GUIWindow* window = nullptr;
    std::array<VarnelEngine::GUIWindow*, kMaxLines> bubbles{};
    std::array<VarnelEngine::GUIWindow*, kMaxLines> lineWindows{};
    std::array<std::unique_ptr<GameTools::GUITextPrinter>, kMaxLines> printers;
};

}  // namespace Dewdrop
