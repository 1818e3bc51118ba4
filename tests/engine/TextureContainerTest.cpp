// The .pvr.ccz container: round trips, keys and damaged files.
#include <gtest/gtest.h>
#include <webp/encode.h>

#include "engine/textures/TextureContainer.h"
#include "engine/textures/TextureRows.h"

namespace {

using engine::TextureContainer;
using engine::TextureKey;

// Each byte comes from its index and wraps at 256: index 40 gives 280 + 3 = 283, stored as 27.
// Neighbouring bytes differ, so shifted or swapped data shows in a comparison, and alpha varies
// like the colours.
std::vector<uint8_t> samplePixels(int w, int h) {
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<uint8_t>(i * 7 + i / 13);
    return rgba;
}

// Dereferences the result unchecked, so pass only 32 valid hex digits; malformed text belongs in
// the fromHex tests.
TextureKey key(const char* hex) {
    return *TextureKey::fromHex(hex);
}

TEST(TextureKey, ParsesThirtyTwoHexDigitsMostSignificantFirst) {
    // The second half is in capitals: both cases of digit must parse to the same value.
    auto k = TextureKey::fromHex("0123456789abcdefFEDCBA9876543210");
    ASSERT_TRUE(k);
    EXPECT_EQ(k->parts[0], 0x01234567u);
    EXPECT_EQ(k->parts[1], 0x89abcdefu);
    EXPECT_EQ(k->parts[2], 0xfedcba98u);
    EXPECT_EQ(k->parts[3], 0x76543210u);
    // These include one 32 characters long that ends in a non-digit, one of 33 digits, and one
    // whose leading space brings it to 32 characters. The last would slip past a parser that skips
    // blanks the way strtoul does.
    for (const char* bad : {"", "0123", "0123456789abcdef0123456789abcdeg",
                            "0123456789abcdef0123456789abcdef0", " 123456789abcdef0123456789abcdef"}) {
        EXPECT_FALSE(TextureKey::fromHex(bad)) << bad;
    }
}

TEST(TextureKey, EnvironmentUnsetOrMalformedGivesNoKey) {
    // The process may inherit this variable from its surroundings, so the unset case has to be
    // made, not assumed.
    unsetenv(TextureKey::kEnvironmentVariable);
    EXPECT_FALSE(TextureKey::fromEnvironment());
    setenv(TextureKey::kEnvironmentVariable, "not-a-key", 1);
    EXPECT_FALSE(TextureKey::fromEnvironment());
    setenv(TextureKey::kEnvironmentVariable, "00000000111111112222222233333333", 1);
    auto k = TextureKey::fromEnvironment();
    ASSERT_TRUE(k);
    EXPECT_EQ(k->parts[3], 0x33333333u);
    // The environment belongs to the whole process; a key left here would reach tests that run
    // later.
    unsetenv(TextureKey::kEnvironmentVariable);
}

// The file decodes, with the key it was made with, to the pixels at their size.
void expectDecodesTo(const std::vector<uint8_t>& file, const TextureKey* used, const std::vector<uint8_t>& pixels,
                     int w, int h) {
    std::string error;
    auto decoded = TextureContainer::decode(file.data(), file.size(), used, &error);
    // A fatal assertion leaves only this helper, which keeps the lines below from dereferencing an
    // empty result. Callers wrap the call in ASSERT_NO_FATAL_FAILURE so that their loops stop as
    // well.
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width, w);
    EXPECT_EQ(decoded->height, h);
    EXPECT_EQ(std::vector<uint8_t>(decoded->rgba.begin(), decoded->rgba.end()), pixels);
}

TEST(TextureContainer, RoundTripsPlainAndEnciphered) {
    const TextureKey k = key("a1b2c3d4e5f60718293a4b5c6d7e8f90");
    for (auto [w, h] : {std::pair{1, 1}, {3, 5}, {64, 17}}) {
        auto pixels = samplePixels(w, h);
        // The cast gives both list elements one type; a bare nullptr beside &k would leave the
        // list's type undeducible.
        for (const TextureKey* used : {static_cast<const TextureKey*>(nullptr), &k}) {
            const auto file = TextureContainer::encode(pixels.data(), w, h, used);
            ASSERT_NO_FATAL_FAILURE(expectDecodesTo(file, used, pixels, w, h));
        }
    }
}

TEST(TextureContainer, EncipheredFileIsNotReadableAsPlainBytes) {
    auto pixels = samplePixels(16, 16);
    const TextureKey k = key("00112233445566778899aabbccddeeff");
    auto plain = TextureContainer::encode(pixels.data(), 16, 16, nullptr);
    auto keyed = TextureContainer::encode(pixels.data(), 16, 16, &k);
    // The fourth magic byte tells the two kinds apart. The comparison from offset 16 then shows
    // that the key changes bytes beyond the magic too, although both files hold the same pixels.
    EXPECT_EQ(std::string(plain.begin(), plain.begin() + 4), "PCZ!");
    EXPECT_EQ(std::string(keyed.begin(), keyed.begin() + 4), "PCZk");
    EXPECT_NE(std::vector<uint8_t>(plain.begin() + 16, plain.begin() + 24),
              std::vector<uint8_t>(keyed.begin() + 16, keyed.begin() + 24));
}

TEST(TextureContainer, WrongOrMissingKeyIsRefused) {
    auto pixels = samplePixels(32, 8);
    const TextureKey right = key("00112233445566778899aabbccddeeff");
    // Differs from the right key in its lowest bit only (f is 1111, e is 1110), so even the
    // nearest miss must be refused.
    const TextureKey wrong = key("00112233445566778899aabbccddeefe");
    auto file = TextureContainer::encode(pixels.data(), 32, 8, &right);
    std::string error;
    EXPECT_FALSE(TextureContainer::decode(file.data(), file.size(), &wrong, &error));
    EXPECT_NE(error.find("key"), std::string::npos) << error;
    EXPECT_FALSE(TextureContainer::decode(file.data(), file.size(), nullptr, &error));
    // Having no key is reported in words of its own, so this asks for the longer phrase and not
    // just for "key".
    EXPECT_NE(error.find("no texture key"), std::string::npos) << error;
}

TEST(TextureContainer, DamagedFilesAreRefusedWithAReason) {
    auto pixels = samplePixels(20, 20);
    auto good = TextureContainer::encode(pixels.data(), 20, 20, nullptr);
    // The reason is a fragment the error must contain. Without it, a file refused at the wrong
    // check would still pass the test.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "truncated"});
    cases.push_back({"header only", {good.begin(), good.begin() + 10}, "truncated"});
    cases.push_back({"cut payload", {good.begin(), good.end() - 3}, "length"});
    auto magic = good;
    magic[0] = 'X';
    cases.push_back({"unknown magic", magic, "magic"});
    // The picture holds 20 * 20 * 4 = 1600 bytes. The error must name the claimed size, not a
    // later failure to inflate.
    auto huge = good;
    huge[8] = 0x7f; // inflated length far beyond any texture
    cases.push_back({"absurd size", huge, "impossible size"});
    auto flipped = good;
    // XOR with a non-zero value is certain to change the byte, where an assignment might write
    // what was already there. The file keeps its length, so the length check cannot be what
    // refuses it.
    flipped[good.size() / 2] ^= 0x5a;
    cases.push_back({"corrupt stream", flipped, "inflate"});
    for (const auto& c : cases) {
        // A fresh string for each case, so a message from the case before cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(TextureContainer::decode(c.bytes.data(), c.bytes.size(), nullptr, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

// A WebP stream of the pixels by libwebp's simple API: lossless or lossy at quality 80.
std::vector<uint8_t> webpOf(const std::vector<uint8_t>& rgba, int w, int h, bool lossless) {
    uint8_t* out = nullptr;
    size_t size = lossless ? WebPEncodeLosslessRGBA(rgba.data(), w, h, w * 4, &out)
                           : WebPEncodeRGBA(rgba.data(), w, h, w * 4, 80.0f, &out);
    // libwebp allocates the output, so it is copied before WebPFree releases it. A failed encode
    // gives size 0 and a null pointer, which ends as an empty vector.
    std::vector<uint8_t> stream(out, out + size);
    WebPFree(out);
    return stream;
}

// By default libwebp's lossless encoder may alter the colour beneath fully transparent pixels.
// With every alpha at 255 the stream returns exactly the bytes put in, which the equality checks
// need.
std::vector<uint8_t> opaquePixels(int w, int h) {
    auto rgba = samplePixels(w, h);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return rgba;
}

TEST(TextureContainer, LosslessWebpPixelsRoundTripPlainAndEnciphered) {
    const TextureKey k = key("a1b2c3d4e5f60718293a4b5c6d7e8f90");
    for (auto [w, h] : {std::pair{1, 1}, {3, 5}, {64, 17}}) {
        auto pixels = opaquePixels(w, h);
        for (const TextureKey* used : {static_cast<const TextureKey*>(nullptr), &k}) {
            // encodeWebp takes a finished stream and is told the size separately; the two must
            // agree for the file to decode.
            const auto file = TextureContainer::encodeWebp(webpOf(pixels, w, h, true), w, h, used);
            ASSERT_NO_FATAL_FAILURE(expectDecodesTo(file, used, pixels, w, h));
        }
    }
}

TEST(TextureContainer, WebpPayloadsThatAreNotTheDeclaredLosslessPixelsAreRefused) {
    auto pixels = opaquePixels(24, 12);
    auto lossless = webpOf(pixels, 24, 12, true);
    auto cut = lossless;
    cut.resize(cut.size() / 2);
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* reason;
    };
    // encodeWebp builds a file from each of these without complaint, so the checks under test are
    // those in decode. The size case declares 24 x 13 for a 24 x 12 stream, and the last case
    // passes raw pixels off as a stream.
    const std::vector<Case> cases = {
        {"lossy stream", TextureContainer::encodeWebp(webpOf(pixels, 24, 12, false), 24, 12, nullptr),
         "not lossless"},
        {"other size declared", TextureContainer::encodeWebp(lossless, 24, 13, nullptr), "does not match"},
        {"cut stream", TextureContainer::encodeWebp(cut, 24, 12, nullptr), "corrupt"},
        {"no stream", TextureContainer::encodeWebp({}, 24, 12, nullptr), "inflate"},
        {"not WebP", TextureContainer::encodeWebp(pixels, 24, 12, nullptr), "corrupt"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(TextureContainer::decode(c.file.data(), c.file.size(), nullptr, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(TextureContainer, RgbaRowsReadBandByBandAreTheWholePictureAndOtherFormatsOpenNone) {
    const TextureKey k = key("a1b2c3d4e5f60718293a4b5c6d7e8f90");
    const int w = 5, h = 7;
    const auto pixels = samplePixels(w, h);
    for (const TextureKey* used : {static_cast<const TextureKey*>(nullptr), &k}) {
        const auto file = TextureContainer::encode(pixels.data(), w, h, used);
        std::string error;
        auto rows = TextureContainer::openRows(file.data(), file.size(), used, &error);
        ASSERT_TRUE(rows) << error;
        ASSERT_EQ(rows->getWidth(), w);
        ASSERT_EQ(rows->getHeight(), h);
        std::vector<uint8_t> read(pixels.size());
        std::vector<int> bands;
        // The target offset follows the rows already read. At 5 * 4 = 20 bytes a row, the three
        // bands land at bytes 0, 60 and 120 of 140, and the last returns 1 because only one of the
        // 7 rows is left.
        while (!rows->isComplete())
            bands.push_back(rows->read(read.data() + size_t(rows->getRowsRead()) * w * 4, 3, &error));
        EXPECT_EQ(bands, (std::vector<int>{3, 3, 1}));
        EXPECT_EQ(read, pixels);
        EXPECT_EQ(rows->read(read.data(), 1, &error), 0) << "nothing is left";
    }

    const auto webp = TextureContainer::encodeWebp(webpOf(opaquePixels(w, h), w, h, true), w, h, nullptr);
    // Starts non-empty to prove that openRows clears it. No rows with an empty error means the
    // format cannot be read in rows; no rows with a message means a fault.
    std::string error = "stale";
    EXPECT_FALSE(TextureContainer::openRows(webp.data(), webp.size(), nullptr, &error));
    EXPECT_EQ(error, "") << "not a fault: the caller decodes it whole";

    const auto keyed = TextureContainer::encode(pixels.data(), w, h, &k);
    EXPECT_FALSE(TextureContainer::openRows(keyed.data(), keyed.size(), nullptr, &error));
    EXPECT_NE(error.find("no texture key"), std::string::npos) << error;
}

TEST(TextureContainer, RowsOfADamagedStreamFailOnceTheDamageIsReached) {
    const auto pixels = samplePixels(40, 40);
    auto file = TextureContainer::encode(pixels.data(), 40, 40, nullptr);
    file[file.size() - 2] ^= 0x5a; // the stream's checksum: every row inflates, the end does not check
    std::string error;
    auto rows = TextureContainer::openRows(file.data(), file.size(), nullptr, &error);
    ASSERT_TRUE(rows) << error;
    std::vector<uint8_t> read(pixels.size());
    // The first 39 rows come out as if nothing were wrong, so rows already received do not prove
    // the stream good.
    EXPECT_EQ(rows->read(read.data(), 39, &error), 39);
    // The last row is delivered only if the end of the stream checks out, so this returns 0 even
    // though the row's own bytes inflate. A caller must then discard the earlier rows as well.
    EXPECT_EQ(rows->read(read.data(), 1, &error), 0);
    EXPECT_NE(error.find("inflate"), std::string::npos) << error;
    // Completion stands for a verified end, not merely for having inflated enough bytes.
    EXPECT_FALSE(rows->isComplete());
    EXPECT_EQ(rows->read(read.data(), 1, &error), 0) << "a failed stream stays failed";
}

} // namespace
