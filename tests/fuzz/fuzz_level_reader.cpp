// Feeds arbitrary bytes to the level reader: it must never crash, and what it returns must fit a board.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "board/BoardGeometry.h"
#include "board/BubbleType.h"
#include "board/LevelReader.h"
#include "engine/base/Log.h"

// Parses the input as a level and, when a layout comes back, recounts its cells to check that row
// totals, row widths, cell characters and bubble count agree; a mismatch aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static's initialiser runs once, so the log sink is replaced on the first input and stays
    // in place for later ones.
    static const bool silenced = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)silenced;
    const auto layout = LevelReader::parse("fuzz.xml", reinterpret_cast<const char*>(data), size);
    if (!layout) {
        return 0;
    }
    if (layout->totalRows != layout->maxRow + kSpareRows || layout->maxRow < 0 ||
        layout->maxRow > LevelReader::kMaxLevelRows ||
        static_cast<int>(layout->rows.size()) > layout->totalRows) {
        std::abort();
    }
    int bubbles = 0;
    for (size_t row = 0; row < layout->rows.size(); ++row) {
        const std::string& cells = layout->rows[row];
        if (static_cast<int>(cells.size()) > columnsInRow(static_cast<int>(row))) {
            std::abort();
        }
        for (char cell : cells) {
            // '0' marks an empty cell; any other character must map to a bubble type.
            if (cell != '0' && bubbleTypeOfChar(cell) == None) {
                std::abort();
            }
            bubbles += cell != '0' ? 1 : 0;
        }
    }
    // A layout without bubbles must already have been refused by the parser.
    if (bubbles != layout->bubbleCount || bubbles == 0) {
        std::abort();
    }
    return 0;
}
