// The program itself, driven by a scripted walk through every menu screen, a level and back.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "support/RunCommand.h"

namespace {
namespace fs = std::filesystem;

using Outcome = testsupport::CommandOutcome;

Outcome runPopcomb(const std::string& arguments) {
    // The program leaves its texture and frame caches to the end of the process; a sanitizer build
    // would count them as leaks and fail the run for that alone.
    return testsupport::runCommand("ASAN_OPTIONS=detect_leaks=0 " + std::string(POPCOMB_TEST_BINARY_DIR) +
                                   "/popcomb " + arguments);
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
// Level 1 starts on its help pages; the back key there goes back to the level list, with the menu's
// pictures still loaded (the help scene's leaving must not drop them), and from there to the menu.
TEST(MenusProgramTour, TheBackKeyOnLevelOnesHelpPagesReturnsToTheLevelList) {
    const fs::path data = fs::temp_directory_path() / ("menus-help-back-" + std::to_string(::getpid()));
    fs::create_directories(data);
    const fs::path script = data / "input.txt";
    std::FILE* file = std::fopen(script.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("200 key back\n500 key back\n", file);
    std::fclose(file);

    const Outcome run = runPopcomb("--headless --frames 700 --level 1:1 --data-dir " + (data / "d").string() +
                                   " --input " + script.string());
    fs::remove_all(data);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(countOf(run.output, "GameLibActivity: banner hidden"), 1) << run.output;
    EXPECT_EQ(countOf(run.output, "mUnlockMaxLevel:1"), 1) << run.output;
    EXPECT_EQ(countOf(run.output, "back clicked....."), 1) << run.output;
    EXPECT_EQ(countOf(run.output, "no sprite frame"), 0) << run.output;
    EXPECT_EQ(countOf(run.output, "not found"), 0) << run.output;
}

// The share of pixels with art (not black) in the two bands beside the design area, read from the
// program's screenshot; -1 for a band too thin to measure.
std::pair<double, double> bandArt(const std::string& picture) {
    SDL_Surface* loaded = IMG_Load(picture.c_str());
    SDL_Surface* image = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (image == nullptr) {
        return {-2, -2};
    }
    const double scale = std::min(image->w / 720.0, image->h / 1280.0);
    const int left = int((image->w - 720.0 * scale) / 2), top = int((image->h - 1280.0 * scale) / 2);
    const auto share = [&](int x0, int y0, int x1, int y1) {
        if (x1 - x0 < 4 || y1 - y0 < 4) {
            return -1.0;
        }
        long art = 0, all = 0;
        for (int y = y0; y < y1; ++y) {
            const auto* row = static_cast<const uint8_t*>(image->pixels) + size_t(y) * image->pitch;
            for (int x = x0; x < x1; ++x, ++all) {
                art += (row[x * 3] > 16 || row[x * 3 + 1] > 16 || row[x * 3 + 2] > 16) ? 1 : 0;
            }
        }
        return double(art) / double(all);
    };
    const auto shares =
        top > left ? std::pair{share(0, 0, image->w, top), share(0, image->h - top, image->w, image->h)}
                   : std::pair{share(0, 0, left, image->h), share(image->w - left, 0, image->w, image->h)};
    SDL_FreeSurface(image);
    return shares;
}

// On the screen shapes of today's phones, a tablet and a wide window, the menu and a level show the
// whole design area with the scene's art in both bands.
TEST(MenusProgramTour, EveryScreenShapeShowsArtInBothBands) {
    const fs::path data = fs::temp_directory_path() / ("menus-bands-" + std::to_string(::getpid()));
    fs::create_directories(data);
    for (const char* size : {"1170x2532", "1080x2400", "1080x2800", "1536x2048", "800x500"}) {
        for (const std::string& start : {std::string(), std::string(" --level 1:5")}) {
            SCOPED_TRACE(std::string(size) + start);
            const std::string picture = (data / "shot.png").string();
            const Outcome run =
                runPopcomb("--headless --frames 300 --size " + std::string(size) + start + " --data-dir " +
                           (data / "d").string() + " --screenshot " + picture);
            ASSERT_EQ(run.exitCode, 0) << run.output;
            const auto [first, second] = bandArt(picture);
            ASSERT_GT(first, -2.0) << "no picture";
            EXPECT_EQ(first < 0, second < 0);
            if (first >= 0) {
                EXPECT_GT(first, 0.98);
                EXPECT_GT(second, 0.98);
            }
        }
    }
    fs::remove_all(data);
}

} // namespace
