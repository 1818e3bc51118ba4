// Runs popcomb-assets itself: the same sources give the same bytes, and a second run into the
// same tree rewrites nothing, so the build redoes only what changed. The drafts it writes for the
// tuner hold every built level as the draft it is made from.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kBinary = fs::path(POPCOMB_TEST_BINARY_DIR) / "popcomb-assets";
const fs::path kSource = fs::path(POPCOMB_TEST_FIXTURES).parent_path().parent_path().parent_path() / "assets";

int generate(const fs::path& out) {
    std::string command = "env -u POPCOMB_TEXTURE_KEY '" + kBinary.string() + "' --out '" + out.string() +
                          "' --source '" + kSource.string() + "' > /dev/null";
    return std::system(command.c_str());
}

std::map<std::string, std::string> contents(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), root).string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
}

std::map<std::string, fs::file_time_type> times(const fs::path& root) {
    std::map<std::string, fs::file_time_type> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file())
            out[fs::relative(entry.path(), root).string()] = entry.last_write_time();
    }
    return out;
}

TEST(AssetGeneratorRun, IsDeterministicAndRewritesNothingWhenNothingChanged) {
    fs::path base = fs::path(POPCOMB_TEST_BINARY_DIR) / "asset-run-test";
    fs::remove_all(base);
    ASSERT_EQ(generate(base / "a"), 0);
    ASSERT_EQ(generate(base / "b"), 0);
    auto first = contents(base / "a");
    // levels, sounds, atlas files, images, bub, program icons
    EXPECT_EQ(first.size(), 600u + 21u + 14u + 8u + 1u + 12u);
    EXPECT_TRUE(first == contents(base / "b"));

    auto before = times(base / "a");
    ASSERT_EQ(generate(base / "a"), 0);
    EXPECT_TRUE(before == times(base / "a"));
    // A file that went missing or was damaged is written again.
    fs::remove(base / "a/levels/world1/level_7.xml");
    std::ofstream(base / "a/bub", std::ios::trunc) << "damaged";
    ASSERT_EQ(generate(base / "a"), 0);
    EXPECT_TRUE(first == contents(base / "a"));
    fs::remove_all(base);
}

// Each level of the resource tree is the draft chosen.txt names, and that is the table's pick where
// the table has one, so that the tuner plays the boards the game shows.
TEST(AssetGeneratorRun, EveryBuiltLevelIsItsChosenDraftAndTheTablePicksAreChosen) {
    fs::path drafts = fs::path(POPCOMB_TEST_BINARY_DIR) / "asset-drafts-test";
    fs::remove_all(drafts);
    ASSERT_EQ(std::system(("'" + kBinary.string() + "' --drafts '" + drafts.string() + "'").c_str()), 0);
    auto read = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::map<std::pair<int, int>, int> chosen;
    std::istringstream lines(read(drafts / "chosen.txt"));
    for (int world, level, draft, weighted; lines >> world >> level >> draft >> weighted;) {
        chosen[{world, level}] = draft;
        const std::string file =
            "levels/world" + std::to_string(world) + "/level_" + std::to_string(level) + ".xml";
        EXPECT_EQ(read(fs::path(POPCOMB_TEST_RESOURCES) / file),
                  read(drafts / ("draft_" + std::to_string(draft)) / file))
            << file;
    }
    EXPECT_EQ(chosen.size(), 600u);
    std::ifstream table(kSource / "levels/draft_picks.inc");
    int picks = 0;
    for (std::string line; std::getline(table, line);) {
        int world = 0, level = 0, draft = 0;
        if (std::sscanf(line.c_str(), "{%d, %d, %d},", &world, &level, &draft) == 3) {
            ++picks;
            EXPECT_EQ(chosen[std::make_pair(world, level)], draft) << line;
        }
    }
    EXPECT_GT(picks, 0);
    fs::remove_all(drafts);
}

} // namespace
