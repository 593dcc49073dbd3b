#pragma once

namespace Dewdrop {

// The board's sounds in the sound bank: ids 15 to 29, after the menu and praise sounds.
enum BoardSound : int {
    BadSwapSound = 15,
    BonusColorDestructionSound,
    BonusCombinationDestructionSound,
    BonusItemDestructionSound,
    Combination0Sound,
    Combination1Sound,
    Combination2Sound,
    Combination3Sound,
    Combination4Sound,
    DeselectSound,
    LevelBeginSound,
    LevelEndSound,
    LevelFailedSound,
    SelectSound,
    SwapSound,
};

}  // namespace Dewdrop
