// The kinds of bubble, with their level-file characters, pictures, strips and idle effects.
#pragma once

#include <cstdint>

enum BubbleType : int32_t {
    None = 0,
    Normal1 = 1,
    Normal2,
    Normal3,
    Normal4,
    Normal5,
    Normal6,
    Normal7,
    Stone = 8,
    Fill1 = 9,
    Fill2,
    Fill3,
    Fill4,
    Fill5,
    Fill6,
    Fill7,
    Air = 16,
    Liquid1 = 17,
    Liquid2,
    Liquid3,
    Liquid4,
    Liquid5,
    Liquid6,
    Liquid7,
    Coin = 24,
    Key = 25,
    Trap = 26,
    Move = 27,
    Colorful = 28,
    Bomb = 29,
    Rocket = 30,
    Arrow = 31,
    Magic = 32,
};

constexpr int kBubbleTypeCount = 33;

// What a bubble does by itself once initialised.
enum class IdleEffect { None, Loop, Spin, PulsingHat };

struct BubbleKindInfo {
    BubbleType type;
    const char* name;
    char levelChar;       // '\0' for None
    const char* picture;  // nullptr for None
    int columns;
    int rows;
    IdleEffect idle;
};

// The one table every reader of kinds uses: level reader, bubble factory, logs.
const BubbleKindInfo& bubbleKindInfo(int type);
// The kind of a level-file character; None for a character outside the table.
BubbleType bubbleTypeOfChar(char ch);
bool isValidBubbleType(int type);
// Colour of a plain (1-7), fill (9-15) or liquid (17-23) kind; 0 for every other kind.
int colorOf(int type);
// Plain and fill bubbles take part in colour matching.
bool isColorType(int type);
bool isPlainColorType(int type);
bool isFillType(int type);
