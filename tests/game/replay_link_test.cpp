// The "#replay=" link: a record comes back exactly, and every bad link says so in one line and
// opens the menu.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "replay/ReplayLink.h"
#include "support/ReplayLinkBytes.h"

namespace {

// Sends one sample record through ReplayLink and back, then feeds the decoder a table of bad
// links. Both tests build on sampleRecord, whose level set hash is the one decoded passes by
// default, so a refusal comes from the text unless a case brings its own hash. The decoder answers
// with either a record or a fault, and each test asserts which one it holds before reading it.
constexpr uint32_t kHash = 0x1234abcd;

ReplayRecord sampleRecord() {
    ReplayRecord record;
    record.levelSetHash = kHash;
    record.world = 2;
    record.level = 287;
    record.seed = 0xfedcba987654ull;
    // The product is 106033536059, too big for 32 bits, so a clock cut to 32 bits would fail the
    // comparison.
    record.clockTicks = 1767225600ull * 60 + 59;
    record.coins = 1234;
    record.score = 11200;
    using T = ReplayEvent::Type;
    // The first numbers repeat (4, 200, 70000) and once jump by 69800, more than 16 bits hold.
    // Apart from the marked pair, the coordinates are multiples of 0.25, some of them negative.
    record.events = {
        {3, T::Down, 0, 612.0f, 535.25f},      {4, T::Move, 0, 600.5f, 540.75f},
        {4, T::Move, 0, -3.25f, 1279.0f},      {200, T::Up, 0, 0.1f, 1e-3f}, // off the grid: raw floats
        {200, T::KeyBack, 0, 0.0f, 0.0f},      {70000, T::Down, 3, 360.0f, 140.0f},
        {70000, T::Cancel, 3, 360.0f, 140.0f}, {70001, T::Down, 0, 4096.0f, -4096.0f},
    };
    return record;
}

std::variant<ReplayRecord, ReplayLink::Fault> decoded(const std::string& text, uint32_t hash = kHash) {
    return ReplayLink::decode(text, hash);
}

TEST(ReplayLinkTest, ARecordComesBackExactlyFromTheLinkItsFragmentOrItsValue) {
    const ReplayRecord record = sampleRecord();
    const std::string value = ReplayLink::encode(record);
    ASSERT_FALSE(value.empty());
    // Finding nothing outside this set also rules out '=' padding.
    EXPECT_EQ(value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    for (const std::string& text :
         {value, "#replay=" + value, "https://example.net/play/?x=1#replay=" + value,
          "  replay=" + value + "\n"}) {
        const auto back = decoded(text);
        // Stops here on a fault, since std::get would throw on the wrong alternative.
        ASSERT_TRUE(std::holds_alternative<ReplayRecord>(back)) << text;
        EXPECT_EQ(std::get<ReplayRecord>(back), record);
    }
}

TEST(ReplayLinkTest, EachBadLinkIsRefusedWithItsReason) {
    const std::string value = ReplayLink::encode(sampleRecord());
    std::string flipped = value;
    // Swaps in 'A', or 'B' where an 'A' already stands, so the character always changes but stays
    // within the link alphabet.
    flipped[value.size() / 2] = flipped[value.size() / 2] == 'A' ? 'B' : 'A';
    using Fault = ReplayLink::Fault;
    struct Case {
        const char* name;
        std::string text;
        Fault fault;
        uint32_t hash = kHash;
    };
    // OtherVersion is expected in two cases only: a first byte one above the format version, and
    // an intact link read with another level set hash.
    const Case cases[] = {
        {"empty", "", Fault::Damaged},
        {"wrong version", replayLinkOfBytes(std::string(1, char(ReplayRecord::kFormatVersion + 1)) + "rest"),
         Fault::OtherVersion},
        {"a header only", replayLinkOfBytes(std::string(1, char(ReplayRecord::kFormatVersion))),
         Fault::Damaged},
        {"world 3", replayLinkOfBytes(std::string("\x01\xcd\xab\x34\x12\x03\x01", 7)), Fault::Damaged},
        {"deflate data after the end", replayLinkOfBytes(std::string("\x01", 1)) + "AAAA", Fault::Damaged},
        {"only the key", "#replay=", Fault::Damaged},
        {"other level set", value, Fault::OtherVersion, kHash + 1},
        {"truncated", value.substr(0, value.size() - 5), Fault::Damaged},
        {"one character cut", value.substr(0, value.size() - 1), Fault::Damaged},
        {"bit-flipped", flipped, Fault::Damaged},
        {"not base64url", value + "!", Fault::Damaged},
        {"1 MB", std::string(1024 * 1024, 'A'), Fault::Damaged},
        {"not deflate", "AAAAAAAA", Fault::Damaged},
    };
    for (const Case& c : cases) {
        const auto result = decoded(c.text, c.hash);
        ASSERT_TRUE(std::holds_alternative<Fault>(result)) << c.name;
        EXPECT_EQ(std::get<Fault>(result), c.fault) << c.name;
    }
    // Compares the characters, not the pointers.
    EXPECT_STREQ(ReplayLink::message(Fault::Damaged), "This link is damaged");
    EXPECT_STREQ(ReplayLink::message(Fault::OtherVersion),
                 "This replay was made with another version of Popcomb");
}

} // namespace
