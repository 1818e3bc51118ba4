// ScoreBoard: reading and atomically rewriting the best totals.
#include "host/common/ScoreBoard.h"

#include "engine/base/Excerpt.h"
#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/WholeFile.h"

#include <filesystem>
#include <sstream>

namespace host {

// Keeps the best total of each board in a text file, read afresh for each query and each
// submission; the object itself holds just the path. A submission parses the file, compares the
// new total with that board's best and rewrites the whole file when it is higher. If the parser
// had to skip lines, their text must first be kept in a second file, or the save is given up.
ScoreBoard::ScoreBoard(std::string path) : mPath(std::move(path)) {}

ScoreBoard::Contents ScoreBoard::read() const {
    Contents contents;
    const engine::WholeFile::Result file =
        engine::WholeFile::read(mPath, engine::WholeFile::Links::NotFollowed);
    // A missing file counts as readable, so the first submission can create it; other failures
    // make submit() refuse.
    contents.readable = file.ok() || file.status == engine::WholeFile::Status::Missing;
    contents.text = file.data;
    std::istringstream in(file.data);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::istringstream fields(line);
        int board = 0;
        int total = 0;
        std::string rest;
        // A line must hold exactly two ints: "0 1200" passes, while "0", "0 1200 x" and a number
        // too large for an int are ignored. An empty line is skipped uncounted.
        if (!(fields >> board >> total) || (fields >> rest)) {
            if (!line.empty() && contents.ignoredLines++ == 0)
                engine::log("Leaderboard: line %d of \"%s\" ignored: %s", lineNumber, mPath.c_str(),
                            engine::Excerpt::quote(line).c_str());
            continue;
        }
        // When a board is repeated, its last line wins.
        contents.totals[board] = total;
    }
    if (contents.ignoredLines > 1)
        engine::log("Leaderboard: %d more lines of \"%s\" ignored", contents.ignoredLines - 1, mPath.c_str());
    return contents;
}

std::map<int, int> ScoreBoard::bestTotals() const {
    return read().totals;
}

bool ScoreBoard::submit(int total, int board) {
    Contents contents = read();
    if (!contents.readable) {
        engine::log("Leaderboard: \"%s\" could not be read; a new best is not saved over it", mPath.c_str());
        return false;
    }
    std::map<int, int>& totals = contents.totals;
    const auto best = totals.find(board);
    // An equal total is no new best; a board without an entry takes any total.
    if (best != totals.end() && best->second >= total)
        return false;
    totals[board] = total;
    if (contents.ignoredLines > 0 && !keepAside(contents.text))
        return false;

    std::string text;
    for (const auto& [each, value] : totals)
        text += std::to_string(each) + " " + std::to_string(value) + "\n";
    return engine::AtomicFile::replace(mPath, text);
}

bool ScoreBoard::keepAside(const std::string& original) const {
    const std::string aside = engine::AtomicFile::asideName(mPath);
    if (!engine::AtomicFile::createNew(aside, original)) {
        engine::log("Leaderboard: \"%s\" could not be kept aside; it is not rewritten", mPath.c_str());
        return false;
    }
    engine::log("Leaderboard: \"%s\" had lines that were ignored; the original is kept as \"%s\"",
                mPath.c_str(), aside.c_str());
    return true;
}

} // namespace host
