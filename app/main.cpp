#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "framework/LaunchOptions.h"
#include "game/GameLoader.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Pictures, mip levels and pack entries are large blocks that live only through a load or
    // a first bind. glibc raises its mapping threshold to the size of each such block freed,
    // so the next ones come from the heap, whose holes stay resident; a fixed threshold maps
    // each large block on its own and returns it whole when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Fixing it also fixes the trim threshold at 128 KiB: the heap's top would then be given
    // back and faulted in again dozens of times a frame as the frame's buffers come and go.
    // The engine trims the heap itself after each load.
    mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
#endif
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
