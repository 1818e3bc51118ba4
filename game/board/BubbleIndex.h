// The board's bubbles by cell. Iteration runs from the newest entry to the oldest; a cell has at
// most one entry. A per-cell map keeps look-ups constant time without changing that order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

#include "board/Pos.h"

class Bubble;

class BubbleIndex {
public:
    struct Entry {
        Pos pos;
        Bubble* bubble;
    };
    using const_iterator = std::list<Entry>::const_iterator;

    // Makes (pos, bubble) the first entry; a cell that already has an entry gets nothing.
    bool add(const Pos& pos, Bubble* bubble);
    Bubble* find(const Pos& pos) const;
    // Erases the entry of `pos`; the other entries keep their order.
    bool remove(const Pos& pos);
    void clear();

    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    // The entry at `position` in iteration order (position < size()).
    const Entry& at(size_t position) const;

private:
    static uint64_t keyOf(const Pos& pos);

    std::list<Entry> _entries;
    std::unordered_map<uint64_t, std::list<Entry>::iterator> _byCell;
};
