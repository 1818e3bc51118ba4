// LevelPicker: the levels a hunt plays: for each world and each kind of bubble on a board, the first
// levels that hold it, and a start from the main menu.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct HuntLevel {
    int world = 1;
    int level = 0; // 0: from the main menu
};

class LevelPicker {
public:
    // Reads the level files of `resources`; `perKind` levels of each kind and world.
    static std::vector<HuntLevel> pick(const std::string& resources, const std::vector<int>& worlds,
                                       int perKind);
    // The kinds the picked levels hold, per world ("trap", "fill", ...).
    static std::map<int, std::set<std::string>> kindsOf(const std::string& resources,
                                                        const std::vector<HuntLevel>& levels);

private:
    static std::set<std::string> kindsInLevel(const std::string& resources, int world, int level);
};
