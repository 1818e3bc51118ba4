// ScoreBoard: the desktop leaderboard, the best submitted total per board, kept in one small file.
#pragma once

#include <map>
#include <string>

namespace host {

// The file holds one "board total" line per board and is replaced atomically on every new best.
// A file that is there but cannot be read (no permission, a folder, a symbolic link, which is not
// followed) is never written over; one with lines that are no totals is copied aside as
// "<file>.corrupt-<unix time>" before it is rewritten without them.
class ScoreBoard {
public:
    explicit ScoreBoard(std::string path);

    // Keeps `total` when it beats the board's best; answers whether it did (and was saved).
    bool submit(int total, int board);
    std::map<int, int> bestTotals() const;

private:
    struct Contents {
        std::map<int, int> totals;
        std::string text;
        bool readable = true; // read, or missing
        int ignoredLines = 0;
    };

    Contents read() const;
    bool keepAside(const std::string& original) const;

    std::string mPath;
};

} // namespace host
