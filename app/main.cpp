#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/LaunchOptions.h"
#include "game/GameLoader.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string commandLine;
    for (const std::string& arg : args) {
        commandLine += (commandLine.empty() ? "" : " ") + arg;
    }
    std::string error;
    GameFramework::LaunchOptions options = GameFramework::LaunchOptions::Parse(args, error);
    if (!error.empty()) {
        std::fprintf(stderr, "dewdrop: %s\n%s\n", error.c_str(),
                     GameFramework::LaunchOptions::Usage());
        return 2;
    }
    Dewdrop::GameLoader loader(commandLine, options);
    loader.Run();
    int status = loader.GetExitStatus();
    SDL_Quit();
    return status;
}
