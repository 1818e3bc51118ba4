// Feeds arbitrary argument lists (NUL-separated) to both programs' command-line parsers: each answers
// options or a message, and accepted options stay within their ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "host/common/CommandLine.h"
#include "levels/LevelsCommand.h"

namespace {

// Splits the input at NUL bytes, so the bytes a, NUL, b become the arguments "a" and "b". The list
// starts with one empty string, which the first bytes fill, so empty input still yields one
// argument and back() is valid from the start. A trailing NUL, or two in a row, yields an empty
// argument.
std::vector<std::string> argumentsOf(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\0') {
            arguments.emplace_back();
        } else {
            arguments.back().push_back(static_cast<char>(data[i]));
        }
    }
    return arguments;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> arguments = argumentsOf(data, size);

    const auto game = host::CommandLine::parse(arguments);
    if (const auto* options = std::get_if<host::Options>(&game)) {
        if (options->level &&
            (options->level->world < 1 || options->level->world > host::CommandLine::kWorlds ||
             options->level->level < 1 || options->level->level > host::CommandLine::kLevelsPerWorld))
            std::abort();
        if (options->width <= 0 || options->height <= 0 || (options->frames && *options->frames < 0))
            std::abort();
    }

    const auto levels = LevelsCommand::parse(arguments);
    if (const auto* options = std::get_if<LevelsOptions>(&levels)) {
        // The low end of firstLevel, the high end of lastLevel and their order together put both
        // in 1 to kLevels. Zero runs are accepted.
        if (options->firstLevel < 1 || options->lastLevel > LevelsCommand::kLevels ||
            options->firstLevel > options->lastLevel || options->runs < 0 || options->every < 1)
            std::abort();
    }
    return 0;
}
