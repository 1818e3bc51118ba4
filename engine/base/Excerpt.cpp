// Excerpt: escaping byte by byte, up to the limit.
#include "engine/base/Excerpt.h"

#include <cstdio>

namespace engine {

std::string Excerpt::cut(std::string_view text) {
    std::string out;
    for (const char c : text.substr(0, kMaxBytes)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    if (text.size() > kMaxBytes)
        out += "...";
    return out;
}

std::string Excerpt::quote(std::string_view text) {
    std::string out = "\"" + cut(text) + "\"";
    if (text.size() > kMaxBytes)
        out += " (" + std::to_string(text.size()) + " bytes)";
    return out;
}

} // namespace engine
