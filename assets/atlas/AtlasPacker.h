// Deterministic packing of frames into one atlas of at most 2048 x 2048, as small as it can find.
#pragma once

#include <vector>

namespace assets {

struct PackedRect {
    int x = 0; // top-left of the slot's picture (inside the padding)
    int y = 0;
    bool rotated = false; // turned 90 degrees clockwise: occupies height x width
};

struct PackResult {
    int width = 0;
    int height = 0;
    std::vector<PackedRect> rects; // in input order
};

struct PackItem {
    enum class Turn { ByShape, Never, Always };
    int width = 0;
    int height = 0;
    Turn turn = Turn::ByShape;
};

class AtlasPacker {
public:
    static constexpr int kMaxSide = 2048;
    static constexpr int kPadding = 2; // extruded border on every side of a frame

    // Frames clearly taller than wide are turned a quarter clockwise.
    static bool turnsByShape(int width, int height);

    // Sizes are the frames' own (unrotated) sizes; ByShape items turn as turnsByShape says.
    // Throws std::runtime_error when they do not fit.
    static PackResult pack(const std::vector<PackItem>& items);

private:
    struct Space {
        int x, y, w, h;
    };
    static bool tryWidth(const std::vector<PackItem>& items, int width, bool byArea, PackResult& out);
    static void place(std::vector<Space>& free, const Space& used);
};

} // namespace assets
