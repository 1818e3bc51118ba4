// The scripted-input format.
#include "host/common/InputScript.h"

#include <gtest/gtest.h>

namespace {

using host::InputEvent;
using host::InputScript;
using Type = InputEvent::Type;

// The text puts frame 12's up after frame 30's key, so a parser that kept plain line order would
// fail here. Comment lines, blank lines, leading spaces and a carriage return at the end must not
// disturb the reading.
TEST(InputScriptTest, EventsAreReadInFrameOrder) {
    auto result = InputScript::parse("# aim and fire\n"
                                     "10 down 360 500\n"
                                     "\n"
                                     "  12 move 361.5 520.25\r\n"
                                     "30 key back\n"
                                     "12 up 362 -4\n");
    // parse() gives either a script or an error text. gtest evaluates the streamed std::get only
    // when the check fails, that is, when the variant does hold the text.
    ASSERT_TRUE(std::holds_alternative<InputScript>(result)) << std::get<std::string>(result);
    const InputScript& script = std::get<InputScript>(result);
    ASSERT_EQ(script.events().size(), 4u);
    EXPECT_EQ(script.events()[0].type, Type::Down);
    EXPECT_EQ(script.events()[0].frame, 10);
    EXPECT_FLOAT_EQ(script.events()[0].x, 360.0f);

    // Events of one frame keep the order of their lines: the move, then the up.
    const auto frame12 = script.eventsAt(12);
    ASSERT_EQ(frame12.size(), 2u);
    EXPECT_EQ(frame12[0].type, Type::Move);
    EXPECT_FLOAT_EQ(frame12[0].y, 520.25f);
    EXPECT_EQ(frame12[1].type, Type::Up);
    EXPECT_FLOAT_EQ(frame12[1].y, -4.0f);

    EXPECT_EQ(script.eventsAt(30).front().type, Type::KeyBack);
    EXPECT_TRUE(script.eventsAt(11).empty());
}

TEST(InputScriptTest, MalformedLinesNameTheirNumberAndText) {
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"1 down 1 2\n2 jump 3 4\n", "line 2: \"2 jump 3 4\": unknown event \"jump\""},
        {"x down 1 2\n", "line 1: \"x down 1 2\": \"x\" is not a frame number"},
        {"-3 up 1 2\n", "line 1: \"-3 up 1 2\": \"-3\" is not a frame number"},
        {"# c\n5 down 1\n", "line 2: \"5 down 1\": expected \"down X Y\""},
        {"5 move 1 2 3\n", "line 1: \"5 move 1 2 3\": expected \"move X Y\""},
        {"5 up one 2\n", "line 1: \"5 up one 2\": X and Y must be numbers"},
        {"5 up nan 2\n", "X and Y must be numbers"},
        {"5 up 1.5x 2\n", "X and Y must be numbers"},
        {"5 up 1 1e99\n", "X and Y must be numbers"},
        {"5 key home\n", "line 1: \"5 key home\": expected \"key back\""},
        {"5\n", "line 1: \"5\": expected FRAME and an event"},
        // A long line is quoted by its start and its size, its control bytes escaped.
        {"5 down 1 " + std::string(5000, '\x1b') + "\n",
         "line 1: \"5 down 1 "
         "\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1"
         "b"},
    };
    for (const auto& c : cases) {
        auto result = InputScript::parse(c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.text;
        EXPECT_NE(std::get<std::string>(result).find(c.message), std::string::npos)
            << std::get<std::string>(result);
        // Written out in full, 5000 control bytes at four characters each would take 20000
        // characters.
        EXPECT_LT(std::get<std::string>(result).size(), 800u);
    }
}

TEST(InputScriptTest, AMissingFileOrAFolderIsAnError) {
    // On Linux a folder can be opened like a file and only reading it fails, so load() has to
    // notice a failed read as well as a failed open.
    for (const std::string path : {"/nonexistent/script.txt", "/tmp"}) {
        auto result = InputScript::load(path);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << path;
        EXPECT_NE(std::get<std::string>(result).find("cannot read the input script \"" + path + "\""),
                  std::string::npos);
    }
}

} // namespace
