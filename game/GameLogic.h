#pragma once

#include <memory>

#include "framework/GameLogicBase.h"
#include "framework/ScoreKeeper.h"
#include "game/Board.h"
#include "game/BoardEvents.h"
#include "game/BonusManager.h"
#include "game/ItemManager.h"
#include "game/LevelRecord.h"

namespace VarnelEngine {
class Controls;
class TimerManager;
}  // namespace VarnelEngine
namespace GameFramework {
class SoundBank;
}

namespace Dewdrop {

class PickingCamera;
class Tutorial;

// The player's hand in one frame: the GUI cursor (virtual screen coordinates, origin bottom
// left) and "MOUSE1" held now / went down in this frame.
struct PlayerInput {
    float cursorX = 0.0f;
    float cursorY = 0.0f;
    bool mouseHeld = false;
    bool mousePressed = false;
};

// One level being played: the board and its companions, idle tips and the end of the level.
// The flow of screens sees it through the base: state, score keeper, level timer.
class GameLogic : public GameFramework::GameLogicBase {
public:
    enum State : int { Playing = 0, Paused = 1, Complete = 2, Failed = 3 };
    static constexpr float kIdleTipSeconds = 14.0f;

    // The board's sounds go to the sound bank (may be null: silent); floating scores and
    // the character's reactions go to companions (may be null), which also hears the sounds.
    GameLogic(const BoardLayout& layout, const LevelRecord& level, bool relaxMode,
              GameFramework::SoundBank* soundBank, BoardEvents* companions,
              VarnelEngine::MessageManager* log, const CellBox& cellBox = CellBox{},
              float butterflyHalfHeight = 5.0f, VarnelEngine::TimerManager* timerManager = nullptr,
              VarnelEngine::Controls* controls = nullptr,
              const GameFramework::StageRecordBase* stage = nullptr, int carriedValue = 3);
    ~GameLogic() override;

    GameLogic(const GameLogic&) = delete;
    GameLogic& operator=(const GameLogic&) = delete;

    // One frame in the running game: the timer manager's frame time and the player's hand
    // from the controls at the last cursor position given.
    void Update() override;
    virtual void Update(float dt, const PlayerInput& input);
    // The GUI cursor position the next Update() picks with.
    void SetCursor(float guiX, float guiY) {
        cursorX = guiX;
        cursorY = guiY;
    }
    // The player's hand from the controls ("MOUSE1") and the GUI cursor position.
    static PlayerInput ReadInput(const VarnelEngine::Controls& controls, float cursorX,
                                 float cursorY);
    // The sound bank id of a board sound name, or -1.
    static int SoundId(const std::string& name);

    // The camera that turns the cursor into a view ray; without one nothing is hovered.
    void SetCamera(const PickingCamera* value) { camera = value; }
    void SetGuiSize(float width, float height);
    // The cell's centre as a GUI point (for floating texts, the mana effect and bots).
    bool GetCellScreenPoint(const Cell& cell, float& guiX, float& guiY) const;

    Board& GetBoard() { return *board; }
    const Board& GetBoard() const { return *board; }
    const BonusManager& GetBonusManager() const { return *bonusManager; }
    const ItemManager& GetItemManager() const { return *itemManager; }
    const LevelRecord& GetLevel() const { return level; }
    // The lessons of this level, updated after the board every frame (may be none).
    void SetTutorial(std::unique_ptr<Tutorial> value);
    Tutorial* GetTutorial() const { return tutorial.get(); }
    bool IsRelaxMode() const { return relaxMode; }
    float GetIdleTime() const { return idleTime; }
    bool IsClosingMoveStarted() const { return closingMoveStarted; }
    // Bar fractions that never divide by zero: mana 1 and energy 0 for an empty need.
    float GetManaFraction() const;
    float GetEnergyFraction() const;
    // The energy bonus the level complete screen shows t seconds after it became fully
    // visible, for the energy fraction r it showed at 0.5 s.
    static int EnergyBonusAt(int scorePotential, float t, float r);

private:
    // Hands the board's events to the sound bank and the companions.
    class Relay : public BoardEvents {
    public:
        Relay(GameFramework::SoundBank* soundBank, BoardEvents* companions)
            : soundBank(soundBank), companions(companions) {}
        void PlaySound(const std::string& name) override;
        void ShowScore(const Cell& cell, int points) override;
        void LevelCompleted(int layersCleaned) override;
        void LevelFailed() override;
        void Praise(int level) override;

    private:
        GameFramework::SoundBank* soundBank;
        BoardEvents* companions;
    };

    Cell* Pick(const PlayerInput& input) const;

    LevelRecord level;
    bool relaxMode;
    VarnelEngine::Controls* controls;
    float cursorX = 0.0f;
    float cursorY = 0.0f;
    Relay relay;
    std::unique_ptr<BonusManager> bonusManager;
    std::unique_ptr<ItemManager> itemManager;
    std::unique_ptr<Board> board;
    std::unique_ptr<Tutorial> tutorial;
    const PickingCamera* camera = nullptr;
    float guiWidth = 800.0f;
    float guiHeight = 600.0f;
    float idleTime = 0.0f;
    bool closingMoveStarted = false;
};

}  // namespace Dewdrop
