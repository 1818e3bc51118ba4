// ScoreBoard: reading and atomically rewriting the best totals.
#include "host/common/ScoreBoard.h"

#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/WholeFile.h"

#include <sstream>

namespace host {

ScoreBoard::ScoreBoard(std::string path) : mPath(std::move(path)) {}

std::map<int, int> ScoreBoard::bestTotals() const {
    std::map<int, int> totals;
    std::istringstream in(engine::WholeFile::read(mPath).data);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::istringstream fields(line);
        int board = 0;
        int total = 0;
        std::string rest;
        if (!(fields >> board >> total) || (fields >> rest)) {
            if (!line.empty())
                engine::log("Leaderboard: line %d of \"%s\" ignored", lineNumber, mPath.c_str());
            continue;
        }
        totals[board] = total;
    }
    return totals;
}

bool ScoreBoard::submit(int total, int board) {
    std::map<int, int> totals = bestTotals();
    const auto best = totals.find(board);
    if (best != totals.end() && best->second >= total)
        return false;
    totals[board] = total;

    std::string text;
    for (const auto& [each, value] : totals)
        text += std::to_string(each) + " " + std::to_string(value) + "\n";
    return engine::AtomicFile::replace(mPath, text);
}

} // namespace host
