// Launch: reading the command line and the input script.
#include "host/common/Launch.h"

#include "app/SceneFlow.h"
#include "replay/ReplayLink.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host {
namespace {

// Gathers what a host starts from: checked options, the input script and the replay link, or the
// exit code when the program should end at once. Launch::read parses the flags first, answers
// --help and --version, and only then opens the files they name. Its result is later used by
// chooseStartLevel(), which passes the start choice to SceneFlow.
constexpr int kBadArguments = 2;

int fail(const std::string& error) {
    std::fprintf(stderr, "popcomb: %s\n", error.c_str());
    return kBadArguments;
}

// The file's text, at most one character beyond the longest link (a longer one is refused as too
// long without being read whole); nothing when it cannot be read.
std::optional<std::string> readReplayFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::string text(ReplayLink::kMaxLinkLength + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.bad()) {
        return std::nullopt;
    }
    // A file shorter than the buffer sets the fail state but not bad(), so it counts as read;
    // gcount() then trims the unused zero characters.
    text.resize(static_cast<size_t>(file.gcount()));
    return text;
}

} // namespace

std::variant<Launch, int> Launch::read(int argc, char** argv) {
    // Skips argv[0], the program's name.
    auto parsed = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto* error = std::get_if<std::string>(&parsed))
        return fail(*error);
    Launch launch;
    launch.mOptions = std::move(std::get<Options>(parsed));
    // Comes before any file is opened, so help is printed even when --input names a missing file.
    if (launch.mOptions.help) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }
    if (launch.mOptions.version) {
        std::printf("popcomb %s\n", POPCOMB_VERSION);
        return 0;
    }
    if (!launch.mOptions.inputFile.empty()) {
        auto loaded = InputScript::load(launch.mOptions.inputFile);
        if (const auto* error = std::get_if<std::string>(&loaded))
            return fail(*error);
        launch.mInput = std::move(std::get<InputScript>(loaded));
    }
    if (!launch.mOptions.replayFile.empty()) {
        auto text = readReplayFile(launch.mOptions.replayFile);
        if (!text)
            return fail("cannot read the replay file " + launch.mOptions.replayFile);
        launch.mReplayLink = std::move(*text);
    }
    return launch;
}

void Launch::chooseStartLevel() const {
    // A replay wins over --level when both are given. The test is on the file name, not the link,
    // so an empty replay file still goes to setStartReplay().
    if (!mOptions.replayFile.empty()) {
        SceneFlow::setStartReplay(mReplayLink);
        return;
    }
    // The parser lets only worlds 1 and 2 through, so anything but 2 means World1.
    if (mOptions.level)
        SceneFlow::setStartLevel(mOptions.level->world == 2 ? World2 : World1, mOptions.level->level);
}

} // namespace host
