// Launch: what a host's main starts from: its flags and the input script they name.
#pragma once

#include <string>
#include <variant>

#include "host/common/CommandLine.h"
#include "host/common/InputScript.h"

namespace host {

class Launch {
public:
    // The flags of the program's arguments and the --input script they name, or the exit code when
    // the program ends here: 0 once --help or --version is answered on standard output, 2 when a flag
    // or the script is at fault (told on standard error).
    static std::variant<Launch, int> read(int argc, char** argv);

    const Options& options() const { return mOptions; }
    // The script, handed over once to the frame loop that plays it.
    InputScript takeInput() { return std::move(mInput); }
    // Sends the game to the --level given, or the --replay, when one is.
    void chooseStartLevel() const;

private:
    Options mOptions;
    InputScript mInput;
    std::string mReplayLink;
};

} // namespace host
