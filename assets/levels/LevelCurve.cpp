// The curve: colours, rows and kinds by level range; change the tables to tune the game.
#include "levels/LevelCurve.h"

#include <algorithm>

namespace assets {

namespace {

struct Range {
    int last;     // last level of the range
    int colours0; // colours at the start and the end of the range
    int colours1;
    int rowsMin;
    int rowsMax;
    double gap;
};

// World 1 hangs from the ceiling and is pushed down: few rows, room for the pushes.
constexpr Range kWorld1[] = {
    {10, 3, 3, 4, 5, 0.0},   {25, 4, 4, 6, 8, 0.15},  {50, 4, 5, 8, 9, 0.15},   {100, 5, 5, 8, 9, 0.25},
    {150, 5, 6, 8, 10, 0.25}, {200, 6, 6, 9, 10, 0.2}, {250, 6, 7, 9, 10, 0.2}, {300, 7, 7, 10, 10, 0.15},
};

// World 2 rises, then sinks: tall boards whose upper rows come into view as it sinks.
// Its opening levels are short, so that a first-time player reaches the key in a few shots while
// the board is still far from the danger line.
constexpr Range kWorld2[] = {
    {5, 3, 3, 7, 8, 0.0},      {10, 3, 3, 9, 11, 0.0},   {30, 4, 4, 12, 17, 0.1},  {60, 4, 4, 18, 22, 0.2},
    {100, 4, 5, 22, 26, 0.25}, {150, 5, 5, 24, 30, 0.3}, {225, 5, 6, 28, 36, 0.3}, {300, 7, 7, 32, 40, 0.25},
};

struct Introduction {
    Kind kind;
    int level;
    double start; // density right after the introduction
    double full;  // density reached at the last level
};

constexpr Introduction kIntroductions[] = {
    {Kind::Coin, 6, 0.02, 0.04},       {Kind::Stone, 11, 0.03, 0.05}, {Kind::Air, 21, 0.02, 0.05},
    {Kind::Colourful, 31, 0.01, 0.02}, {Kind::Fill, 46, 0.02, 0.05},  {Kind::Liquid, 61, 0.02, 0.05},
    {Kind::Magic, 81, 0.008, 0.015},   {Kind::Trap, 101, 0.01, 0.02},
};

constexpr int kWorld1Keys = 121;

// World 2's late boards carry more traps: a trap costs a quick player as much of the board's fall as
// a slow one, where a deeper dig or more colours cost the slow player most. Their density grows from
// the level after kWorld2TrapsFrom to kWorld2TrapsFactor times the table's at the last level.
constexpr int kWorld2TrapsFrom = 225;
constexpr double kWorld2TrapsFactor = 5.0;

// World 2: rows of bubbles under the key. The first levels keep the key a few shots away, in plain
// view; then it sinks a row deeper every hundred levels. From level 151 on the boards take more
// colours, and the key comes up again: a board of many colours over a shallow key is a matter of
// the right bubble at the right time, which a quick player's lead shrinks less than a deep dig.
int keyDepth(int level) {
    if (level <= 5)
        return 2;
    if (level <= 10)
        return 3;
    if (level <= 150)
        return 4 + (level - 10) / 100;
    return level <= 225 ? 4 : 3;
}

} // namespace

int LevelCurve::introduction(int world, Kind kind) {
    if (kind == Kind::Key)
        return world == 2 ? 1 : kWorld1Keys;
    for (const auto& i : kIntroductions) {
        if (i.kind == kind)
            return i.level;
    }
    return 0;
}

LevelParams LevelCurve::base(int world, int level) {
    const Range* table = world == 2 ? kWorld2 : kWorld1;
    int first = 1;
    const Range* r = table;
    while (level > r->last) {
        first = r->last + 1;
        ++r;
    }
    double t = r->last > first ? double(level - first) / (r->last - first) : 0;
    LevelParams p;
    p.colours = r->colours0 + static_cast<int>((r->colours1 - r->colours0 + 0.999) * t);
    p.colours = std::min(p.colours, std::max(r->colours0, r->colours1));
    int spread = r->rowsMax - r->rowsMin;
    p.rowsMin = r->rowsMin + static_cast<int>(spread * t * 0.5);
    p.rowsMax = std::max(p.rowsMin, r->rowsMin + static_cast<int>(spread * (0.5 + 0.5 * t) + 0.5));
    p.gapChance = r->gap;
    for (const auto& i : kIntroductions) {
        if (level < i.level)
            continue;
        double ramp = double(level - i.level) / (kLevels - i.level);
        p.density[static_cast<int>(i.kind)] = i.start + (i.full - i.start) * ramp;
    }
    if (world == 2) {
        p.density[static_cast<int>(Kind::Key)] = (level > 100 && level % 3 == 0) ? 2 : 1;
        p.keyRowsBelow = keyDepth(level);
        if (level > kWorld2TrapsFrom) {
            const double ramp = double(level - kWorld2TrapsFrom) / (kLevels - kWorld2TrapsFrom);
            p.density[static_cast<int>(Kind::Trap)] *= 1.0 + (kWorld2TrapsFactor - 1.0) * ramp;
        }
    } else if (level >= kWorld1Keys) {
        p.density[static_cast<int>(Kind::Key)] = 1;
        p.keyChance = 0.3;
    }
    return p;
}

LevelParams LevelCurve::at(int world, int level) {
    LevelParams p = base(world, level);
    bool introducing = false;
    for (int k = 0; k < static_cast<int>(Kind::Count); ++k) {
        if (introduction(world, static_cast<Kind>(k)) == level && level > 1)
            introducing = true;
    }
    if (introducing || isBreather(level)) {
        // A new kind gets a smaller board than a breather, so that it is the only new thing to learn.
        const int fewer = world == 2 ? p.rowsMin * 3 / 10 : (introducing ? 3 : 2);
        p.colours = std::max(3, p.colours - (introducing ? 2 : 1));
        p.rowsMin = std::max(world == 2 ? 7 : 4, p.rowsMin - fewer);
        p.rowsMax = std::max(p.rowsMin, p.rowsMax - fewer);
        for (int k = 0; k < static_cast<int>(Kind::Key); ++k)
            p.density[k] *= 0.5;
    } else if (isSetPiece(level)) {
        p.rowsMin = std::min(p.rowsMin + 1, world == 2 ? 40 : 10);
        p.rowsMax = std::min(p.rowsMax + 1, world == 2 ? 40 : 10);
    }
    return p;
}

} // namespace assets
