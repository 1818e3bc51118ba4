// The program itself, driven by a scripted walk through every menu screen, a level and back.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string output;
};

Outcome runPopcomb(const std::string& arguments) {
    // The program leaves its texture and frame caches to the end of the process; a sanitizer build
    // would count them as leaks and fail the run for that alone.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(POPCOMB_TEST_BINARY_DIR) +
                                "/popcomb " + arguments + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    Outcome outcome;
    if (!pipe) {
        return outcome;
    }
    std::array<char, 4096> buffer;
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) {
        outcome.output.append(buffer.data(), got);
    }
    const int status = ::pclose(pipe.release());
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

int countOf(const std::string& text, const std::string& line) {
    int count = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size())) {
        ++count;
    }
    return count;
}

TEST(MenusProgramTour, TheScriptedWalkReachesEveryScreenAndQuitsFromTheMenu) {
    const fs::path data = fs::temp_directory_path() / ("menus-program-tour-" + std::to_string(::getpid()));
    fs::create_directories(data);
    // One more back key after the walk's last: a program still running would log it.
    const fs::path script = data / "input.txt";
    fs::copy_file(fs::path(POPCOMB_TEST_FIXTURES) / "menus/tour_input.txt", script);
    std::FILE* extra = std::fopen(script.c_str(), "a");
    ASSERT_NE(extra, nullptr);
    std::fputs("2200 key back\n", extra);
    std::fclose(extra);

    const Outcome run = runPopcomb("--headless --frames 2400 --seed 5 --data-dir " + (data / "d").string() +
                                   " --input " + script.string());
    std::error_code ignored;
    fs::remove_all(data, ignored);

    ASSERT_EQ(run.exitCode, 0) << run.output;
    struct Expected {
        const char* line;
        int count;
    };
    const Expected expected[] = {
        {"mUnlockMaxLevel:1", 2},              // both worlds' lists, level 1 open on a fresh database
        {"cell->idx : 0", 1},                  // level 1 touched once
        {"level : 1", 1},                      // and launched
        {"GameLibActivity: banner hidden", 1}, // the help pages before level 1
        {"mBubbles.size", 1},                  // the level itself
        {"banner at the bottom", 2},           // the first menu, and the one the pause dialog's home opens
        // settings opened, and back from achievements and help; without a project page no rating
        {sizeof(POPCOMB_HOME_URL) > 1 ? "mNodes.size() : 9" : "mNodes.size() : 8", 3},
        {"cur layer: achieve", 1},
        {"cur layer: setting", 1},
        {"back clicked.....", 5}, // list, achievements, help, settings, menu page; then the end
        {"no handler keypad", 0},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(countOf(run.output, e.line), e.count) << e.line << "\n" << run.output;
    }
}
} // namespace
