/*
 * Builds this game's Game object from the title, publisher and loader options.
 */
#include "game/GameLoader.h"

#include "game/Game.h"

namespace Dewdrop {

void GameLoader::CreateGame() {
    game = new Game("Legend of Dewdrop Hollow", "Brightmoss Games", options);
}

}  // namespace Dewdrop
