// Shelf packing: tallest first, left to right, narrowest atlas width that fits.
#include "atlas/AtlasPacker.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace assets {

namespace {

// Packs frame sizes onto shelves at five trial widths and keeps the attempt with the smallest
// area. pack gives tryWidth a fresh result each time, since a failed try can leave its output half
// filled. A frame is turned when it is over one and a half times as tall as wide: 10 x 16 becomes
// 16 x 10, while 10 x 15 stays.
bool turns(const std::pair<int, int>& size) { return size.second > size.first * 3 / 2 && size.second <= AtlasPacker::kMaxSide; }

}  // namespace

bool AtlasPacker::tryWidth(const std::vector<std::pair<int, int>>& sizes, int width, PackResult& out) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    auto placed = [&](size_t i) {
        auto [w, h] = sizes[i];
        return turns(sizes[i]) ? std::pair{h, w} : std::pair{w, h};
    };
    // Equal placed sizes keep their input order, so the same list gives the same atlas.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (placed(a).second != placed(b).second) return placed(a).second > placed(b).second;
        return placed(a).first > placed(b).first;
    });
    out.rects.assign(sizes.size(), {});
    int shelfY = 0, shelfHeight = 0, x = 0, usedWidth = 0;
    for (size_t i : order) {
        auto [w, h] = placed(i);
        int slotW = w + 2 * kPadding, slotH = h + 2 * kPadding;
        if (slotW > width) return false;
        if (x + slotW > width) {
            shelfY += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        out.rects[i] = {x + kPadding, shelfY + kPadding, turns(sizes[i])};
        x += slotW;
        usedWidth = std::max(usedWidth, x);
        shelfHeight = std::max(shelfHeight, slotH);
    }
    // The width actually reached counts, not the trial width, so unused space on the right is
    // cropped.
    out.width = usedWidth;
    out.height = shelfY + shelfHeight;
    return out.height <= kMaxSide;
}

PackResult AtlasPacker::pack(const std::vector<std::pair<int, int>>& sizes) {
    PackResult best;
    long bestArea = -1;
    for (int width : {256, 512, 1024, 1536, 2048}) {
        PackResult attempt;
        if (!tryWidth(sizes, width, attempt)) continue;
        long area = long(attempt.width) * attempt.height;
        // The strict comparison leaves a tie with the narrower trial width.
        if (bestArea < 0 || area < bestArea) {
            best = attempt;
            bestArea = area;
        }
    }
    if (bestArea < 0) throw std::runtime_error("frames do not fit into one 2048 x 2048 atlas");
    return best;
}

}  // namespace assets
