// Feeds arbitrary bytes to the desktop leaderboard as its file: reading never crashes, and a submitted
// total that beats the board's best is kept and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzScratch.h"
#include "host/common/ScoreBoard.h"

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path path = fuzz::makeScratchFolder("fuzz-board");
    return path;
}

const std::string& file() {
    static const std::string path = (folder() / "leaderboard").string();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::emptyFolder(folder());
    fuzz::writeInput(file(), data, size);
    host::ScoreBoard board(file());
    const auto totals = board.bestTotals();
    const auto best = totals.find(1);
    const int better =
        best == totals.end() ? 0 : (best->second < 2147483647 ? best->second + 1 : best->second);
    const bool kept = board.submit(better, 1);
    if (kept && board.bestTotals().at(1) != better)
        std::abort();
    return 0;
}
