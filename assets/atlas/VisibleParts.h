// VisibleParts: the few rectangles of a large, mostly see-through picture that hold all its visible
// texels, so the engine fills only those. Each rectangle reaches two texels past every visible texel,
// so a bilinear sample outside all of them reads only texels with zero alpha and blends nothing:
// the picture looks the same drawn whole or by its parts.
#pragma once

#include <cstdint>
#include <vector>

namespace assets {

struct PartRect {
    int x, y, width, height; // picture pixels, origin at the top left
};

class VisibleParts {
public:
    // Pictures below this many pixels, or saving less than a quarter of their area, stay whole.
    static constexpr int kMinPixels = 256 * 256;
    static constexpr int kMaxParts = 16;

    // Nothing when the picture is best drawn whole.
    static std::vector<PartRect> of(const std::vector<uint8_t>& rgba, int width, int height);

private:
    using Runs = std::vector<std::pair<int, int>>; // [first, last] columns
    static Runs bandRuns(const std::vector<uint8_t>& rgba, int width, int height, int top, int bottom);
};

} // namespace assets
