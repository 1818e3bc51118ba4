// A colour with straight alpha, components 0..1, and the few blends the art needs.
#pragma once

#include <cstdint>

namespace assets {

// Holds a colour as plain numbers and derives new ones by value, all usable at compile time, which
// lets the palette below be built from hex codes. lighter and darker both go through mix, so one
// interpolation rule serves all the blends. Nothing is clamped.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    static constexpr Color hex(uint32_t rgb, double alpha = 1.0) {
        // Bits above the low 24 are ignored; opacity comes from alpha alone. 0xFFB23E splits into
        // 255, 178 and 62, so r = 1, g = 0.698 and b = 0.243.
        return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
    }
    constexpr Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    constexpr Color mix(Color o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    // The white target carries this colour's own alpha, so the blend leaves opacity alone.
    constexpr Color lighter(double t) const { return mix({1, 1, 1, a}, t); }
    // A component of 0.8 darkened by 0.25 becomes 0.6.
    constexpr Color darker(double t) const { return mix({0, 0, 0, a}, t); }
};

namespace palette {
inline constexpr Color kSkyTop = Color::hex(0x1B1F4B);
inline constexpr Color kSkyMid = Color::hex(0x3A2E6E);
inline constexpr Color kSkyBottom = Color::hex(0x6B3F7A);
inline constexpr Color kPanel = Color::hex(0x141733, 0.85);
inline constexpr Color kPanelBorder = Color::hex(0x8FA2FF);
inline constexpr Color kButtonTop = Color::hex(0xFFB23E);
inline constexpr Color kButtonBottom = Color::hex(0xFF7A1A);
inline constexpr Color kButtonRim = Color::hex(0xFFE2A8);
inline constexpr Color kSecondaryTop = Color::hex(0x5AC8FA);
inline constexpr Color kSecondaryBottom = Color::hex(0x1E88E5);
inline constexpr Color kTextOutline = Color::hex(0x2A1E4A);
inline constexpr Color kGold = Color::hex(0xFFD54A);
inline constexpr Color kStarEmpty = Color::hex(0x4A4F7A);
inline constexpr Color kWhite = Color::hex(0xFFFFFF);
inline constexpr Color kStoneGrey = Color::hex(0x8D8F99);

// Bubble colours of kinds 1 to 7, index 0 unused.
inline constexpr Color kBubble[8] = {Color::hex(0x000000),  Color::hex(0xE53935), Color::hex(0xFDD835),
                                     Color::hex(0x1E88E5),  Color::hex(0x43A047), Color::hex(0x8E24AA),
                                     Color::hex(0xFB8C00),  Color::hex(0x00ACC1)};
}  // namespace palette

}  // namespace assets
