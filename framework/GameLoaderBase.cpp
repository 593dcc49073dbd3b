#include "framework/GameLoaderBase.h"

#include <SDL.h>

#include <exception>

#include "engine/kernel/Engine.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageBox.h"
#include "engine/kernel/Window.h"
#include "framework/GameBase.h"

namespace GameFramework {

GameLoaderBase::GameLoaderBase(std::string commandLine, LaunchOptions options)
    : commandLine(std::move(commandLine)), options(std::move(options)) {}

GameLoaderBase::~GameLoaderBase() {
    DestroyGame();
}

void GameLoaderBase::Run() {
    try {
        CreateGame();
        MessageLoop();
        DestroyGame();
        exitStatus = 0;
    } catch (const VarnelEngine::FatalError& error) {
        DestroyGame();
        exitStatus = 1;
        VarnelEngine::ShowErrorBox("Fatal Error", error.text, options.ShowMessageBoxes());
    } catch (...) {
        DestroyGame();
        exitStatus = 1;
        VarnelEngine::ShowErrorBox("Fatal Error", "Unhandled exception!",
                                   options.ShowMessageBoxes());
    }
}

void GameLoaderBase::DestroyGame() {
    GameBase* doomed = game;
    game = nullptr;
    delete doomed;
}

void GameLoaderBase::MessageLoop() {
    if (!game) {
        return;
    }
    VarnelEngine::Window* window = game->GetEngine()->window;
    for (;;) {
        // One window message per pass; a frame whenever the queue is empty.
        if (!window->ProcessOneEvent()) {
            game->Frame();
        }
        if (game->GetEngine()->IsQuitting()) {
            break;
        }
    }
}

}  // namespace GameFramework
