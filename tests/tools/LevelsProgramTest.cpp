// popcomb-levels as a program: a small check writes its CSV and charts, sheets and previews are
// pictures, and bad arguments are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace {

const std::string kProgram = std::string(POPCOMB_TEST_BINARY_DIR) + "/popcomb-levels";

// Returns the program's exit status, or -1 when a signal ended it, so a crash can't pass for a
// refusal. The arguments go through the shell unquoted: spaces split them, and a path with a space
// would break apart.
int runLevels(const std::string& arguments) {
    const std::string command =
        kProgram + " " + arguments + " --resources " POPCOMB_TEST_RESOURCES " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that can't be opened gives an empty list, so the size checks in the tests also catch a
// CSV that was not written.
std::vector<std::string> lines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) {
        all.push_back(line);
    }
    return all;
}

// Looks at the signature only, not the image data. A missing file or one shorter than 8 bytes
// fails the read and gives false.
bool isPng(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    return in && std::string(magic + 1, 3) == "PNG";
}

TEST(LevelsProgramTest, ACheckWritesOneCsvRowPerLevelAndAChartPerWorld) {
    testsupport::TempFolder folder;
    ASSERT_EQ(runLevels("check --worlds 1,2 --levels 1-3 --runs 2 --jobs 2 --quiet --csv " +
                        folder / "c.csv" + " --charts " + folder / "charts"),
              0);
    const std::vector<std::string> csv = lines(folder / "c.csv");
    // The header plus 2 worlds of 3 levels each: 1 + 2 * 3 = 7.
    ASSERT_EQ(csv.size(), 7u);
    EXPECT_EQ(csv[0], "world,level,runs,wins,mean_shots,mean_score,mean_stars,mean_calm_s,kinds,player,goal");
    // rfind with position 0 can match only at the start, so 0 means the row begins with this text:
    // world 1, level 1, 2 runs.
    EXPECT_EQ(csv[1].rfind("1,1,2,", 0), 0u) << csv[1];
    // The last row is world 2, level 3, which holds only if rows go by world, then by level.
    EXPECT_EQ(csv[6].rfind("2,3,2,", 0), 0u) << csv[6];
    EXPECT_NE(csv[1].find(",c3"), std::string::npos) << csv[1];
    EXPECT_TRUE(isPng(folder / "charts/world1_curve.png"));
    EXPECT_TRUE(isPng(folder / "charts/world2_curve.png"));
}

TEST(LevelsProgramTest, TheNoviceIsNamedInItsCsvAndGetsMoreRunsOfTheOpeningLevels) {
    testsupport::TempFolder folder;
    runLevels("check --player novice --worlds 2 --levels 10-11 --runs 1 --opening-runs 3 --jobs 2 --quiet "
              "--csv " +
              folder / "novice.csv");
    const std::vector<std::string> csv = lines(folder / "novice.csv");
    ASSERT_EQ(csv.size(), 3u);
    // The third column is the runs: level 10 takes its 3 from --opening-runs, while level 11 falls
    // back to the 1 of --runs.
    EXPECT_EQ(csv[1].rfind("2,10,3,", 0), 0u) << csv[1];
    EXPECT_EQ(csv[2].rfind("2,11,1,", 0), 0u) << csv[2];
    for (size_t i = 1; i < csv.size(); ++i) {
        EXPECT_NE(csv[i].find(",novice,"), std::string::npos) << csv[i];
    }
}

TEST(LevelsProgramTest, TheSameCheckGivesTheSameCsvWhateverTheWorkers) {
    testsupport::TempFolder folder;
    ASSERT_EQ(
        runLevels("check --worlds 1,2 --levels 5-8 --runs 2 --jobs 1 --quiet --csv " + folder / "one.csv"),
        0);
    ASSERT_EQ(
        runLevels("check --worlds 1,2 --levels 5-8 --runs 2 --jobs 3 --quiet --csv " + folder / "three.csv"),
        0);
    // Compares the whole text, so neither the results nor the order of the rows may depend on
    // which worker finishes first.
    EXPECT_EQ(testsupport::readFile(folder / "one.csv"), testsupport::readFile(folder / "three.csv"));
}

TEST(LevelsProgramTest, SheetsAndPreviewsArePictures) {
    testsupport::TempFolder folder;
    ASSERT_EQ(runLevels("sheet 2 " + folder / "sheet.png"), 0);
    EXPECT_TRUE(isPng(folder / "sheet.png"));
    ASSERT_EQ(runLevels("preview 1:7 " + folder / "preview.png"), 0);
    EXPECT_TRUE(isPng(folder / "preview.png"));
}

TEST(LevelsProgramTest, BadArgumentsAreRefused) {
    for (const char* arguments : {"", "play", "check --runs 0", "check --levels 5-2", "check --levels 1-301",
                                  "check --worlds 3", "preview 3:1 x.png", "preview 1:0 x.png", "sheet 1",
                                  "check --every", "check --player pro", "check --opening-runs 0"}) {
        // Only status 2 counts as a refusal; a crash gives -1 and success gives 0. The empty
        // string runs the program with nothing but --resources.
        EXPECT_EQ(runLevels(arguments), 2) << arguments;
    }
}

} // namespace
