// Reads a level file into the rows a board is built from. Faults are logged with the file's name;
// what does not fit the board is skipped, and a file no board can be built from gives nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct LevelLayout {
    int maxRow = 0;
    int totalRows = 0;
    // Row texts from row 0 down, each at most as long as its row; '0' is an empty cell and every
    // other character a known level character.
    std::vector<std::string> rows;
    int bubbleCount = 0;
};

class LevelReader {
public:
    // Largest `maxRow` a level may declare; a larger value is lowered to it.
    static constexpr int kMaxLevelRows = 1000;

    // "levels/world1/level_%d.xml", or world2 for game type 2.
    static std::string levelPath(int gameType, int level);
    // Resolves `path` through the file search paths and parses the whole file.
    static std::optional<LevelLayout> load(const std::string& path);
    static std::optional<LevelLayout> parse(const std::string& fileName, const char* bytes, size_t size);
};
