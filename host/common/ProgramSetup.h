// ProgramSetup: the services the program sets up from its flags before the game starts.
#pragma once

#include <string>

#include "host/common/CommandLine.h"

namespace host {

class ProgramSetup {
public:
    // Resource root (--resources, else `defaultResources`), data root and writable path, language
    // override, the random seed, silence for a headless run and the shared host methods. False when the
    // resources or the data root cannot be used, with the reason in `error` when one is given, else
    // on standard error.
    static bool configure(const Options& options, const std::string& defaultResources,
                          std::string* error = nullptr);

    // The resource root when no --resources is given: "resources" beside the program (a build
    // folder), else "share/popcomb" beside the folder the program is in (an installed program).
    static std::string defaultResources(const std::string& programFolder);
    // The folder the running program is in.
    static std::string programFolder();
};

} // namespace host
