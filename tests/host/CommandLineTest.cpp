// The popcomb program's flags.
#include "host/common/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using host::CommandLine;
using host::Options;

// Feeds argument lists to CommandLine::parse and checks the options or the error text that comes
// back. The parser returns a variant holding either Options or a message, and this helper turns a
// message into a test failure and hands back default Options, so the caller's checks still run.
// Refused arguments are tested on the variant itself, without the helper.
Options parsed(const std::vector<std::string>& arguments) {
    auto result = CommandLine::parse(arguments);
    if (auto* error = std::get_if<std::string>(&result))
        ADD_FAILURE() << *error;
    return std::holds_alternative<Options>(result) ? std::get<Options>(result) : Options{};
}

// Mixes the two ways of giving a value, "--flag value" and "--flag=value", including a negative
// seed after the equals sign.
TEST(CommandLineTest, EveryFlagIsRead) {
    const Options options =
        parsed({"--headless", "--frames", "240", "--screenshot=shot.png", "--size", "1080x1920", "--data-dir",
                "/tmp/d", "--resources=/tmp/r", "--level", "2:300", "--input", "touches.txt", "--seed=-7",
                "--language", "zh_CN", "--help", "--version"});
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 240);
    EXPECT_EQ(options.screenshot, "shot.png");
    EXPECT_EQ(options.width, 1080);
    EXPECT_EQ(options.height, 1920);
    EXPECT_EQ(options.dataDir, "/tmp/d");
    EXPECT_EQ(options.resources, "/tmp/r");
    // Asserted, because the next lines dereference the optional.
    ASSERT_TRUE(options.level.has_value());
    EXPECT_EQ(options.level->world, 2);
    EXPECT_EQ(options.level->level, 300);
    EXPECT_EQ(options.inputFile, "touches.txt");
    EXPECT_EQ(options.seed, -7);
    EXPECT_EQ(options.language, "zh_CN");
    EXPECT_TRUE(options.help);
    EXPECT_TRUE(options.version);
}

// Frames, level and seed stay empty rather than taking a number, so a caller can tell "not given"
// from a given value.
TEST(CommandLineTest, DefaultsWithoutFlags) {
    const Options options = parsed({});
    EXPECT_FALSE(options.headless);
    EXPECT_FALSE(options.frames.has_value());
    EXPECT_EQ(options.width, 450);
    EXPECT_EQ(options.height, 800);
    EXPECT_FALSE(options.level.has_value());
    EXPECT_FALSE(options.seed.has_value());
}

TEST(CommandLineTest, BadArgumentsNameTheirFlag) {
    // Pairs bad arguments with text their error must contain. The limits sit next to accepted
    // values: level 300 is read above while 301 and 0 are refused, and "0x800" counts as a width
    // of 0, not as a hexadecimal number.
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames wants a whole number"},
        {{"--frames", "-1"}, "--frames wants a whole number"},
        {{"--size", "450"}, "--size wants WIDTHxHEIGHT"},
        {{"--size", "0x800"}, "--size wants WIDTHxHEIGHT"},
        {{"--size", "450x800x2"}, "--size wants WIDTHxHEIGHT"},
        {{"--level", "3:1"}, "--level wants WORLD:LEVEL"},
        {{"--level", "1:301"}, "--level wants WORLD:LEVEL"},
        {{"--level", "1:0"}, "--level wants WORLD:LEVEL"},
        {{"--level", "1"}, "--level wants WORLD:LEVEL"},
        {{"--seed", "1.5"}, "--seed wants a whole number"},
        {{"--language", "e n"}, "--language wants a language code"},
        {{"--data-dir="}, "--data-dir wants a non-empty value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--fast"}, "unknown option \"--fast\""},
        {{"level.xml"}, "unknown option \"level.xml\""},
    };
    for (const auto& c : cases) {
        auto result = CommandLine::parse(c.arguments);
        // Stops here if the arguments were accepted, since std::get for a string would throw on a
        // variant holding Options.
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.arguments.front();
        EXPECT_NE(std::get<std::string>(result).find(c.message), std::string::npos)
            << std::get<std::string>(result);
    }
}

TEST(CommandLineTest, UsageListsEveryFlag) {
    const std::string usage = CommandLine::usage();
    // The same flags as in EveryFlagIsRead; a new flag belongs in both lists.
    for (const char* flag : {"--headless", "--frames", "--screenshot", "--size", "--data-dir", "--resources",
                             "--level", "--input", "--seed", "--language", "--help", "--version"}) {
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    }
}

} // namespace
