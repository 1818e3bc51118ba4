// Excerpt: a short, escaped piece of text that could not be used, for log lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// A log line never holds more than kMaxBytes of what it quotes, and never a raw control byte:
// quotes, backslashes and unprintable bytes are escaped (\", \\, \xNN).
class Excerpt {
public:
    static constexpr size_t kMaxBytes = 80;

    // The escaped start of `text`, ending in "..." when cut.
    static std::string cut(std::string_view text);
    // cut(text) in double quotes, followed by " (N bytes)" when cut.
    static std::string quote(std::string_view text);
};

} // namespace engine
