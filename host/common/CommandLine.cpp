// CommandLine: parsing and checking the flags.
#include "host/common/CommandLine.h"

#include <charconv>
#include <functional>
#include <map>

namespace host {
namespace {

// Turns the program's arguments into an Options value, or into one message about the first
// argument at fault. CommandLine::parse walks the arguments in order, handles the flags without a
// value itself and looks the others up in valueFlags(). The parsers there share one contract: they
// store the checked value in the Options and return nothing, or leave the Options untouched and
// return a message. The numeric ones build on wholeNumber(). The limit declared here bounds both
// sides of --size and is repeated by hand in that flag's message.
constexpr int kMaxFrameSide = 16384;

// Accepts a text only when the number fills it: for "12px" from_chars stops at the 'p', short of
// the end, so the result is empty. A leading '+' or space and a value too large for Number fail as
// well, while a minus sign passes, so callers check the range themselves.
template <typename Number> std::optional<Number> wholeNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::optional<std::string> parseSize(const std::string& text, Options& options) {
    const size_t x = text.find('x');
    // Without an 'x', find() gives npos and substr(0, npos) is the whole text, so "450" still
    // yields a width; the missing height is what refuses it.
    const auto width = wholeNumber<int>(std::string_view(text).substr(0, x));
    // The npos test has to come first: npos + 1 wraps to 0, so the height would be read from the
    // whole text and "450" would pass as 450x450. In "1x2x3" the second part is "2x3", which
    // wholeNumber() refuses.
    const auto height =
        x == std::string::npos ? std::nullopt : wholeNumber<int>(std::string_view(text).substr(x + 1));
    if (!width || !height || *width <= 0 || *height <= 0 || *width > kMaxFrameSide ||
        *height > kMaxFrameSide) {
        return "--size wants WIDTHxHEIGHT in pixels (1 to 16384), not \"" + text + "\"";
    }
    options.width = *width;
    options.height = *height;
    options.sizeAsked = true;
    return std::nullopt;
}

// Splits at the first colon in the way parseSize() splits at 'x': "2:15" becomes world 2, level
// 15, and "15" alone is refused for want of a level. The limits come from the class constants, but
// the message spells them out, so change both together.
std::optional<std::string> parseLevel(const std::string& text, Options& options) {
    const size_t colon = text.find(':');
    const auto world = wholeNumber<int>(std::string_view(text).substr(0, colon));
    const auto level = colon == std::string::npos
                           ? std::nullopt
                           : wholeNumber<int>(std::string_view(text).substr(colon + 1));
    if (!world || !level || *world < 1 || *world > CommandLine::kWorlds || *level < 1 ||
        *level > CommandLine::kLevelsPerWorld) {
        return "--level wants WORLD:LEVEL with WORLD 1 or 2 and LEVEL 1 to 300, not \"" + text + "\"";
    }
    options.level = LevelChoice{*world, *level};
    return std::nullopt;
}

// Zero is accepted. The field stays empty when the flag is absent, which keeps "no limit given"
// apart from "0 frames".
std::optional<std::string> parseFrames(const std::string& text, Options& options) {
    const auto frames = wholeNumber<long>(text);
    if (!frames || *frames < 0)
        return "--frames wants a whole number of frames, not \"" + text + "\"";
    options.frames = *frames;
    return std::nullopt;
}

std::optional<std::string> parseSeed(const std::string& text, Options& options) {
    const auto seed = wholeNumber<long>(text);
    if (!seed)
        return "--seed wants a whole number, not \"" + text + "\"";
    options.seed = *seed;
    return std::nullopt;
}

// Checks the characters only, not whether the language is one the game has: "zh-Hant" passes,
// while a digit or a space is refused.
std::optional<std::string> parseLanguage(const std::string& text, Options& options) {
    const bool letters =
        !text.empty() && text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_-.") ==
                             std::string::npos;
    if (!letters)
        return "--language wants a language code such as en, zh or ja, not \"" + text + "\"";
    options.language = text;
    return std::nullopt;
}

// Refuses an empty value, as in "--stats=", because an empty string in these Options fields stands
// for a flag that was not given. Storing it would drop the request silently.
std::optional<std::string> parseText(const std::string& flag, const std::string& text, std::string& field) {
    if (text.empty())
        return flag + " wants a non-empty value";
    field = text;
    return std::nullopt;
}

using ValueParser = std::function<std::optional<std::string>(const std::string&, Options&)>;

// The table is built on the first call and the same map is returned afterwards, which lets parse()
// compare an iterator from one call with end() from another. A new flag that takes a value needs
// an entry here and a line in usage().
const std::map<std::string, ValueParser>& valueFlags() {
    static const std::map<std::string, ValueParser> flags = {
        {"--frames", parseFrames},
        {"--screenshot",
         [](const std::string& v, Options& o) { return parseText("--screenshot", v, o.screenshot); }},
        {"--size", parseSize},
        {"--data-dir",
         [](const std::string& v, Options& o) { return parseText("--data-dir", v, o.dataDir); }},
        {"--resources",
         [](const std::string& v, Options& o) { return parseText("--resources", v, o.resources); }},
        {"--level", parseLevel},
        {"--input", [](const std::string& v, Options& o) { return parseText("--input", v, o.inputFile); }},
        {"--seed", parseSeed},
        {"--language", parseLanguage},
        {"--stats", [](const std::string& v, Options& o) { return parseText("--stats", v, o.statsFile); }},
        {"--replay", [](const std::string& v, Options& o) { return parseText("--replay", v, o.replayFile); }},
    };
    return flags;
}

} // namespace

std::variant<Options, std::string> CommandLine::parse(const std::vector<std::string>& arguments) {
    Options options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Only the first '=' separates flag from value, so "--replay=a=b" gives the value "a=b".
        // With no '=' the flag is the whole argument.
        const size_t equals = argument.find('=');
        const std::string flag = argument.substr(0, equals);

        // These flags never consume the next argument, and an attached value such as "--help=1" is
        // an error. Parsing goes on after --help, so a faulty flag later on the line still wins
        // over the help text.
        if (flag == "--headless" || flag == "--help" || flag == "-h" || flag == "--version") {
            if (equals != std::string::npos)
                return flag + " takes no value";
            if (flag == "--headless")
                options.headless = true;
            if (flag == "--help" || flag == "-h")
                options.help = true;
            if (flag == "--version")
                options.version = true;
            continue;
        }
        const auto parser = valueFlags().find(flag);
        if (parser == valueFlags().end())
            return "unknown option \"" + argument + "\" (see --help)";

        std::string value;
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // Steps over the argument just used, so the loop does not read it as a flag. It is
            // taken whatever it looks like, which is what lets "--seed -5" work.
            value = arguments[++i];
        } else {
            return flag + " needs a value (see --help)";
        }
        // The first error ends the parse and the options gathered so far are dropped. A repeated
        // flag overwrites its earlier value: "--seed 1 --seed 2" leaves 2.
        if (auto error = parser->second(value, options))
            return *error;
    }
    return options;
}

// Written by hand, so the default size, the level range and the flag list here must be kept in
// step with Options, the class constants and valueFlags().
std::string CommandLine::usage() {
    return "Usage: popcomb [options]\n"
           "\n"
           "Options:\n"
           "  --headless          no window and no audio device; every frame advances 1/60 s\n"
           "  --frames N          quit after N frames\n"
           "  --screenshot FILE   write the last frame as a PNG picture\n"
           "  --size WxH          the view's frame size in pixels (default 450x800; a window opens\n"
           "                      where it was last closed, else at the largest 9:16 size up to\n"
           "                      450x800 that fits the screen)\n"
           "  --data-dir DIR      the per-user data root (default $XDG_DATA_HOME/popcomb,\n"
           "                      else ~/.local/share/popcomb)\n"
           "  --resources DIR     the resource root (default: resources/ beside the program, else\n"
           "                      share/popcomb/ beside the folder it is in)\n"
           "  --level W:L         skip the menus and open level L (1 to 300) of game type W:\n"
           "                      1 classic (levels/world1), 2 key hunt (levels/world2)\n"
           "  --input FILE        replay scripted input; one event a line, frames count from 0:\n"
           "                        FRAME down X Y | FRAME move X Y | FRAME up X Y | FRAME key back\n"
           "                      (a touch may end with its finger, 0 to 9; 0 when left out)\n"
           "                      (X Y in design points, origin at the bottom left; '#' starts a comment)\n"
           "  --replay FILE       watch a shared win: FILE holds its link or the link's #replay=\n"
           "                      fragment\n"
           "  --seed N            seed the shared random generator\n"
           "  --language CODE     override the device language (en, zh, fr, it, de, es, nl, ru, ko,\n"
           "                      ja, hu, pt)\n"
           "  --stats FILE        write per-second frame statistics (busy ms mean and max, draw\n"
           "                      calls, quads) and the moments of scene changes to FILE\n"
           "  --help              show this help and exit\n"
           "  --version           show the version and exit\n";
}

} // namespace host
