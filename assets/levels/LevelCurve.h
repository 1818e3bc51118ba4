// The tunable difficulty curve of the level generator: one row per range of levels and world.
#pragma once

#include <array>

namespace assets {

// Kinds a level file may place (bomb, rocket, arrow and move are launcher-only).
enum class Kind { Stone, Air, Coin, Fill, Liquid, Colourful, Magic, Trap, Key, Count };

struct LevelParams {
    int colours = 3;
    int rowsMin = 4;
    int rowsMax = 5;
    // Share of the board's cells given to each kind (Key: number of keys).
    std::array<double, static_cast<int>(Kind::Count)> density{};
    double keyChance = 0; // world 1: chance that a level carries a key as a second way to win
    double gapChance = 0; // shapes with holes and hanging clusters
    // World 2: rows of bubbles under the key (the key no higher than row 2, so that on a tall board it
    // is hidden at the start and revealed as the board sinks).
    int keyRowsBelow = 0;
};

class LevelCurve {
public:
    static constexpr int kLevels = 300;

    // The parameters of one level, with the kind introductions, breathers and set pieces applied.
    static LevelParams at(int world, int level);
    // The level that first shows a kind (0: never in this world).
    static int introduction(int world, Kind kind);
    static bool isBreather(int level) { return level % 5 == 0 && level % 25 != 0; }
    static bool isSetPiece(int level) { return level % 25 == 0; }

private:
    static LevelParams base(int world, int level);
};

} // namespace assets
