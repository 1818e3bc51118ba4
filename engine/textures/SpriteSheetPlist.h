// SpriteSheetPlist: the frame list of a texture atlas (sprite-sheet plist, formats 2 and 3).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct PlistRect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct PlistPoint {
    float x = 0, y = 0;
};

// One frame as the plist describes it, in atlas pixels with the origin at the top left.
// width/height are the frame's own unrotated size; a rotated frame was turned 90 degrees clockwise
// when packed and so occupies height x width pixels at (x, y). The offset's y axis points up.
struct PlistFrame {
    std::string name;
    float x = 0, y = 0, width = 0, height = 0;
    bool rotated = false;
    float offsetX = 0, offsetY = 0;
    float sourceWidth = 0, sourceHeight = 0;
    bool opaque = false; // optional key "opaque": full alpha in every texel of the region
    // Optional key "parts": the rectangles of the picture (pixels, origin at its top left, unrotated)
    // that hold every texel with any alpha; a sprite at these need not draw the rest.
    std::vector<PlistRect> parts;
    // Optional key "partOrigins", one per part: the picture is not stored whole but as its parts,
    // each at this atlas position (top-left), turned as `rotated` says; `x` and `y` then mean nothing.
    std::vector<PlistPoint> partOrigins;
    std::vector<std::string> aliases;
};

struct SpriteSheetPlist {
    int format = 0;
    std::string textureFileName;
    std::vector<PlistFrame> frames;

    // Parses a whole document; on any fault returns nothing and puts the reason in `error`.
    static std::optional<SpriteSheetPlist> parse(const char* text, size_t size, std::string* error);
};

} // namespace engine
