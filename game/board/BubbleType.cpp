/*
 * Keeps the properties of each bubble kind in one constant table and answers questions about kinds
 * from it or from the enum's number ranges. Lookups by type index the table directly, while
 * lookups by level character search it. Unknown input ends at None in both cases, so callers need
 * no error path. The colour functions use only the numeric layout of the enum, which therefore
 * must not be reordered on its own.
 */
#include "board/BubbleType.h"

#include <array>

namespace {

// The position of an entry must equal its enum value, because bubbleKindInfo() uses the type as
// the index. Level characters must stay unique, since the search stops at the first match. '0' is
// deliberately absent here: the level reader uses it for an empty cell.
constexpr std::array<BubbleKindInfo, kBubbleTypeCount> kKinds = {{
    {None, "None", '\0', nullptr, 1, 1, IdleEffect::None},
    {Normal1, "Normal1", '1', "ball_1.png", 1, 1, IdleEffect::None},
    {Normal2, "Normal2", '2', "ball_2.png", 1, 1, IdleEffect::None},
    {Normal3, "Normal3", '3', "ball_3.png", 1, 1, IdleEffect::None},
    {Normal4, "Normal4", '4', "ball_4.png", 1, 1, IdleEffect::None},
    {Normal5, "Normal5", '5', "ball_5.png", 1, 1, IdleEffect::None},
    {Normal6, "Normal6", '6', "ball_6.png", 1, 1, IdleEffect::None},
    {Normal7, "Normal7", '7', "ball_7.png", 1, 1, IdleEffect::None},
    {Stone, "Stone", '8', "ball_stone.png", 1, 1, IdleEffect::None},
    {Fill1, "Fill1", '9', "ball_fill_1.png", 1, 1, IdleEffect::PulsingHat},
    {Fill2, "Fill2", 'a', "ball_fill_2.png", 1, 1, IdleEffect::PulsingHat},
    {Fill3, "Fill3", 'b', "ball_fill_3.png", 1, 1, IdleEffect::PulsingHat},
    {Fill4, "Fill4", 'c', "ball_fill_4.png", 1, 1, IdleEffect::PulsingHat},
    {Fill5, "Fill5", 'd', "ball_fill_5.png", 1, 1, IdleEffect::PulsingHat},
    {Fill6, "Fill6", 'e', "ball_fill_6.png", 1, 1, IdleEffect::PulsingHat},
    {Fill7, "Fill7", 'f', "ball_fill_7.png", 1, 1, IdleEffect::PulsingHat},
    {Air, "Air", 'g', "ball_air.png", 1, 1, IdleEffect::None},
    {Liquid1, "Liquid1", 'h', "ball_liquid_1.png", 1, 1, IdleEffect::None},
    {Liquid2, "Liquid2", 'i', "ball_liquid_2.png", 1, 1, IdleEffect::None},
    {Liquid3, "Liquid3", 'j', "ball_liquid_3.png", 1, 1, IdleEffect::None},
    {Liquid4, "Liquid4", 'k', "ball_liquid_4.png", 1, 1, IdleEffect::None},
    {Liquid5, "Liquid5", 'l', "ball_liquid_5.png", 1, 1, IdleEffect::None},
    {Liquid6, "Liquid6", 'm', "ball_liquid_6.png", 1, 1, IdleEffect::None},
    {Liquid7, "Liquid7", 'n', "ball_liquid_7.png", 1, 1, IdleEffect::None},
    {Coin, "Coin", 'o', "ball_coin.png", 1, 1, IdleEffect::None},
    {Key, "Key", 'p', "ball_key.png", 4, 3, IdleEffect::Loop},
    {Trap, "Trap", 'q', "ball_trap.png", 4, 2, IdleEffect::Loop},
    {Move, "Move", 'r', "ball_move.png", 1, 1, IdleEffect::Spin},
    {Colorful, "Colorful", 's', "ball_colorful.png", 1, 1, IdleEffect::Spin},
    {Bomb, "Bomb", 't', "ball_bomb.png", 5, 2, IdleEffect::Loop},
    {Rocket, "Rocket", 'u', "ball_rocket.png", 5, 1, IdleEffect::Loop},
    {Arrow, "Arrow", 'v', "ball_arrow.png", 1, 1, IdleEffect::None},
    {Magic, "Magic", 'w', "ball_magic.png", 1, 1, IdleEffect::None},
}};

}  // namespace

bool isValidBubbleType(int type) {
    return type >= 0 && type < kBubbleTypeCount;
}

// A type out of range gets the None entry, whose picture is nullptr, so the reference is valid for
// every argument.
const BubbleKindInfo& bubbleKindInfo(int type) {
    return kKinds[isValidBubbleType(type) ? type : None];
}

BubbleType bubbleTypeOfChar(char ch) {
    if (ch == '\0') {
        return None;
    }
    for (const BubbleKindInfo& info : kKinds) {
        if (info.levelChar == ch) {
            return info.type;
        }
    }
    return None;
}

// The subtraction maps each family onto 1 to 7: Fill3 is 11 and gives 3, Liquid2 is 18 and gives
// 2. This holds only while the three families list their colours in the same order.
int colorOf(int type) {
    if (type >= Normal1 && type <= Normal7) {
        return type;
    }
    if (type >= Fill1 && type <= Fill7) {
        return type - 8;
    }
    if (type >= Liquid1 && type <= Liquid7) {
        return type - 16;
    }
    return 0;
}

// Liquids fail this test even though colorOf() returns a colour for them.
bool isColorType(int type) {
    return (type >= Normal1 && type <= Normal7) || (type >= Fill1 && type <= Fill7);
}

bool isPlainColorType(int type) {
    return type >= Normal1 && type <= Normal7;
}

bool isFillType(int type) {
    return type >= Fill1 && type <= Fill7;
}
