// The one uniform generator the whole game shares (lrand48), and a shuffle drawn from it.
#pragma once

#include <cstdlib>
#include <utility>
#include <vector>

// A uniform index in 0 .. count - 1 (count > 0).
inline size_t randomIndex(size_t count) {
    return static_cast<size_t>(lrand48()) % count;
}

template <typename T>
void shuffleShared(std::vector<T>& items) {
    for (size_t i = items.size(); i > 1; --i) {
        std::swap(items[i - 1], items[randomIndex(i)]);
    }
}
