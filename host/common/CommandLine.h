// CommandLine: the popcomb program's flags.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace host {

struct LevelChoice {
    int world;
    int level;
};

struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::string screenshot;
    int width = 450;
    int height = 800;
    // Whether --size gave them.
    bool sizeAsked = false;
    std::string dataDir;
    std::string resources;
    std::optional<LevelChoice> level;
    std::string inputFile;
    std::optional<long> seed;
    std::string language;
    std::string statsFile;
    std::string replayFile;
    bool help = false;
    bool version = false;
};

class CommandLine {
public:
    static constexpr int kWorlds = 2;
    static constexpr int kLevelsPerWorld = 300;

    // The options, or an error message naming the flag at fault. Flags take their value as the
    // next argument or after '=' ("--frames 10", "--frames=10").
    static std::variant<Options, std::string> parse(const std::vector<std::string>& arguments);
    static std::string usage();
};

} // namespace host
