// Maximal-rectangles packing: every slot goes to the free space where its bottom edge lands highest
// (then leftmost); the free spaces are all maximal empty rectangles. Tried over a range of atlas
// widths and two orders, keeping the smallest area.
#include "atlas/AtlasPacker.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace assets {

namespace {

// The shape rule sees the frame's own size without padding, while Never and Always skip it, so
// parts can follow their whole picture's turn.
bool turns(const PackItem& item) {
    switch (item.turn) {
    case PackItem::Turn::ByShape:
        return AtlasPacker::turnsByShape(item.width, item.height);
    case PackItem::Turn::Never:
        return false;
    case PackItem::Turn::Always:
        return true;
    }
    return false;
}

// Padding is added on both sides of each axis. A 10 x 40 frame turns, so its slot is 44 wide and
// 14 high.
std::pair<int, int> slotOf(const PackItem& item) {
    const int pad = 2 * AtlasPacker::kPadding;
    return turns(item) ? std::pair{item.height + pad, item.width + pad}
                       : std::pair{item.width + pad, item.height + pad};
}

} // namespace

bool AtlasPacker::turnsByShape(int width, int height) {
    // Integer division rounds the limit down: at width 5 it is 7, so height 8 turns and 7 does
    // not.
    return height > width * 3 / 2 && height <= kMaxSide;
}

// Spaces overlap each other, so a new slot can cut several of them, not only the one it was placed
// in.
void AtlasPacker::place(std::vector<Space>& free, const Space& used) {
    std::vector<Space> next;
    for (const Space& s : free) {
        const bool apart =
            used.x >= s.x + s.w || used.x + used.w <= s.x || used.y >= s.y + s.h || used.y + used.h <= s.y;
        if (apart) {
            next.push_back(s);
            continue;
        }
        // Up to four full-length strips remain around the slot. A 44 x 14 slot at the corner of a
        // 100 x 2048 space leaves {44,0,56,2048} and {0,14,100,2034}, which share an area.
        if (used.x > s.x)
            next.push_back({s.x, s.y, used.x - s.x, s.h});
        if (used.x + used.w < s.x + s.w)
            next.push_back({used.x + used.w, s.y, s.x + s.w - used.x - used.w, s.h});
        if (used.y > s.y)
            next.push_back({s.x, s.y, s.w, used.y - s.y});
        if (used.y + used.h < s.y + s.h)
            next.push_back({s.x, used.y + used.h, s.w, s.y + s.h - used.y - used.h});
    }
    auto inside = [](const Space& a, const Space& b) {
        return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
    };
    free.clear();
    for (size_t i = 0; i < next.size(); ++i) {
        bool covered = false;
        // Equal spaces lie inside each other, so without the index test both would be dropped and
        // free room lost.
        for (size_t j = 0; j < next.size() && !covered; ++j) {
            // Of two equal spaces the first stays.
            covered = j != i && inside(next[i], next[j]) && (!inside(next[j], next[i]) || j < i);
        }
        if (!covered)
            free.push_back(next[i]);
    }
}

// Returns false at the first item without a space, leaving out half filled.
bool AtlasPacker::tryWidth(const std::vector<PackItem>& items, int width, bool byArea, PackResult& out) {
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps equal slots in input order, so the same input gives the same atlas.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        auto [aw, ah] = slotOf(items[a]);
        auto [bw, bh] = slotOf(items[b]);
        if (byArea && aw * ah != bw * bh)
            return aw * ah > bw * bh;
        return ah != bh ? ah > bh : aw > bw;
    });
    std::vector<Space> free{{0, 0, width, kMaxSide}};
    out.rects.assign(items.size(), {});
    out.width = out.height = 0;
    for (size_t i : order) {
        auto [w, h] = slotOf(items[i]);
        const Space* best = nullptr;
        for (const Space& s : free) {
            if (w > s.w || h > s.h)
                continue;
            // The item's height is fixed here, so the smallest y also gives the highest bottom
            // edge.
            if (!best || s.y < best->y || (s.y == best->y && s.x < best->x))
                best = &s;
        }
        if (!best)
            return false;
        // The values are copied because place() rebuilds the list that best points into.
        const Space used{best->x, best->y, w, h};
        out.rects[i] = {used.x + kPadding, used.y + kPadding, turns(items[i])};
        out.width = std::max(out.width, used.x + w);
        out.height = std::max(out.height, used.y + h);
        place(free, used);
    }
    return true;
}

PackResult AtlasPacker::pack(const std::vector<PackItem>& items) {
    // Trial widths run from the widest single slot to all slots in one row. An empty list leaves
    // widest at 0, so nothing is tried and pack throws.
    int narrowest = 1, widest = 0;
    for (const PackItem& item : items) {
        auto [w, h] = slotOf(item);
        narrowest = std::max(narrowest, w);
        widest += w;
    }
    widest = std::min(widest, kMaxSide);
    PackResult best;
    long bestArea = -1;
    constexpr int kWidthStep = 4;
    for (int width = narrowest; width <= widest; width += kWidthStep) {
        for (bool byArea : {false, true}) {
            PackResult attempt;
            if (!tryWidth(items, width, byArea, attempt))
                continue;
            // The area comes from the extent really used, which can be narrower than the trial
            // width.
            const long area = long(attempt.width) * attempt.height;
            // On a tie the earlier attempt stays, meaning the narrower trial width, then the order
            // by height.
            if (bestArea < 0 || area < bestArea) {
                best = std::move(attempt);
                bestArea = area;
            }
        }
    }
    if (bestArea < 0)
        throw std::runtime_error("frames do not fit into one 2048 x 2048 atlas");
    return best;
}

} // namespace assets
