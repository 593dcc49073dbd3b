/*
 * Holds the fixed lists of text tables, sounds, music tracks and GUI control sounds that the game
 * loads at start-up. Each function builds its list in a function-local static on the first call
 * and returns a const reference to it from then on, so every caller reads the same vector for the
 * rest of the program's life. Sounds assembles its list in stages inside a lambda: menu entries
 * with literal ids, then nine praise clips numbered in a loop, then board sounds whose ids come
 * from the constants in game/BoardSound.h.
 */
#include "game/GameContentLists.h"

#include "game/BoardSound.h"

namespace Dewdrop {

const std::vector<std::string>& GameContentLists::TextFiles() {
    // Built on the first call; since C++11 a function-local static is initialised exactly once,
    // even if several threads make that first call at the same time.
    static const std::vector<std::string> list = {"common",
                                                  "character",
                                                  "continue_game_logic",
                                                  "delete_profile",
                                                  "exit",
                                                  "game_complete",
                                                  "game_logic",
                                                  "game_logic_exit",
                                                  "game_logic_menu",
                                                  "game_logic_pause",
                                                  "game_over",
                                                  "help",
                                                  "high_scores",
                                                  "introduction",
                                                  "level_complete",
                                                  "loading",
                                                  "main_menu",
                                                  "new_profile",
                                                  "options",
                                                  "profile_name_conflict",
                                                  "profiles",
                                                  "relax",
                                                  "rename_profile",
                                                  "stage_complete",
                                                  "start_game",
                                                  "statistics",
                                                  "welcome"};
    return list;
}

const std::vector<GameContentLists::Sound>& GameContentLists::Sounds() {
    // An immediately invoked lambda lets loops and inserts build the list while it remains a const
    // static.
    static const std::vector<Sound> list = [] {
        // The ids here are literals written out of order (4 and 5 first, then 0 to 3), so a
        // sound's position in the list is not its id; readers must use the id field.
        std::vector<Sound> l = {
            {4, "menu", "window_appear", 1, false}, {5, "menu", "window_disappear", 1, false},
            {0, "menu", "volume_slider", 1, true},  {1, "menu", "charge_score", 1, true},
            {2, "menu", "charge_mana", 1, true},    {3, "menu", "upgrade", 1, false},
        };
        // Nine file names are used as spelled here; the loop gives them ids 6 to 14, so n = 0 gets
        // id 6 and n = 8 gets id 14.
        static const char* praise[9] = {
            "character_paise_0", "character_paise_1", "character_paise_2",
            "character_paise_3", "character_paise_4", "character_paise_5",
            "character_paise_6", "character_paise_7", "character_paise_8"};
        for (int n = 0; n <= 8; ++n) {
            l.push_back({6 + n, "game", praise[n], 1, false});
        }
        // These ids are constants from game/BoardSound.h rather than literals, so they take
        // whatever values that header assigns; each entry still carries its own fourth field, from
        // 4 for combination_0 down to 1.
        const Sound game[] = {
            {BadSwapSound, "game", "bad_swap", 2, false},
            {BonusColorDestructionSound, "game", "bonus_color_destruction", 1, false},
            {BonusCombinationDestructionSound, "game", "bonus_combination_destruction", 2, false},
            {BonusItemDestructionSound, "game", "bonus_item_destruction", 2, false},
            {Combination0Sound, "game", "combination_0", 4, false},
            {Combination1Sound, "game", "combination_1", 3, false},
            {Combination2Sound, "game", "combination_2", 2, false},
            {Combination3Sound, "game", "combination_3", 1, false},
            {Combination4Sound, "game", "combination_4", 1, false},
            {DeselectSound, "game", "deselect", 1, false},
            {LevelBeginSound, "game", "level_begin", 1, false},
            {LevelEndSound, "game", "level_end", 1, false},
            {LevelFailedSound, "game", "level_failed", 1, false},
            {SelectSound, "game", "select", 2, false},
            {SwapSound, "game", "swap", 2, false},
        };
        // Appended after the praise clips, so the list ends with 6 + 9 + 15 = 30 entries.
        l.insert(l.end(), std::begin(game), std::end(game));
        return l;
    }();
    return list;
}

const std::vector<GameContentLists::Track>& GameContentLists::Tracks() {
    // Track ids 0 to 2 happen to match their positions here.
    static const std::vector<Track> list = {{0, "menu"}, {1, "game0"}, {2, "game1"}};
    return list;
}

const std::vector<const char*>& GameContentLists::GuiSounds() {
    static const std::vector<const char*> list = {"button_select_0", "button_select_1",
                                                  "button_click", "edit_box_print"};
    return list;
}

}  // namespace Dewdrop
