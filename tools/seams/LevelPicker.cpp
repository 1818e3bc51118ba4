// LevelPicker: scanning the level files for the kinds they hold.
#include "seams/LevelPicker.h"

#include <fstream>
#include <sstream>

#include "board/BubbleType.h"
#include "board/LevelReader.h"

namespace {

// Reads the boards of each asked world, notes which kinds of bubble they hold, and picks the
// earliest levels that together show each kind often enough. The picks are then interleaved so
// that the worlds alternate. A second entry point reads the picked levels again to tell which
// kinds they cover.
constexpr int kLevelsPerWorld = 300;

std::string kindName(BubbleType type) {
    if (isFillType(type))
        return "fill";
    if (type >= Liquid1 && type <= Liquid7)
        return "liquid";
    // Types without a name here give an empty string, which kindsInLevel leaves out.
    switch (type) {
    case Stone:
        return "stone";
    case Air:
        return "air";
    case Coin:
        return "coin";
    case Key:
        return "key";
    case Trap:
        return "trap";
    case Move:
        return "moving pair";
    case Colorful:
        return "colorful";
    case Bomb:
        return "bomb";
    case Rocket:
        return "rocket";
    case Arrow:
        return "arrow";
    case Magic:
        return "magic";
    default:
        return "";
    }
}

} // namespace

// A file that is missing or does not parse gives the empty set, the same as a board with no named
// kinds, so gaps in the numbering do not stop the scan.
std::set<std::string> LevelPicker::kindsInLevel(const std::string& resources, int world, int level) {
    std::set<std::string> kinds;
    std::ifstream in(resources + "/" + LevelReader::levelPath(world, level), std::ios::binary);
    if (!in)
        return kinds;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    const auto layout = LevelReader::parse(LevelReader::levelPath(world, level), text.data(), text.size());
    if (!layout)
        return kinds;
    for (const std::string& row : layout->rows) {
        for (char ch : row) {
            const std::string name = kindName(bubbleTypeOfChar(ch));
            if (!name.empty())
                kinds.insert(name);
        }
    }
    return kinds;
}

std::vector<HuntLevel> LevelPicker::pick(const std::string& resources, const std::vector<int>& worlds,
                                         int perKind) {
    std::vector<HuntLevel> picked;
    for (int world : worlds) {
        // The menu start comes first for its world and does not depend on perKind.
        picked.push_back({world, 0});
        std::map<std::string, int> taken;
        std::set<int> chosen;
        for (int level = 1; level <= kLevelsPerWorld; ++level) {
            // Levels 1 and 2 are taken whatever they hold, and their kinds count towards the
            // quotas too.
            bool wanted = level <= 2;
            for (const std::string& kind : kindsInLevel(resources, world, level)) {
                // With perKind 1, if level 1 holds fill, level 2 fill and stone, and level 3 fill
                // and coin, level 3 is taken for its coin; a level 4 with fill alone is passed
                // over. The loop goes on after a hit, because one level may serve several kinds.
                if (taken[kind] < perKind) {
                    ++taken[kind];
                    wanted = true;
                }
            }
            if (wanted)
                chosen.insert(level);
        }
        for (int level : chosen)
            picked.push_back({world, level});
    }
    // The worlds take turns.
    std::vector<HuntLevel> turns;
    std::map<int, std::vector<HuntLevel>> byWorld;
    for (const HuntLevel& level : picked)
        byWorld[level.world].push_back(level);
    // Round i takes the i-th pick of each world. With three picks in world 1 and two in world 2
    // the order is 1, 2, 1, 2, 1; a round that adds nothing ends the loop.
    for (size_t i = 0;; ++i) {
        bool any = false;
        for (int world : worlds) {
            if (i < byWorld[world].size()) {
                turns.push_back(byWorld[world][i]);
                any = true;
            }
        }
        if (!any)
            break;
    }
    return turns;
}

std::map<int, std::set<std::string>> LevelPicker::kindsOf(const std::string& resources,
                                                          const std::vector<HuntLevel>& levels) {
    std::map<int, std::set<std::string>> kinds;
    for (const HuntLevel& level : levels) {
        // Menu starts have no board to read, so a world with nothing else picked gets no entry in
        // the map.
        if (level.level > 0) {
            const std::set<std::string> found = kindsInLevel(resources, level.world, level.level);
            kinds[level.world].insert(found.begin(), found.end());
        }
    }
    return kinds;
}
