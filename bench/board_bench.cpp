// Cell look-ups on a full board of 40 level rows (the largest levels) plus the spare rows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Game.h"
#include "board/BoardGeometry.h"
#include "board/BubbleMap.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/testing/HeadlessHarness.h"

namespace {

// Both benchmarks take their row bounds from this value, so the walk over the cells follows the
// size of the level that is written.
constexpr int kLevelRows = 40;

// The text is one digit from '1' to '7' per cell, for example row 3, column 6 gives 9 % 7 = 2 and
// so '3'. The stream closes as the function returns, so the file is complete before the caller
// uses the path.
std::string writeFullLevel() {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "popcomb-board-bench";
    std::filesystem::create_directories(root / "levels" / "world1");
    std::ofstream file(root / "levels" / "world1" / "level_1.xml");
    file << "<level><board maxRow=\"" << kLevelRows << "\">";
    for (int row = 0; row < kLevelRows; ++row) {
        file << "<row>";
        for (int col = 0; col < columnsInRow(row); ++col) {
            file << static_cast<char>('1' + (row + col) % 7);
        }
        file << "</row>";
    }
    file << "</board></level>";
    return root.string();
}

struct FullBoard {
    FullBoard() {
        engine::setLogSink([](const std::string&) {});
        engine::Files::instance().setResourceRoot(writeFullLevel());
        board = BubbleMap::createBubbleMap(World1, 1);
        board->retain();
    }
    // The board is released in the destructor body, which runs before the harness member is
    // destroyed.
    ~FullBoard() {
        board->release();
        engine::setLogSink({});
    }

    engine::testing::HeadlessHarness harness;
    BubbleMap* board = nullptr;
};

void BM_FindBubble(benchmark::State& state) {
    FullBoard full;
    int row = 0;
    int col = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(full.board->findBubble(row, col));
        col = col == 10 ? 0 : col + 1;
        // The row moves on only when the column has just wrapped to 0, so (0, 10) is followed by
        // (1, 0).
        row = col == 0 ? (row + 1) % (kLevelRows + kSpareRows) : row;
    }
}
BENCHMARK(BM_FindBubble);

void BM_GetAroundBubbles(benchmark::State& state) {
    FullBoard full;
    Bubble* around[6];
    int row = 0;
    int col = 0;
    for (auto _ : state) {
        full.board->getAroundBubbles(around, row, col);
        benchmark::DoNotOptimize(around);
        col = col == 10 ? 0 : col + 1;
        // Wraps at the level rows alone, so a spare row is never the centre of a look-up.
        row = col == 0 ? (row + 1) % kLevelRows : row;
    }
}
BENCHMARK(BM_GetAroundBubbles);

}  // namespace
