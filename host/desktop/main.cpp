// The popcomb program: reads the command line, sets up the platform services and runs the game.
#include "app/AppDelegate.h"
#include "engine/platform/AudioService.h"
#include "engine/platform/HostMethods.h"
#include "host/common/Launch.h"
#include "host/common/ProgramSetup.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/FatalError.h"
#include "host/desktop/GameRunner.h"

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
    auto read = host::Launch::read(argc, argv);
    if (const int* exitCode = std::get_if<int>(&read))
        return *exitCode;
    host::Launch& launch = std::get<host::Launch>(read);
    const host::Options& options = launch.options();
    std::string error;
    if (!host::ProgramSetup::configure(
            options, host::ProgramSetup::defaultResources(host::ProgramSetup::programFolder()), &error)) {
        host::FatalError::report(error, options.headless);
        return 1;
    }
    host::DesktopHost::registerAll(engine::HostMethods::instance());
    launch.chooseStartLevel();

    // The one application delegate of the process.
    AppDelegate delegate;
    const int exitCode = host::GameRunner(options, launch.takeInput()).run(delegate);

    engine::AudioService::instance().shutdown();
    SDL_Quit();
    return exitCode;
}
