// popcomb-levels as a program: a small check writes its CSV and charts, sheets and previews are
// pictures, the tuner keeps the draft a novice can win, and bad arguments are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace {

// The checks run the built program as a separate process, so they see what a shell user sees: its
// exit code, its output and the files it leaves.
const std::string kProgram = std::string(POPCOMB_TEST_BINARY_DIR) + "/popcomb-levels";

// Returns the program's exit code, or -1 when the command did not end by exiting. The resources
// option follows the caller's arguments, so even an empty argument string gets it. Output is
// thrown away unless a file is named.
int runLevels(const std::string& arguments, const std::string& output = "/dev/null") {
    // The order of the redirections matters: stdout goes to the file first, then stderr joins it.
    // The other way round, error messages would miss the file.
    const std::string command =
        kProgram + " " + arguments + " --resources " POPCOMB_TEST_RESOURCES " >" + output + " 2>&1";
    // This is a wait status, not an exit code: an exit with 2 has to be unpacked before it
    // compares equal to 2.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened gives no lines, so callers check the size before they index. The
// newline that ends the last row adds no empty row.
std::vector<std::string> lines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) {
        all.push_back(line);
    }
    return all;
}

// Only the signature is looked at, not the picture. A missing file or one shorter than 8 bytes
// fails the read and counts as no PNG; the signature's first byte is not a letter, so the name is
// compared from the second.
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
    // A header and 2 worlds x 3 levels = 7 lines, ordered by world and then level, so row 1 is
    // world 1 level 1 and row 6 is world 2 level 3.
    ASSERT_EQ(csv.size(), 7u);
    EXPECT_EQ(csv[0], "world,level,runs,wins,mean_shots,mean_score,mean_stars,mean_calm_s,kinds,player,goal");
    EXPECT_EQ(csv[1].rfind("1,1,2,", 0), 0u) << csv[1];
    EXPECT_EQ(csv[6].rfind("2,3,2,", 0), 0u) << csv[6];
    EXPECT_NE(csv[1].find(",c3"), std::string::npos) << csv[1];
    EXPECT_TRUE(isPng(folder / "charts/world1_curve.png"));
    EXPECT_TRUE(isPng(folder / "charts/world2_curve.png"));
}

TEST(LevelsProgramTest, TheNoviceIsNamedInItsCsvAndGetsMoreRunsOfTheOpeningLevels) {
    testsupport::TempFolder folder;
    // Levels 10 and 11 lie on either side of the limit for opening levels: the first gets the 3
    // opening runs, the second the ordinary 1. The exit code is not looked at here; the rows are.
    runLevels("check --player novice --worlds 2 --levels 10-11 --runs 1 --opening-runs 3 --jobs 2 --quiet "
              "--csv " +
              folder / "novice.csv");
    const std::vector<std::string> csv = lines(folder / "novice.csv");
    ASSERT_EQ(csv.size(), 3u);
    EXPECT_EQ(csv[1].rfind("2,10,3,", 0), 0u) << csv[1];
    EXPECT_EQ(csv[2].rfind("2,11,1,", 0), 0u) << csv[2];
    for (size_t i = 1; i < csv.size(); ++i) {
        // The commas on both sides make this match a whole column, not part of another value.
        EXPECT_NE(csv[i].find(",novice,"), std::string::npos) << csv[i];
    }
}

TEST(LevelsProgramTest, ACheckEndsWithEachWorldsBlockMeans) {
    testsupport::TempFolder folder;
    ASSERT_EQ(runLevels("check --worlds 1,2 --levels 1-50 --runs 1 --jobs 2 --quiet", folder / "expert.txt"),
              0);
    const std::string expert = testsupport::readFile(folder / "expert.txt");
    // The newline straight after the rate shows that 1-50 is the only block and is not marked as a
    // part. For world 2 the text stops before the rate, which may be any number.
    EXPECT_NE(expert.find("world 1, expert, mean win rate per block: 1-50 100%\n"), std::string::npos)
        << expert;
    EXPECT_NE(expert.find("world 2, expert, mean win rate per block: 1-50 "), std::string::npos) << expert;
    EXPECT_EQ(expert.find("flagged"), std::string::npos) << expert;

    // The casual player's blocks are 25 levels long, so 20-30 touches two of them, 20-25 and
    // 26-30, and fills neither: both must be marked as parts.
    runLevels("check --player casual --worlds 1 --levels 20-30 --runs 1 --jobs 2 --quiet",
              folder / "casual.txt");
    const std::string casual = testsupport::readFile(folder / "casual.txt");
    EXPECT_NE(casual.find("world 1, casual, mean win rate per block: 1-25 100% (part) 26-50 100% (part)\n"),
              std::string::npos)
        << casual;
}

TEST(LevelsProgramTest, TheSameCheckGivesTheSameCsvWhateverTheWorkers) {
    testsupport::TempFolder folder;
    ASSERT_EQ(
        runLevels("check --worlds 1,2 --levels 5-8 --runs 2 --jobs 1 --quiet --csv " + folder / "one.csv"),
        0);
    ASSERT_EQ(
        runLevels("check --worlds 1,2 --levels 5-8 --runs 2 --jobs 3 --quiet --csv " + folder / "three.csv"),
        0);
    // The whole text is compared, so neither the figures nor the order of the rows may depend on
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

// Each string becomes one row with one digit per bubble, and maxRow is taken from the number of
// strings, so the two cannot disagree. The text is not escaped.
std::string levelFile(const std::vector<std::string>& rows) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<level>\n  <map maxRow=\"" +
                      std::to_string(rows.size()) + "\">\n";
    for (const std::string& row : rows) {
        xml += "    <row>" + row + "</row>\n";
    }
    return xml + "  </map>\n</level>\n";
}

// Twelve rows of seven colours in which no two neighbours match: the first push comes before it can
// be cleared, the second loses.
std::vector<std::string> hopelessRows() {
    std::vector<std::string> rows;
    for (int r = 0; r < 12; ++r) {
        std::string row;
        for (int c = 0; c < (r % 2 == 0 ? 11 : 10); ++c) {
            // Neighbours in a row differ by 1, and those in touching rows by 2, 3 or 4 modulo 7,
            // never by 0. Row 0 reads 12345671234 and row 1 reads 4567123456.
            row += static_cast<char>('1' + (c + 3 * r) % 7);
        }
        rows.push_back(row);
    }
    return rows;
}

// Level 3 is made from a hopeless draft; its other draft and both drafts of levels 2 and 4 are a
// few easy rows. Level 4 already has a pick of its own, which is kept.
TEST(LevelsProgramTest, TheTunerPicksTheDraftANoviceWinsAndKeepsTheOtherPicks) {
    testsupport::TempFolder folder;
    const std::vector<std::string> easy{"11122233311", "2223331112", "33311122233"};
    for (int level = 2; level <= 4; ++level) {
        for (int draft = 0; draft < 2; ++draft) {
            testsupport::writeFile(folder / ("drafts/draft_" + std::to_string(draft) +
                                             "/levels/world1/level_" + std::to_string(level) + ".xml"),
                                   levelFile(level == 3 && draft == 0 ? hopelessRows() : easy));
        }
    }
    // The first three numbers are world, level and draft. Level 3 starts on its hopeless draft 0,
    // so the tuner has to move it; level 4 starts on draft 1.
    testsupport::writeFile(folder / "drafts/chosen.txt", "1 2 0 0\n1 3 0 0\n1 4 1 0\n");
    ASSERT_EQ(runLevels("tune " + folder / "drafts" + " " + folder / "picks.inc" +
                        " --worlds 1 --levels 2-4 --runs 3 --jobs 2 --quiet"),
              0);
    std::vector<std::string> picks;
    for (const std::string& line : lines(folder / "picks.inc")) {
        // Comment lines in the picks file are skipped; any other line counts, so an unexpected one
        // fails the comparison.
        if (line.rfind("//", 0) != 0) {
            picks.push_back(line);
        }
    }
    // Level 2 stays on draft 0 and gets no line.
    EXPECT_EQ(picks, (std::vector<std::string>{"{1, 3, 1},", "{1, 4, 1},"}));
}

TEST(LevelsProgramTest, BadArgumentsAreRefused) {
    // Among these are a missing or unknown command, counts of zero, a reversed range, worlds and
    // levels out of range, unknown names and a missing output file.
    for (const char* arguments :
         {"", "play", "check --runs 0", "check --levels 5-2", "check --levels 1-301", "check --worlds 3",
          "preview 3:1 x.png", "preview 1:0 x.png", "sheet 1", "check --every", "check --player pro",
          "check --opening-runs 0", "tune drafts", "tune drafts picks.inc --runs 0"}) {
        // Exactly 2 is expected, so a crash or an ordinary failure does not pass as a refusal.
        EXPECT_EQ(runLevels(arguments), 2) << arguments;
    }
}

} // namespace
