/*
 * Cuts a picture into bands of rows, finds the column ranges each band has to cover, and turns
 * them into rectangles. of() asks bandRuns() for one band at a time and lengthens the latest
 * rectangles while the ranges repeat, so a tall shape costs few parts. At the end it weighs
 * covered area and part count against the limits, and an empty result means the picture stays
 * whole.
 */
#include "atlas/VisibleParts.h"

#include <algorithm>
#include <utility>

namespace assets {

namespace {

constexpr int kMargin = 2; // texels beyond the last visible one; bilinear taps reach one
constexpr int kBand = 16;  // rows per band
constexpr int kMerge = 24; // see-through gaps narrower than this are filled anyway

} // namespace

VisibleParts::Runs VisibleParts::bandRuns(const std::vector<uint8_t>& rgba, int width, int height, int top,
                                          int bottom) {
    std::vector<bool> visible(size_t(width), false);
    // Rows just outside the band count too, which gives the margin above and below: a texel in row
    // 17 also shows up in the band of rows 0 to 15.
    for (int y = std::max(0, top - kMargin); y < std::min(height, bottom + kMargin); ++y) {
        const uint8_t* row = &rgba[size_t(y) * width * 4];
        for (int x = 0; x < width; ++x) {
            if (row[x * 4 + 3] != 0)
                visible[size_t(x)] = true;
        }
    }
    Runs runs;
    for (int x = 0; x < width; ++x) {
        if (!visible[size_t(x)])
            continue;
        const int first = std::max(0, x - kMargin);
        const int last = std::min(width - 1, x + kMargin);
        // Both ends already include the margin: texels at columns 20 and 50 give 22 and 48, a gap
        // of 26, so a new run starts.
        if (!runs.empty() && first - runs.back().second <= kMerge)
            runs.back().second = std::max(runs.back().second, last);
        else
            runs.emplace_back(first, last);
    }
    return runs;
}

std::vector<PartRect> VisibleParts::of(const std::vector<uint8_t>& rgba, int width, int height) {
    if (width * height < kMinPixels)
        return {};
    std::vector<PartRect> parts;
    Runs previous;
    size_t previousFirst = 0; // parts of the band above that the next band may lengthen
    long long area = 0;
    for (int top = 0; top < height; top += kBand) {
        const int bottom = std::min(height, top + kBand);
        Runs runs = bandRuns(rgba, width, height, top, bottom);
        if (runs == previous && !runs.empty()) {
            for (size_t i = previousFirst; i < parts.size(); ++i)
                parts[i].height += bottom - top;
        } else {
            previousFirst = parts.size();
            for (const auto& [first, last] : runs)
                parts.push_back({first, top, last - first + 1, bottom - top});
        }
        for (const auto& [first, last] : runs)
            area += (long long)(last - first + 1) * (bottom - top);
        previous = std::move(runs);
    }
    // A wholly see-through picture has no parts, so it comes back empty as well.
    const bool worthIt = area * 4 <= (long long)width * height * 3 && int(parts.size()) <= kMaxParts;
    return worthIt ? parts : std::vector<PartRect>{};
}

} // namespace assets
