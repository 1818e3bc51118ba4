// SpriteSheetPlist: a strict reader of the sprite-sheet plist, on tinyxml2.
#include "engine/textures/SpriteSheetPlist.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

namespace engine {

namespace {

using tinyxml2::XMLElement;

// Reads a sprite-sheet plist into a SpriteSheetPlist, or gives one reason why it cannot. parse()
// builds the XML tree, readDocument checks the metadata and walks the frames, and readFrame fills
// each one through small typed readers. Any of these throws a ParseError at the first problem, and
// parse() turns it into nullopt and the error text, so a sheet is never returned half read.
struct ParseError {
    std::string reason;
};

bool isNamed(const XMLElement* element, const char* name) {
    // A null element matches no name, so callers can pass the result of a lookup without testing
    // it first.
    return element != nullptr && std::strcmp(element->Name(), name) == 0;
}

// The value element that follows <key>name</key> in a plist <dict>, or null.
const XMLElement* dictValue(const XMLElement* dict, const char* name) {
    for (const XMLElement* key = dict->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        const char* text = key->GetText();
        if (text && std::strcmp(text, name) == 0) {
            // The value is whichever element comes next, whatever its type. A key at the very end
            // gives null, the same as a missing key.
            return key->NextSiblingElement();
        }
    }
    return nullptr;
}

const XMLElement* requireValue(const XMLElement* dict, const char* name, const std::string& where) {
    const XMLElement* value = dictValue(dict, name);
    if (!value) {
        throw ParseError{where + ": missing \"" + name + "\""};
    }
    return value;
}

// Reads every number of a brace string such as "{{1,2},{3,4}}" or "{5,6}".
std::vector<float> braceNumbers(const XMLElement* value, size_t expected, const std::string& where) {
    const char* text = isNamed(value, "string") ? value->GetText() : nullptr;
    if (!text) {
        throw ParseError{where + ": expected a string"};
    }
    std::vector<float> numbers;
    const char* cursor = text;
    while (*cursor) {
        // Braces, commas and spaces are only separators, so nesting is not checked:
        // "{{1,2},{3,4}}" and "1 2 3 4" both give four numbers.
        if (*cursor == '{' || *cursor == '}' || *cursor == ',' || *cursor == ' ') {
            ++cursor;
            continue;
        }
        char* end = nullptr;
        const float number = std::strtof(cursor, &end);
        // strtof leaves end at cursor when it finds no number, and going on would loop for ever.
        // It also accepts "inf" and "nan" and turns overflow into infinity, hence the finite test.
        if (end == cursor || !std::isfinite(number)) {
            throw ParseError{where + ": bad number in \"" + text + "\""};
        }
        numbers.push_back(number);
        cursor = end;
    }
    // Callers index the result without looking at its size, so the exact count is enforced here.
    if (numbers.size() != expected) {
        throw ParseError{where + ": expected " + std::to_string(expected) + " numbers in \"" + text + "\""};
    }
    return numbers;
}

bool boolValue(const XMLElement* value, const std::string& where) {
    if (isNamed(value, "true"))
        return true;
    if (isNamed(value, "false"))
        return false;
    throw ParseError{where + ": expected <true/> or <false/>"};
}

int integerValue(const XMLElement* value, const std::string& where) {
    int number = 0;
    if (!isNamed(value, "integer") || value->QueryIntText(&number) != tinyxml2::XML_SUCCESS) {
        throw ParseError{where + ": expected an integer"};
    }
    return number;
}

void readRect(const XMLElement* value, PlistFrame& frame, const std::string& where) {
    const auto n = braceNumbers(value, 4, where);
    // A width or height of zero is accepted; only negative values are refused.
    if (n[2] < 0 || n[3] < 0) {
        throw ParseError{where + ": negative size"};
    }
    frame.x = n[0];
    frame.y = n[1];
    frame.width = n[2];
    frame.height = n[3];
}

std::vector<PlistRect> readParts(const XMLElement* value, const PlistFrame& frame, const std::string& where) {
    if (!isNamed(value, "array")) {
        throw ParseError{where + ": parts must be an array"};
    }
    std::vector<PlistRect> parts;
    for (const XMLElement* part = value->FirstChildElement(); part; part = part->NextSiblingElement()) {
        const auto n = braceNumbers(part, 4, where);
        // Parts are measured in the unrotated picture. In a frame 100 wide, a part at x 80 that is
        // 30 wide ends at 110 and is refused; one that is 20 wide ends on the edge and passes.
        // Unlike a frame, a part may not have a zero side.
        if (n[0] < 0 || n[1] < 0 || n[2] <= 0 || n[3] <= 0 || n[0] + n[2] > frame.width ||
            n[1] + n[3] > frame.height) {
            throw ParseError{where + ": a part lies outside the frame"};
        }
        parts.push_back({n[0], n[1], n[2], n[3]});
    }
    return parts;
}

std::vector<PlistPoint> readPartOrigins(const XMLElement* value, const PlistFrame& frame,
                                        const std::string& where) {
    if (!isNamed(value, "array")) {
        throw ParseError{where + ": partOrigins must be an array"};
    }
    std::vector<PlistPoint> origins;
    for (const XMLElement* origin = value->FirstChildElement(); origin;
         origin = origin->NextSiblingElement()) {
        const auto n = braceNumbers(origin, 2, where);
        // Only the lower bound can be tested here, as the texture's size is not known to the
        // reader.
        if (n[0] < 0 || n[1] < 0) {
            throw ParseError{where + ": a part origin is negative"};
        }
        origins.push_back({n[0], n[1]});
    }
    // Each origin belongs to the part at the same index. Origins without any parts are refused
    // too, unless the array is empty.
    if (origins.size() != frame.parts.size()) {
        throw ParseError{where + ": partOrigins must give one origin per part"};
    }
    return origins;
}

PlistFrame readFrame(const std::string& name, const XMLElement* dict, int format) {
    if (!isNamed(dict, "dict")) {
        throw ParseError{"frame \"" + name + "\": expected a dict"};
    }
    const std::string where = "frame \"" + name + "\"";
    const bool v3 = format == 3;
    PlistFrame frame;
    frame.name = name;
    // Read before the parts, which are checked against this width and height.
    readRect(requireValue(dict, v3 ? "textureRect" : "frame", where), frame, where);
    frame.rotated = boolValue(requireValue(dict, v3 ? "textureRotated" : "rotated", where), where);
    const auto offset = braceNumbers(requireValue(dict, v3 ? "spriteOffset" : "offset", where), 2, where);
    frame.offsetX = offset[0];
    frame.offsetY = offset[1];
    const auto source =
        braceNumbers(requireValue(dict, v3 ? "spriteSourceSize" : "sourceSize", where), 2, where);
    if (source[0] < 0 || source[1] < 0) {
        throw ParseError{where + ": negative source size"};
    }
    frame.sourceWidth = source[0];
    frame.sourceHeight = source[1];
    // The optional keys may be missing, but one that is present with the wrong type still fails
    // the whole sheet.
    if (const XMLElement* opaque = dictValue(dict, "opaque"))
        frame.opaque = boolValue(opaque, where);
    if (const XMLElement* parts = dictValue(dict, "parts"))
        frame.parts = readParts(parts, frame, where);
    // Must follow the parts, since the number of origins is compared with frame.parts.
    if (const XMLElement* origins = dictValue(dict, "partOrigins"))
        frame.partOrigins = readPartOrigins(origins, frame, where);
    // Aliases are read for format 3 only; in a format 2 sheet the key is ignored.
    if (const XMLElement* aliases = v3 ? dictValue(dict, "aliases") : nullptr) {
        if (!isNamed(aliases, "array")) {
            throw ParseError{where + ": aliases must be an array"};
        }
        // Elements other than <string> are passed over here, and so are empty strings, whereas an
        // unexpected element among the parts is an error.
        for (const XMLElement* alias = aliases->FirstChildElement("string"); alias;
             alias = alias->NextSiblingElement("string")) {
            if (alias->GetText())
                frame.aliases.emplace_back(alias->GetText());
        }
    }
    return frame;
}

SpriteSheetPlist readDocument(const tinyxml2::XMLDocument& document) {
    const XMLElement* plist = document.RootElement();
    if (!isNamed(plist, "plist")) {
        throw ParseError{"root element is not <plist>"};
    }
    const XMLElement* root = plist->FirstChildElement();
    if (!isNamed(root, "dict")) {
        throw ParseError{"<plist> does not hold a dict"};
    }
    SpriteSheetPlist sheet;
    const XMLElement* metadata = requireValue(root, "metadata", "plist");
    if (!isNamed(metadata, "dict")) {
        throw ParseError{"metadata is not a dict"};
    }
    sheet.format = integerValue(requireValue(metadata, "format", "metadata"), "metadata format");
    // Checked before any frame is read, because readFrame treats whatever is not 3 as format 2.
    if (sheet.format != 2 && sheet.format != 3) {
        throw ParseError{"unsupported format " + std::to_string(sheet.format)};
    }
    // The texture name is optional: a missing, empty or non-string value leaves it empty, and the
    // caller chooses a file.
    if (const XMLElement* texture = dictValue(metadata, "textureFileName");
        isNamed(texture, "string") && texture->GetText()) {
        sheet.textureFileName = texture->GetText();
    }
    const XMLElement* frames = requireValue(root, "frames", "plist");
    if (!isNamed(frames, "dict")) {
        throw ParseError{"frames is not a dict"};
    }
    std::unordered_set<std::string> names;
    // Frames are pairs of a key and its value. The body moves key on to the value, and the loop
    // step then moves to the next key.
    for (const XMLElement* key = frames->FirstChildElement(); key; key = key->NextSiblingElement()) {
        if (!isNamed(key, "key") || !key->GetText()) {
            throw ParseError{"frames: expected a frame name"};
        }
        const std::string name = key->GetText();
        // insert() reports false for a name already in the set. Aliases are not part of this test.
        if (!names.insert(name).second) {
            throw ParseError{"frame \"" + name + "\" appears twice"};
        }
        sheet.frames.push_back(readFrame(name, key->NextSiblingElement(), sheet.format));
        // Not null here: readFrame has already thrown if the key had no dict after it.
        key = key->NextSiblingElement();
    }
    return sheet;
}

} // namespace

std::optional<SpriteSheetPlist> SpriteSheetPlist::parse(const char* text, size_t size, std::string* error) {
    tinyxml2::XMLDocument document;
    if (document.Parse(text, size) != tinyxml2::XML_SUCCESS) {
        // The caller may pass a null error when the reason is of no interest.
        if (error)
            *error = std::string("not well-formed XML: ") + (document.ErrorStr() ? document.ErrorStr() : "");
        return std::nullopt;
    }
    // ParseError goes no further than this function; callers see only the empty result.
    try {
        return readDocument(document);
    } catch (const ParseError& fault) {
        if (error)
            *error = fault.reason;
        return std::nullopt;
    }
}

} // namespace engine
