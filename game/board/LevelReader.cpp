/*
 * Turns a level file into row texts that fit the board. load() fetches the bytes and hands them to
 * parse(), which takes the root's first child as the board and that element's children as the
 * rows. The declared height is settled first, because it limits how many rows are accepted; each
 * row is then cut and cleaned by fitRow(), which also adds to the shared bubble count. Small
 * faults are logged and repaired, while broken XML, a missing board or a board without bubbles
 * gives nullopt.
 */
#include "board/LevelReader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <tinyxml2.h>

#include "board/BoardGeometry.h"
#include "board/BubbleType.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"

namespace {

int countRowElements(const tinyxml2::XMLElement* first) {
    int count = 0;
    for (const tinyxml2::XMLElement* row = first; row != nullptr; row = row->NextSiblingElement()) {
        ++count;
    }
    return count;
}

// Gives a height from 0 to kMaxLevelRows for any input: "-5" becomes 0 and "1500" becomes 1000.
// Text without a leading number, such as "abc", is read by strtol as 0, and "12x" as 12.
int readMaxRow(const std::string& fileName, const tinyxml2::XMLElement* board) {
    const char* text = board->Attribute("maxRow");
    if (text == nullptr) {
        const int rowCount = countRowElements(board->FirstChildElement());
        engine::log("level file %s: no maxRow, using its %d rows", fileName.c_str(), rowCount);
        return rowCount > LevelReader::kMaxLevelRows ? LevelReader::kMaxLevelRows : rowCount;
    }
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good value look too large.
    errno = 0;
    const long value = std::strtol(text, nullptr, 10);
    if (value < 0) {
        engine::log("level file %s: maxRow %ld is negative, using 0", fileName.c_str(), value);
        return 0;
    }
    if (value > LevelReader::kMaxLevelRows || errno == ERANGE) {
        engine::log("level file %s: maxRow %s is too large, using %d", fileName.c_str(), text,
                    LevelReader::kMaxLevelRows);
        return LevelReader::kMaxLevelRows;
    }
    return static_cast<int>(value);
}

// The row's cells that fit: known characters up to the row's last column, the rest skipped.
std::string fitRow(const std::string& fileName, int row, const char* text, int& bubbleCount) {
    // Works on a copy, because the text belongs to the XML document. A row shorter than the
    // board's is not padded.
    std::string cells(text);
    const int columns = columnsInRow(row);
    if (static_cast<int>(cells.size()) > columns) {
        engine::log("level file %s: row %d has %zu cells, the %zu beyond column %d skipped",
                    fileName.c_str(), row, cells.size(), cells.size() - columns, columns - 1);
        cells.resize(columns);
    }
    for (size_t col = 0; col < cells.size(); ++col) {
        if (cells[col] == '0') {
            continue;
        }
        if (bubbleTypeOfChar(cells[col]) == None) {
            engine::log("level file %s: row %d column %zu: unknown character 0x%02x skipped",
                        fileName.c_str(), row, col, static_cast<unsigned char>(cells[col]));
            // The character is replaced, not erased, so the cells to its right keep their columns.
            cells[col] = '0';
            continue;
        }
        ++bubbleCount;
    }
    return cells;
}

}  // namespace

// Every game type other than 2 leads to world 1: type 2 with level 7 gives
// "levels/world2/level_7.xml".
std::string LevelReader::levelPath(int gameType, int level) {
    const char* world = gameType == 2 ? "world2" : "world1";
    return "levels/" + std::string(world) + "/level_" + std::to_string(level) + ".xml";
}

std::optional<LevelLayout> LevelReader::load(const std::string& path) {
    const auto bytes = engine::Files::instance().readBytes(path);
    if (!bytes) {
        engine::log("level file %s: missing or unreadable", path.c_str());
        return std::nullopt;
    }
    return parse(path, reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

std::optional<LevelLayout> LevelReader::parse(const std::string& fileName, const char* bytes,
                                              size_t size) {
    tinyxml2::XMLDocument document;
    if (document.Parse(bytes, size) != tinyxml2::XML_SUCCESS) {
        engine::log("level file %s: not well-formed XML (%s at line %d)", fileName.c_str(),
                    document.ErrorName(), document.ErrorLineNum());
        return std::nullopt;
    }
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    if (root == nullptr) {
        engine::log("level file %s: no root element", fileName.c_str());
        return std::nullopt;
    }
    const tinyxml2::XMLElement* board = root->FirstChildElement();
    if (board == nullptr) {
        engine::log("level file %s: the root element has no child element", fileName.c_str());
        return std::nullopt;
    }

    LevelLayout layout;
    layout.maxRow = readMaxRow(fileName, board);
    // The limit for rows is maxRow plus the spare rows, so a file may hold somewhat more rows than
    // it declares before any are skipped.
    layout.totalRows = layout.maxRow + kSpareRows;
    int row = 0;
    for (const tinyxml2::XMLElement* element = board->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement(), ++row) {
        if (row >= layout.totalRows) {
            engine::log("level file %s: rows from row %d on are beyond the board's %d rows, skipped",
                        fileName.c_str(), row, layout.totalRows);
            break;
        }
        const char* text = element->GetText();
        if (text == nullptr) {
            engine::log("level file %s: row %d has no text, left empty", fileName.c_str(), row);
            // An empty row is still stored, so the rows after it keep their numbers.
            text = "";
        }
        layout.rows.push_back(fitRow(fileName, row, text, layout.bubbleCount));
    }
    // The count includes only cells that survived fitRow(), so a board made up of unknown
    // characters is refused too.
    if (layout.bubbleCount == 0) {
        engine::log("level file %s: no bubble on the board", fileName.c_str());
        return std::nullopt;
    }
    return layout;
}
