// The popcomb program: parses the command line, sets up the platform services and runs the game.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/AppDelegate.h"
#include "app/SceneFlow.h"
#include "engine/platform/AudioService.h"
#include "host/CommandLine.h"
#include "host/GameRunner.h"
#include "host/InputScript.h"
#include "host/ProgramSetup.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Decoded textures are large buffers that live only until their upload. With a fixed mmap
    // threshold they go back to the system when freed; glibc's sliding one would move them into
    // the heap after the first free, where they stay resident.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Fixing the mmap threshold also fixes the trim threshold at 128 KB, so the heap top would be
    // handed back and faulted in again many times a frame as the renderer's buffers come and go.
    mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
#endif
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    auto parsed = host::CommandLine::parse(arguments);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "popcomb: %s\n", error->c_str());
        return 2;
    }
    const host::Options& options = std::get<host::Options>(parsed);
    if (options.help) {
        std::fputs(host::CommandLine::usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("popcomb %s\n", POPCOMB_VERSION);
        return 0;
    }
    host::InputScript input;
    if (!options.inputFile.empty()) {
        auto loaded = host::InputScript::load(options.inputFile);
        if (const auto* error = std::get_if<std::string>(&loaded)) {
            std::fprintf(stderr, "popcomb: %s\n", error->c_str());
            return 2;
        }
        input = std::move(std::get<host::InputScript>(loaded));
    }
    if (!host::ProgramSetup::configure(
            options, host::ProgramSetup::defaultResources(host::ProgramSetup::programFolder())))
        return 1;

    if (options.level)
        SceneFlow::setStartLevel(options.level->world == 2 ? World2 : World1, options.level->level);

    // The one application delegate of the process.
    AppDelegate delegate;
    const int exitCode = host::GameRunner(options, std::move(input)).run(delegate);

    engine::AudioService::instance().shutdown();
    SDL_Quit();
    return exitCode;
}
