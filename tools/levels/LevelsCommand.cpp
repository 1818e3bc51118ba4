/*
 * Turns the command line into options or a message that says what is wrong. parse() keeps the
 * first argument as the command, then reads flags and positional arguments in whatever order they
 * come, and only at the end lets the command decide what the positional ones mean. Flags are not
 * tied to a command, so one that the command has no use for is still accepted and checked. The
 * helpers write into the options as they read, which does no harm because a failure returns the
 * message instead of the options.
 */
#include "levels/LevelsCommand.h"

#include <charconv>
#include <sstream>

#include "levels/PlayerProfile.h"

namespace {

// The whole text must be a number: "12x" stops before the end and fails, as do an empty text, a
// leading space or plus sign, and a value too large for int. The value may have been changed even
// when the result is false.
bool toInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end;
}

bool validWorld(int world) {
    return world == 1 || world == 2;
}

bool validLevel(int level) {
    return level >= 1 && level <= LevelsCommand::kLevels;
}

// Replaces the default worlds. "1,2" gives both; "1,,2" fails on its empty item, and an empty text
// fails because no world is left. Duplicates are kept, so "1,1" lists world 1 twice.
bool parseWorlds(const std::string& text, std::vector<int>& worlds) {
    worlds.clear();
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        int world = 0;
        if (!toInt(item, world) || !validWorld(world)) {
            return false;
        }
        worlds.push_back(world);
    }
    return !worlds.empty();
}

// "A-B" or a single level "A".
bool parseLevels(const std::string& text, int& first, int& last) {
    const size_t dash = text.find('-');
    if (dash == std::string::npos) {
        // The comma expression copies first to last and yields true, so "7" becomes the range 7 to
        // 7.
        return toInt(text, first) && validLevel(first) && (last = first, true);
    }
    // Splits at the first dash: "5-10" gives 5 and 10. "-5" and "5-" fail on their empty half, and
    // "10-5" fails on the order.
    return toInt(text.substr(0, dash), first) && toInt(text.substr(dash + 1), last) && validLevel(first) &&
           validLevel(last) && first <= last;
}

bool parseLevelChoice(const std::string& text, int& world, int& level) {
    const size_t colon = text.find(':');
    // "2:17" gives world 2, level 17. The colon must be tested first, as the positions after it
    // are used to cut the text.
    return colon != std::string::npos && toInt(text.substr(0, colon), world) && validWorld(world) &&
           toInt(text.substr(colon + 1), level) && validLevel(level);
}

} // namespace

std::variant<LevelsOptions, std::string> LevelsCommand::parse(const std::vector<std::string>& arguments) {
    LevelsOptions options;
    if (arguments.empty()) {
        return std::string("a command is needed: check, links, preview, sheet or tune");
    }
    const std::string& command = arguments[0];
    std::vector<std::string> positional;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        // The one flag without a value, so it is handled before a value is asked for.
        if (flag == "--quiet") {
            options.quiet = true;
            continue;
        }
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix. An argument with a single dash counts as positional.
        if (flag.rfind("--", 0) != 0) {
            positional.push_back(flag);
            continue;
        }
        if (i + 1 >= arguments.size()) {
            return flag + " needs a value";
        }
        // Takes the next argument whatever it looks like and steps past it, so "--csv --quiet"
        // names a file "--quiet" and does not silence anything. When a flag is repeated, the last
        // value wins.
        const std::string& value = arguments[++i];
        bool ok = true;
        if (flag == "--worlds") {
            ok = parseWorlds(value, options.worlds);
        } else if (flag == "--levels") {
            ok = parseLevels(value, options.firstLevel, options.lastLevel);
        } else if (flag == "--runs") {
            ok = toInt(value, options.runs) && options.runs >= 1;
        } else if (flag == "--opening-runs") {
            // The default 0, which stands for the same number as the other levels, comes only from
            // leaving the flag out; a typed 0 is refused. The same holds for --jobs and its one
            // per core.
            ok = toInt(value, options.openingRuns) && options.openingRuns >= 1;
        } else if (flag == "--player") {
            // Only the name is kept in the options; looking up the profile here catches an unknown
            // player before any level is played.
            ok = PlayerProfile::named(value).has_value();
            options.player = value;
        } else if (flag == "--every") {
            ok = toInt(value, options.every) && options.every >= 1;
        } else if (flag == "--rounds") {
            // Unlike the other counts, 0 is allowed here.
            ok = toInt(value, options.rounds) && options.rounds >= 0;
        } else if (flag == "--jobs") {
            ok = toInt(value, options.jobs) && options.jobs >= 1;
        } else if (flag == "--csv") {
            options.csv = value;
        } else if (flag == "--charts") {
            options.charts = value;
        } else if (flag == "--resources") {
            options.resources = value;
        } else {
            return "unknown flag " + flag;
        }
        // One test serves all the branches; flags that take free text, such as --csv, leave ok
        // true, so their values are not checked here.
        if (!ok) {
            return "bad value for " + flag + ": " + value;
        }
    }
    if (command == "check" || command == "links") {
        options.command = command == "check" ? LevelsOptions::Command::Check : LevelsOptions::Command::Links;
        // The variant is spelled out because the two results, options and text, have no common
        // type for the conditional to take.
        return positional.empty() ? std::variant<LevelsOptions, std::string>(options)
                                  : command + " takes no argument " + positional[0];
    }
    if (positional.size() != 2) {
        return command + " takes two arguments";
    }
    // For tune, preview and sheet alike the second argument is the file to write; the first
    // differs and is read below.
    options.file = positional[1];
    if (command == "tune") {
        options.command = LevelsOptions::Command::Tune;
        options.drafts = positional[0];
        return options;
    }
    if (command == "preview") {
        options.command = LevelsOptions::Command::Preview;
        if (!parseLevelChoice(positional[0], options.world, options.level)) {
            // The 300 in this message is written by hand and must follow kLevels.
            return "bad level " + positional[0] + " (W:L, W 1 or 2, L 1 to 300)";
        }
        return options;
    }
    if (command == "sheet") {
        options.command = LevelsOptions::Command::Sheet;
        if (!toInt(positional[0], options.world) || !validWorld(options.world)) {
            return "bad world " + positional[0];
        }
        return options;
    }
    return "unknown command " + command;
}

std::string LevelsCommand::usage() {
    // The text repeats figures kept elsewhere: the defaults of 5 runs and 6 rounds from
    // LevelsOptions and the opening levels 1-10 from LevelCheck. A change there has to be made
    // here as well.
    return "usage: popcomb-levels check [--worlds 1,2] [--levels A-B] [--every N] [--runs K] [--opening-runs "
           "K]\n"
           "                            [--player expert|novice] [--csv FILE] [--charts DIR] [--jobs N]\n"
           "                            [--quiet] [--resources DIR]\n"
           "       popcomb-levels links [the options of check]\n"
           "       popcomb-levels preview W:L FILE [--resources DIR]\n"
           "       popcomb-levels sheet W FILE [--resources DIR]\n"
           "       popcomb-levels tune DRAFTS TABLE [--worlds 1,2] [--levels A-B] [--runs K] [--rounds R]\n"
           "                            [--jobs N] [--quiet] [--resources DIR]\n"
           "check plays each level K times (default 5; levels 1-10 --opening-runs times) with the bot over\n"
           "all cores, writes the CSV and one chart per world (world1_curve.png, world2_curve.png), and "
           "fails\n"
           "when a level misses the player's goals: the expert must win every level; the novice must win\n"
           "levels 1-10 of each world in 90% of runs and never fall 25 points below its neighbours.\n"
           "links plays as check does, opens each win's shared link as a viewer would and plays it back,\n"
           "prints the median and longest link and fails when a link does not play back to its total.\n"
           "tune plays the drafts that popcomb-assets --drafts DRAFTS wrote with K novice runs each (seeded\n"
           "apart from the check's), picks for the levels that stand out the draft that fits between their\n"
           "neighbours, judges again up to R rounds (default 6) and writes the generator's table TABLE.\n";
}
