/*
 * Finds a level's draft number by a linear search through a table that is compiled in and built on
 * first use. The first matching entry wins; a level without one gives an empty optional.
 */
#include "levels/DraftPicks.h"

#include <algorithm>
#include <vector>

namespace assets {

namespace {

struct Pick {
    int world;
    int level;
    int draft;
};

const std::vector<Pick>& picks() {
    static const std::vector<Pick> table = {
#include "levels/draft_picks.inc"
    };
    return table;
}

} // namespace

std::optional<int> DraftPicks::of(int world, int level) {
    const std::vector<Pick>& table = picks();
    const auto found = std::find_if(table.begin(), table.end(), [&](const Pick& pick) {
        return pick.world == world && pick.level == level;
    });
    if (found == table.end())
        return std::nullopt;
    return found->draft;
}

} // namespace assets
