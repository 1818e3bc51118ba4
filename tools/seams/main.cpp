// popcomb-seams: the seam hunter. Plays the real game headless from fresh data folders with random and
// timed input, checks what must always hold after every frame, and prints each break with its seed and
// a shrunk --input script that replays it.
//
//   popcomb-seams [--seed N] [--runs N] [--seconds S] [--shots N] [--jobs N] [--worlds 1,2]
//                 [--frames N] [--per-kind N] [--shrink-seconds S] [--keep-going] [--detailed]
//                 [--out DIR] [--resources DIR]
//   popcomb-seams --replay SCRIPT [--resources DIR]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "seams/SeamHunt.h"

namespace {

constexpr const char* kUsage =
    "usage: popcomb-seams [--seed N] [--runs N] [--seconds S] [--shots N] [--jobs N] [--worlds 1,2]\n"
    "                     [--frames N] [--per-kind N] [--shrink-seconds S] [--keep-going] [--detailed]\n"
    "                     [--out DIR] [--resources DIR]\n"
    "       popcomb-seams --replay SCRIPT [--resources DIR]\n"
    "At least one of --runs, --seconds and --shots bounds a hunt.\n";

std::vector<int> parseWorlds(const std::string& text) {
    std::vector<int> worlds;
    for (char ch : text) {
        if (ch == '1' || ch == '2')
            worlds.push_back(ch - '0');
        else if (ch != ',')
            return {};
    }
    return worlds;
}

bool parse(const std::vector<std::string>& arguments, HuntOptions& options, std::string& replay) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word == "--keep-going") {
            options.keepGoing = true;
            continue;
        }
        if (word == "--detailed") {
            options.detailed = true;
            continue;
        }
        if (i + 1 >= arguments.size())
            return false;
        const std::string& value = arguments[++i];
        if (word == "--seed")
            options.seed = std::strtol(value.c_str(), nullptr, 10);
        else if (word == "--runs")
            options.runs = std::strtol(value.c_str(), nullptr, 10);
        else if (word == "--seconds")
            options.seconds = std::strtod(value.c_str(), nullptr);
        else if (word == "--shots")
            options.shots = std::strtol(value.c_str(), nullptr, 10);
        else if (word == "--jobs")
            options.jobs = std::max(1, std::atoi(value.c_str()));
        else if (word == "--worlds")
            options.worlds = parseWorlds(value);
        else if (word == "--frames")
            options.frames = std::strtol(value.c_str(), nullptr, 10);
        else if (word == "--per-kind")
            options.perKind = std::max(1, std::atoi(value.c_str()));
        else if (word == "--shrink-seconds")
            options.shrinkSeconds = std::strtod(value.c_str(), nullptr);
        else if (word == "--out")
            options.out = value;
        else if (word == "--resources")
            options.resources = value;
        else if (word == "--replay")
            replay = value;
        else
            return false;
    }
    return !options.worlds.empty() && options.frames > 0;
}

} // namespace

int main(int argc, char** argv) {
    HuntOptions options;
    options.resources = POPCOMB_DEFAULT_RESOURCES;
    std::string replay;
    if (!parse(std::vector<std::string>(argv + 1, argv + argc), options, replay)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::filesystem::path program = std::filesystem::absolute(argv[0]).parent_path() / "popcomb";
    options.popcomb = program.lexically_normal().string();
    if (!replay.empty())
        return SeamHunt::replay(options, replay);
    if (options.runs == 0 && options.seconds <= 0.0 && options.shots == 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    return SeamHunt(options).run();
}
