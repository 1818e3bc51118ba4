// Feeds arbitrary bytes to the desktop leaderboard as its file: reading never crashes, and a submitted
// total that beats the board's best is kept and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/base/Log.h"
#include "host/ScoreBoard.h"

namespace {

const std::string& file() {
    static const std::string path = [] {
        // Memory-backed when possible: every input is written, synced and renamed.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "fuzz-board-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        engine::setLogSink([](const std::string&) {});
        return pattern + "/leaderboard";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(file(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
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
