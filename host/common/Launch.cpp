// Launch: reading the command line and the input script.
#include "host/common/Launch.h"

#include "app/SceneFlow.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace host {
namespace {

constexpr int kBadArguments = 2;

int fail(const std::string& error) {
    std::fprintf(stderr, "popcomb: %s\n", error.c_str());
    return kBadArguments;
}

} // namespace

std::variant<Launch, int> Launch::read(int argc, char** argv) {
    auto parsed = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto* error = std::get_if<std::string>(&parsed))
        return fail(*error);
    Launch launch;
    launch.mOptions = std::move(std::get<Options>(parsed));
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
    return launch;
}

void Launch::chooseStartLevel() const {
    if (mOptions.level)
        SceneFlow::setStartLevel(mOptions.level->world == 2 ? World2 : World1, mOptions.level->level);
}

} // namespace host
