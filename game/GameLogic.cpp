/*
 * Runs one level in play. The constructor registers the score table, then builds the bonus
 * manager, the item manager and the board, because each later one is handed references to the
 * earlier ones. Each Update reads the input, picks a cell through the camera, steps the board,
 * offers an idle tip, steps the managers and the tutorial, and finally sets Complete or Failed.
 * Relay forwards the board's events to the sound bank and the companions. SetCamera must be called
 * before anything can be hovered, and SetCursor before the parameterless Update picks with the
 * real cursor.
 */
#include "game/GameLogic.h"

#include <algorithm>
#include <utility>

#include "engine/config/Controls.h"
#include "engine/kernel/Random.h"
#include "engine/kernel/Timer.h"
#include "engine/kernel/TimerManager.h"
#include "framework/SoundBank.h"
#include "game/BoardSound.h"
#include "game/PickingCamera.h"
#include "game/Tutorial.h"

namespace Dewdrop {

namespace {

// The board's sounds by the names it plays them with.
const std::pair<const char*, BoardSound> kBoardSounds[] = {
    {"bad_swap", BadSwapSound},
    {"bonus_color_destruction", BonusColorDestructionSound},
    {"bonus_combination_destruction", BonusCombinationDestructionSound},
    {"bonus_item_destruction", BonusItemDestructionSound},
    {"combination_0", Combination0Sound},
    {"combination_1", Combination1Sound},
    {"combination_2", Combination2Sound},
    {"combination_3", Combination3Sound},
    {"combination_4", Combination4Sound},
    {"deselect", DeselectSound},
    {"level_begin", LevelBeginSound},
    {"level_end", LevelEndSound},
    {"level_failed", LevelFailedSound},
    {"select", SelectSound},
    {"swap", SwapSound},
};

// Points per scoring event of the board.
constexpr std::pair<Board::ScoreEvent, int> kScoreTable[] = {
    {Board::ButterflyDestroyed, 10},
    {Board::LayerCleaned, 100},
    {Board::CellOpened, 200},
    {Board::WebRemoved, 150},
    {Board::ItemDestructionFired, 250},
    {Board::CombinationDestructionFired, 500},
    {Board::ColorDestructionFired, 1000},
};

}  // namespace

// This is an exact, case-sensitive linear search over kBoardSounds, so an unknown name gives -1.
int GameLogic::SoundId(const std::string& name) {
    for (const auto& [soundName, id] : kBoardSounds) {
        if (name == soundName)
            return id;
    }
    return -1;
}

PlayerInput GameLogic::ReadInput(const VarnelEngine::Controls& controls, float cursorX,
                                 float cursorY) {
    PlayerInput input;
    input.cursorX = cursorX;
    input.cursorY = cursorY;
    input.mouseHeld = controls.IsKeyDown("MOUSE1");
    input.mousePressed = controls.WasKeyPressed("MOUSE1");
    return input;
}

void GameLogic::Relay::PlaySound(const std::string& name) {
    // An unknown name is not played on the bank, but the companions still hear it.
    int id = SoundId(name);
    if (soundBank && id >= 0)
        soundBank->Play(id);
    if (companions)
        companions->PlaySound(name);
}

void GameLogic::Relay::ShowScore(const Cell& cell, int points) {
    if (companions)
        companions->ShowScore(cell, points);
}

void GameLogic::Relay::LevelCompleted(int layersCleaned) {
    if (companions)
        companions->LevelCompleted(layersCleaned);
}

void GameLogic::Relay::LevelFailed() {
    if (companions)
        companions->LevelFailed();
}

void GameLogic::Relay::Praise(int praiseLevel) {
    if (companions)
        companions->Praise(praiseLevel);
}

GameLogic::GameLogic(const BoardLayout& layout, const LevelRecord& level, bool relaxMode,
                     GameFramework::SoundBank* soundBank, BoardEvents* companions,
                     VarnelEngine::MessageManager* log, const CellBox& cellBox,
                     float butterflyHalfHeight, VarnelEngine::TimerManager* timerManager,
                     VarnelEngine::Controls* controls, const GameFramework::StageRecordBase* stage,
                     int carriedValue)
    : GameLogicBase(log, timerManager, soundBank, stage, &level, carriedValue),
      level(level),
      relaxMode(relaxMode),
      controls(controls),
      relay(soundBank, companions) {
    // The base keeps the record; the caller's may not outlive the level.
    GameLogicBase::level = &this->level;
    // Every scoring event gets its points before the board exists, so the board's first step
    // already scores.
    for (const auto& [event, points] : kScoreTable)
        scoreKeeper.RegisterEvent(event, points);
    bonusManager = std::make_unique<BonusManager>();
    // The item manager gets 1.1 times the butterfly half height; with the default of 5.0 that is
    // 5.5.
    itemManager = std::make_unique<ItemManager>(*bonusManager, 1.1f * butterflyHalfHeight);
    board =
        std::make_unique<Board>(layout, level.colorCount, scoreKeeper, *bonusManager, *itemManager,
                                &relay, relaxMode, level.energyFactor, log, cellBox);
    // levelTimer comes from the base, which may have no timer manager to create one with.
    if (levelTimer) {
        levelTimer->SetPaused(false);
    }
    idleTime = 0.0f;
}

GameLogic::~GameLogic() {
    // Reverse order of creation: the tutorial and the board first, the pool last.
    tutorial.reset();
    // The board goes before the managers it holds references to.
    board.reset();
    itemManager.reset();
    bonusManager.reset();
}

void GameLogic::SetTutorial(std::unique_ptr<Tutorial> value) {
    tutorial = std::move(value);
}

void GameLogic::SetGuiSize(float width, float height) {
    guiWidth = width;
    guiHeight = height;
}

Cell* GameLogic::Pick(const PlayerInput& input) const {
    if (!camera || guiWidth <= 0.0f || guiHeight <= 0.0f)
        return nullptr;
    // This scales the GUI cursor to the camera window. For example, cursorX 400 with guiWidth 800
    // and a window 1600 wide gives wx 800.
    float wx = input.cursorX / guiWidth * camera->GetWindowWidth();
    float wy = input.cursorY / guiHeight * camera->GetWindowHeight();
    // The two unprojected points at depths -1 and 1 form the view segment the board picks along.
    return board->PickCell(camera->Unproject(wx, wy, -1.0f), camera->Unproject(wx, wy, 1.0f));
}

bool GameLogic::GetCellScreenPoint(const Cell& cell, float& guiX, float& guiY) const {
    // When this returns false, guiX and guiY are left untouched.
    if (!camera || camera->GetWindowWidth() <= 0.0f || camera->GetWindowHeight() <= 0.0f) {
        return false;
    }
    VarnelEngine::Vector3 window = camera->Project(cell.GetCentre());
    // This is the inverse of Pick's scaling: window x 800 in a 1600-wide window with guiWidth 800
    // gives guiX 400.
    guiX = window.x * guiWidth / camera->GetWindowWidth();
    guiY = window.y * guiHeight / camera->GetWindowHeight();
    return true;
}

float GameLogic::GetManaFraction() const {
    if (board->GetManaNeeded() <= 0)
        return 1.0f;
    // For example, 10 collected of 40 needed gives 0.25.
    return static_cast<float>(board->GetManaCollected()) / board->GetManaNeeded();
}

float GameLogic::GetEnergyFraction() const {
    if (board->GetEnergyMax() <= 0)
        return 0.0f;
    return static_cast<float>(board->GetEnergyLeft()) / board->GetEnergyMax();
}

int GameLogic::EnergyBonusAt(int scorePotential, float t, float r) {
    if (t < 0.5f)
        return 0;
    // The share grows by 0.35 per second after 0.5 s and is capped at r. For example, t = 1.5 and
    // r = 0.5 give min(0.35, 0.5) = 0.35, so a potential of 1000 yields 350.
    float share = std::min(0.35f * (t - 0.5f), r);
    return static_cast<int>(static_cast<float>(scorePotential) * share);
}

void GameLogic::Update() {
    // Without a timer manager dt is 0, so idle time and effects do not advance. Without controls
    // the input stays default, with the cursor at 0,0 and no button.
    const float dt = timerManager ? timerManager->GetFrameTime() : 0.0f;
    PlayerInput input;
    if (controls) {
        input = ReadInput(*controls, cursorX, cursorY);
    }
    Update(dt, input);
}

void GameLogic::Update(float dt, const PlayerInput& input) {
    // Paused, Complete and Failed all freeze the board, the managers and the tutorial.
    if (state != Playing)
        return;

    BoardInput boardInput;
    boardInput.picked = Pick(input);
    boardInput.mouseHeld = input.mouseHeld;
    boardInput.mousePressed = input.mousePressed;
    board->Update(boardInput, dt);

    // Any destruction in this step restarts the idle count.
    if (board->GetDestroyedThisStep() != 0) {
        idleTime = 0.0f;
    } else {
        idleTime += dt;
        // Tips are stored as pairs of entries, so 6 entries give 3 pairs. An odd last entry is
        // ignored by the division.
        int pairs = static_cast<int>(board->GetTips().size() / 2);
        if (idleTime > kIdleTipSeconds && pairs > 0) {
            // The count restarts after each tip, so the next tip waits another kIdleTipSeconds.
            idleTime = 0.0f;
            board->ShowTip(VarnelEngine::RandomBelow(pairs));
        }
    }

    itemManager->Update(dt);
    bonusManager->Update(dt);
    if (tutorial)
        tutorial->Update(dt);

    // Once set, this flag is not cleared anywhere in this class.
    if (board->IsLevelComplete())
        closingMoveStarted = true;
    // The end state waits until every item effect has finished. Complete is checked first, so it
    // wins if the board reports both complete and failed.
    if (!itemManager->AnyActive()) {
        if (board->IsLevelComplete()) {
            SetState(Complete);
        } else if (board->IsLevelFailed()) {
            SetState(Failed);
        }
    }
}

}  // namespace Dewdrop
