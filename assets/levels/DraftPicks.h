// DraftPicks: the draft each tuned level is made from, in place of the one the weights choose.
// The table (draft_picks.inc) is written by `popcomb-levels tune`, which plays the drafts of the
// levels whose novice win rate stands out and keeps the draft that fits between its neighbours.
#pragma once

#include <optional>

namespace assets {

class DraftPicks {
public:
    static std::optional<int> of(int world, int level);
};

} // namespace assets
