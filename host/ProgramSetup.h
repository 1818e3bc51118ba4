// ProgramSetup: the services the program sets up from its flags before the game starts.
#pragma once

#include <string>

#include "host/CommandLine.h"

namespace host {

class ProgramSetup {
public:
    // Resource root (--resources, else `defaultResources`), data root and writable path, language
    // override, the random seed, the audio output and the desktop host methods. False (with a
    // message on stderr) when the data root cannot be used.
    static bool configure(const Options& options, const std::string& defaultResources);
};

} // namespace host
