// Level files: the format, the paths and every kind of broken file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/LevelReader.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"

namespace {

// Reads level files from the fixture folder, or level text from memory, and checks both the
// resulting layout and the log. SetUp sends log lines into a vector that logged searches, so a
// test can demand a message or demand silence. The broken files run through one parameterized test
// that inherits this set-up, and a few special cases follow on their own.
class LevelReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
        engine::Files::instance().setResourceRoot(POPCOMB_TEST_FIXTURES);
        engine::Files::instance().setSearchPaths({});
    }
    // The sink captured this fixture, so it has to go before the fixture does, or a later log line
    // would write into a destroyed vector.
    void TearDown() override { engine::setLogSink({}); }

    bool logged(const std::string& text) const {
        for (const std::string& line : lines) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> lines;
};

TEST_F(LevelReaderTest, PathsFollowTheGameType) {
    EXPECT_EQ(LevelReader::levelPath(2, 7), "levels/world2/level_7.xml");
    EXPECT_EQ(LevelReader::levelPath(1, 7), "levels/world1/level_7.xml");
    // A type other than 1 or 2 still yields a path: 3 reads from the world1 folder.
    EXPECT_EQ(LevelReader::levelPath(3, 300), "levels/world1/level_300.xml");
}

TEST_F(LevelReaderTest, ReadsRowsBelowTheFirstChildOfTheRoot) {
    const auto layout = LevelReader::load("levels/world1/level_1.xml");
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->maxRow, 12);
    // The total is maxRow plus the 14 rows of the board: 12 + 14 = 26.
    EXPECT_EQ(layout->totalRows, 26);
    EXPECT_EQ(layout->rows, (std::vector<std::string>{"1102", "0", "3"}));
    // Only non-zero characters count as bubbles: 1, 1 and 2 from the first row, none from the
    // second, 3 from the third.
    EXPECT_EQ(layout->bubbleCount, 4);
    EXPECT_TRUE(lines.empty());
}

// A playable case still yields a layout after the bad parts are skipped. Its rows are compared
// only then, so the unplayable cases leave them empty.
struct BrokenCase {
    const char* file;
    bool playable;
    std::vector<std::string> rows;
    const char* logText;
};

// GoogleTest finds this overload by argument type and prints the file name for a failing case
// instead of raw bytes.
void PrintTo(const BrokenCase& broken, std::ostream* out) {
    *out << broken.file;
}

class BrokenLevelTest : public LevelReaderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenLevelTest, IsLoggedWithTheFileNameAndSkipsWhatDoesNotFit) {
    const BrokenCase& broken = GetParam();
    const std::string path = std::string("broken/") + broken.file;
    const auto layout = LevelReader::load(path);
    EXPECT_EQ(layout.has_value(), broken.playable);
    if (layout) {
        EXPECT_EQ(layout->rows, broken.rows);
    }
    EXPECT_TRUE(logged(path)) << "no log line names " << path;
    EXPECT_TRUE(logged(broken.logText)) << "expected a line with: " << broken.logText;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenLevelTest,
    ::testing::Values(
        BrokenCase{"missing.xml", false, {}, "missing or unreadable"},
        BrokenCase{"not_well_formed.xml", false, {}, "not well-formed XML"},
        BrokenCase{"no_root.xml", false, {}, "no root element"},
        BrokenCase{"no_child.xml", false, {}, "no child element"},
        BrokenCase{"row_without_text.xml", true, {"12", "", "3"}, "row 1 has no text"},
        BrokenCase{"too_wide.xml", true, {"12341234123", "1234123412"}, "beyond column 10"},
        BrokenCase{"too_many_rows.xml",
                   true,
                   {"1", "2", "3", "4", "5", "6", "7", "8", "9", "1", "2", "3", "4", "5"},
                   "rows from row 14 on are beyond the board's 14 rows"},
        BrokenCase{"negative_max_row.xml", true, {"1"}, "maxRow -7 is negative"},
        BrokenCase{"unknown_characters.xml", true, {"1020"}, "unknown character 0x78"},
        BrokenCase{"only_empty_cells.xml", false, {}, "no bubble on the board"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
        // Parameter names may not contain a dot, so the extension is cut: no_root.xml becomes
        // no_root.
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

TEST_F(LevelReaderTest, OddRowsHoldTenCells) {
    const auto layout = LevelReader::load("broken/too_wide.xml");
    ASSERT_TRUE(layout);
    EXPECT_TRUE(logged("row 1 has 11 cells, the 1 beyond column 9 skipped"));
}

TEST_F(LevelReaderTest, ALargeMaxRowIsBounded) {
    // Twenty nines exceed even an unsigned 64-bit integer, so the value has to be bounded while it
    // is read; the log still quotes the digits as written.
    const std::string text = "<l><b maxRow=\"99999999999999999999\"><r>1</r></b></l>";
    const auto layout = LevelReader::parse("huge.xml", text.data(), text.size());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->maxRow, LevelReader::kMaxLevelRows);
    EXPECT_TRUE(logged("huge.xml: maxRow 99999999999999999999 is too large"));
}

TEST_F(LevelReaderTest, AMissingMaxRowTakesTheRowCount) {
    const std::string text = "<l><b><r>1</r><r>2</r></b></l>";
    const auto layout = LevelReader::parse("nomax.xml", text.data(), text.size());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->totalRows, 2 + 14);
    EXPECT_TRUE(logged("nomax.xml: no maxRow, using its 2 rows"));
}

}  // namespace
