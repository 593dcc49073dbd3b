/*
 * Runs the program from creating the game to tearing it down. Run creates the game through the
 * derived CreateGame, attaches optional input recording and replay, and loops until the engine
 * quits. On every path, normal or thrown, it destroys the game and sets the exit status. Failures
 * also show an error box. MessageLoop handles one window event per pass and lets the replayer
 * inject due input. It runs a frame only when neither had work.
 */
#include "framework/GameLoaderBase.h"

#include <exception>

#include "engine/kernel/Engine.h"
#include "engine/kernel/Error.h"
#include "engine/kernel/MessageBox.h"
#include "engine/kernel/Window.h"
#include "framework/GameBase.h"
#include "framework/InputRecorder.h"
#include "framework/InputReplayer.h"

namespace GameFramework {

GameLoaderBase::GameLoaderBase(std::string commandLine, LaunchOptions options)
    : commandLine(std::move(commandLine)), options(std::move(options)) {}

GameLoaderBase::~GameLoaderBase() {
    // Run has usually destroyed the game already. Since DestroyGame nulls the pointer first, this
    // second call deletes nothing.
    DestroyGame();
}

void GameLoaderBase::Run() {
    try {
        CreateGame();
        StartInputHooks();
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

void GameLoaderBase::StartInputHooks() {
    // Without a game or engine there is no window to hook, so the options are ignored.
    if (!game || !game->GetEngine()) {
        return;
    }
    VarnelEngine::Engine* engine = game->GetEngine();
    VarnelEngine::Controls* controls = engine->controls;
    if (options.recordFile) {
        // Input is stamped with the number of the frame about to run: after 10 frames it is 11.
        // The lambda captures this, and DestroyGame resets the recorder before deleting the game.
        recorder = std::make_unique<InputRecorder>(*options.recordFile, engine->window, controls,
                                                   engine->messageManager,
                                                   [this] { return game->GetFrameCount() + 1; });
    }
    if (options.replayFile) {
        replayer = InputReplayer::Load(*options.replayFile, engine->window, controls,
                                       engine->messageManager);
    }
}

void GameLoaderBase::DestroyGame() {
    // The hooks listen to the game's window.
    recorder.reset();
    replayer.reset();
    // The member is cleared before the delete, so it never points at a game being destroyed.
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
        if (window->ProcessOneEvent()) {
            continue;
        }
        // Replayed input due before this frame is queued first and drained like any.
        if (replayer && replayer->Deliver(game->GetFrameCount() + 1)) {
            continue;
        }
        // A close request between frames still gets its frame, which logs the exit.
        game->Frame();
        // Quitting is checked after the frame, so the frame that handles the close request still
        // runs.
        if (game->GetEngine()->IsQuitting()) {
            break;
        }
    }
}

}  // namespace GameFramework
