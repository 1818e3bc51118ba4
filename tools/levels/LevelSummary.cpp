/*
 * Groups run records by world and level and writes the result as CSV. summarise first adds each
 * record's figures to its level's row and then divides by the run count, so the mean fields hold
 * plain sums until its last loop. The kinds come from the level file through kindsOf, not from the
 * records. The player and goal fields are not set here; toCsv prints whatever the caller has put
 * in them.
 */
#include "levels/LevelSummary.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include "board/BubbleType.h"
#include "board/LevelReader.h"

namespace {

// Numbered kinds (colours of fill and liquid) count as one kind.
std::string kindName(BubbleType type) {
    // The range tests rely on Fill1 to Fill7, and Liquid1 to Liquid7, being consecutive in the
    // enum.
    if (type >= Fill1 && type <= Fill7) {
        return "fill";
    }
    if (type >= Liquid1 && type <= Liquid7) {
        return "liquid";
    }
    std::string name = bubbleKindInfo(type).name;
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

} // namespace

std::vector<LevelRow> LevelSummary::summarise(const std::vector<RunRecord>& records) {
    std::vector<LevelRow> rows;
    // Holds indexes into rows, not pointers, because push_back may move the rows.
    std::map<std::pair<int, int>, size_t> where;
    for (const RunRecord& record : records) {
        const auto key = std::make_pair(record.job.world, record.job.level);
        auto found = where.find(key);
        if (found == where.end()) {
            found = where.emplace(key, rows.size()).first;
            LevelRow row;
            row.world = key.first;
            row.level = key.second;
            row.kinds = kindsOf(key.first, key.second);
            rows.push_back(row);
        }
        LevelRow& row = rows[found->second];
        ++row.runs;
        row.wins += record.result.won() ? 1 : 0;
        row.meanShots += record.result.shots;
        row.meanScore += record.result.score;
        row.meanStars += record.result.stars;
        row.meanCalmSeconds += record.result.calmSeconds;
    }
    // A row exists only once a record has named it, so runs is at least 1 here.
    for (LevelRow& row : rows) {
        row.meanShots /= row.runs;
        row.meanScore /= row.runs;
        row.meanStars /= row.runs;
        row.meanCalmSeconds /= row.runs;
    }
    return rows;
}

std::string LevelSummary::kindsOf(int world, int level) {
    const std::optional<LevelLayout> layout = LevelReader::load(LevelReader::levelPath(world, level));
    if (!layout) {
        return "";
    }
    std::set<int> colours;
    std::set<std::string> others;
    for (const std::string& text : layout->rows) {
        for (char ch : text) {
            const BubbleType type = bubbleTypeOfChar(ch);
            if (isPlainColorType(type)) {
                colours.insert(type);
            } else if (type != None) {
                others.insert(kindName(type));
            }
        }
    }
    // A file with two plain colours, Liquid2 and Liquid5 gives "c2;liquid": the sets drop repeats
    // and sort the names.
    std::string kinds = "c" + std::to_string(colours.size());
    for (const std::string& name : others) {
        kinds += ";" + name;
    }
    return kinds;
}

std::string LevelSummary::toCsv(const std::vector<LevelRow>& rows) {
    std::string csv = std::string(kHeader) + "\n";
    char line[256];
    for (const LevelRow& row : rows) {
        std::snprintf(line, sizeof line, "%d,%d,%d,%d,%.2f,%.1f,%.2f,%.1f,", row.world, row.level, row.runs,
                      row.wins, row.meanShots, row.meanScore, row.meanStars, row.meanCalmSeconds);
        // The strings go in unquoted, so none may hold a comma; kinds uses ';' for that reason.
        csv += line + row.kinds + "," + row.player + "," + row.goal + "\n";
    }
    return csv;
}

bool LevelSummary::writeCsv(const std::vector<LevelRow>& rows, const std::string& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << toCsv(rows);
    return static_cast<bool>(out);
}
