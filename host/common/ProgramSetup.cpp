// ProgramSetup: wiring the flags into the engine's services.
#include "host/common/ProgramSetup.h"

#include "engine/base/Log.h"
#include "engine/platform/AudioService.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostMethods.h"
#include "engine/platform/Language.h"
#include "host/common/SharedHost.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace host {
namespace {

namespace fs = std::filesystem;

std::string absolute(const std::string& path) {
    std::error_code error;
    const fs::path full = fs::absolute(path, error);
    return error ? path : full.lexically_normal().string();
}

// The message for standard error, or for the caller when it asks for it.
void tell(const std::string& message, std::string* error) {
    if (error != nullptr) {
        *error = message;
    } else {
        std::fprintf(stderr, "popcomb: %s\n", message.c_str());
    }
}

// False (and told) when there is no resource folder to play from.
bool configureFiles(const Options& options, const std::string& defaultResources, std::string* message) {
    engine::Files& files = engine::Files::instance();
    files.setResourceRoot(absolute(options.resources.empty() ? defaultResources : options.resources));
    std::error_code error;
    if (!fs::is_directory(files.resourceRoot(), error)) {
        tell("the resource folder \"" + files.resourceRoot() + "\" does not exist", message);
        return false;
    }
    if (!options.dataDir.empty())
        files.setDataRoot(absolute(options.dataDir));
    return true;
}

void seedRandomNumbers(const Options& options) {
    if (options.seed) {
        srand48(*options.seed);
    } else if (!options.headless) {
        srand48(static_cast<long>(std::time(nullptr)));
    }
    // Headless runs without --seed keep the C library's fixed start, so they repeat exactly.
}

} // namespace

std::string ProgramSetup::defaultResources(const std::string& programFolder) {
    const fs::path folder(programFolder);
    std::error_code error;
    if (fs::is_directory(folder / "resources", error))
        return (folder / "resources").string();
    return (folder.parent_path() / "share" / "popcomb").lexically_normal().string();
}

std::string ProgramSetup::programFolder() {
    std::string folder = ".";
    if (char* base = SDL_GetBasePath()) {
        folder = base;
        SDL_free(base);
    }
    // SDL ends the folder with a separator.
    return fs::path(folder).parent_path().string();
}

bool ProgramSetup::configure(const Options& options, const std::string& defaultResources,
                             std::string* error) {
    if (!configureFiles(options, defaultResources, error))
        return false;
    const std::string writable = engine::Files::instance().writablePath();
    std::error_code missing;
    if (!fs::is_directory(writable, missing)) {
        tell("cannot use the data folder \"" + writable + "\"", error);
        return false;
    }
    if (!options.language.empty())
        engine::setLanguageOverride(options.language);
    seedRandomNumbers(options);

    // A window's audio device opens at the first sound request, once the window exists: an audio
    // thread alive while the video starts slows its set-up.
    if (options.headless)
        engine::AudioService::instance().useSilentBackend();
    SharedHost::registerAll(engine::HostMethods::instance());
    return true;
}

} // namespace host
