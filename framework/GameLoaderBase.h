#pragma once

#include <memory>
#include <string>

#include "framework/LaunchOptions.h"

namespace GameFramework {

class GameBase;
class InputRecorder;
class InputReplayer;

// Owns the process's message loop: creates the game, runs frames, destroys the game and
// reports what escaped. The whole program runs inside Run.
class GameLoaderBase {
public:
    GameLoaderBase(std::string commandLine, LaunchOptions options);
    virtual ~GameLoaderBase();

    virtual void Run();
    virtual void CreateGame() = 0;
    virtual void DestroyGame();
    virtual void MessageLoop();

    // 0 after a normal "exit", 1 after a fatal error or an escaped exception.
    int GetExitStatus() const { return exitStatus; }
    GameBase* GetGame() const { return game; }
    InputReplayer* GetReplayer() const { return replayer.get(); }

protected:
    // "--record" and "--replay": attached to the game's window once the game exists.
    void StartInputHooks();

    std::string commandLine;
    LaunchOptions options;
    GameBase* game = nullptr;
    int exitStatus = 0;
    std::unique_ptr<InputRecorder> recorder;
    std::unique_ptr<InputReplayer> replayer;
};

}  // namespace GameFramework
