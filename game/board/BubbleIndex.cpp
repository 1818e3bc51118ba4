/*
 * Keeps bubbles in a list for newest-first order and maps each cell to its list iterator. Every
 * change must touch both; list iterators survive changes to other entries.
 */
#include "board/BubbleIndex.h"

#include <iterator>

uint64_t BubbleIndex::keyOf(const Pos& pos) {
    // Casting through 32 unsigned bits stops a negative column from spilling into the row half:
    // row 1, column -1 gives 0x00000001FFFFFFFF.
    return (static_cast<uint64_t>(static_cast<uint32_t>(pos.row)) << 32) |
           static_cast<uint32_t>(pos.col);
}

bool BubbleIndex::add(const Pos& pos, Bubble* bubble) {
    const uint64_t key = keyOf(pos);
    if (_byCell.count(key) != 0) {
        return false;
    }
    _entries.push_front(Entry{pos, bubble});
    _byCell.emplace(key, _entries.begin());
    return true;
}

Bubble* BubbleIndex::find(const Pos& pos) const {
    const auto found = _byCell.find(keyOf(pos));
    return found == _byCell.end() ? nullptr : found->second->bubble;
}

bool BubbleIndex::remove(const Pos& pos) {
    const auto found = _byCell.find(keyOf(pos));
    if (found == _byCell.end()) {
        return false;
    }
    _entries.erase(found->second);
    _byCell.erase(found);
    return true;
}

void BubbleIndex::clear() {
    _entries.clear();
    _byCell.clear();
}

const BubbleIndex::Entry& BubbleIndex::at(size_t position) const {
    // Walks the list from the front, so cost grows with position.
    return *std::next(_entries.begin(), static_cast<std::ptrdiff_t>(position));
}
