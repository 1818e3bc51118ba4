// ScoreBoard: the desktop leaderboard, the best submitted total per board, kept in one small file.
#pragma once

#include <map>
#include <string>

namespace host {

// The file holds one "board total" line per board and is replaced atomically on every new best.
class ScoreBoard {
public:
    explicit ScoreBoard(std::string path);

    // Keeps `total` when it beats the board's best; answers whether it did (and was saved).
    bool submit(int total, int board);
    std::map<int, int> bestTotals() const;

private:
    std::string mPath;
};

} // namespace host
