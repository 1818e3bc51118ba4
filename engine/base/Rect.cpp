// Rect: an axis-aligned rectangle given by its bottom-left origin and its size.
#include "engine/base/Rect.h"

#include <algorithm>

namespace engine {

// Tests and merges rectangles by comparing their edges, which assumes sizes that are not negative.
bool Rect::containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::containsRect(const Rect& other) const {
    return other.getMinX() >= getMinX() && other.getMaxX() <= getMaxX() && other.getMinY() >= getMinY() &&
           other.getMaxY() <= getMaxY();
}

bool Rect::intersectsRect(const Rect& other) const {
    // Looks for a gap on either axis; strict comparison makes x ranges 0..2 and 2..5 count as
    // meeting.
    return !(getMaxX() < other.getMinX() || other.getMaxX() < getMinX() || getMaxY() < other.getMinY() ||
             other.getMaxY() < getMinY());
}

Rect Rect::unionWithRect(const Rect& other) const {
    // An empty rectangle still stretches the union to its origin.
    const float minX = std::min(getMinX(), other.getMinX());
    const float minY = std::min(getMinY(), other.getMinY());
    const float maxX = std::max(getMaxX(), other.getMaxX());
    const float maxY = std::max(getMaxY(), other.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace engine
