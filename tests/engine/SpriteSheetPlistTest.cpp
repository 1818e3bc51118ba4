// The sprite-sheet plist reader: both formats, and the faults it must reject.
#include <gtest/gtest.h>

#include <string>

#include "engine/textures/SpriteSheetPlist.h"

using engine::SpriteSheetPlist;

namespace {

// Wraps frame entries in a complete plist with metadata. `frames` is pasted in unescaped as
// key/dict pairs, so a caller can pass broken entries, and `format` goes straight into the integer
// element.
std::string sheet(const std::string& frames, const std::string& format = "2") {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>" + format +
           "</integer><key>textureFileName</key><string>a.pvr.ccz</string></dict></dict></plist>";
}

// One format-two entry with all its required keys. It holds a single `</dict>`, its own closing
// tag; the tests below rely on that when they insert more keys before the last `</dict>`.
const std::string kRotatedV2 =
    "<key>r.png</key><dict><key>frame</key><string>{{4,6},{10,20}}</string><key>offset</key><string>{1,-2}</"
    "string>"
    "<key>rotated</key><true/><key>sourceColorRect</key><string>{{0,0},{10,20}}</string>"
    "<key>sourceSize</key><string>{12,24}</string></dict>";

// The reader takes a pointer for its failure message. When the caller passes none, the message
// goes to a local string that is dropped on return, so a test that expects success needs no string
// of its own.
std::optional<SpriteSheetPlist> parse(const std::string& text, std::string* error = nullptr) {
    std::string ignored;
    return SpriteSheetPlist::parse(text.data(), text.size(), error ? error : &ignored);
}

} // namespace

// Starts from one entry and adds one optional key at a time, so each stage shows both what the key
// sets and what its absence leaves behind.
TEST(SpriteSheetPlist, ReadsFormatTwoFrames) {
    auto parsed = parse(sheet(kRotatedV2));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->format, 2);
    EXPECT_EQ(parsed->textureFileName, "a.pvr.ccz");
    ASSERT_EQ(parsed->frames.size(), 1u);
    const auto& f = parsed->frames[0];
    EXPECT_EQ(f.name, "r.png");
    EXPECT_EQ(f.x, 4);
    EXPECT_EQ(f.y, 6);
    // The entry is marked rotated, yet width and height come out as written in `{{4,6},{10,20}}`:
    // 10 by 20, not swapped.
    EXPECT_EQ(f.width, 10);
    EXPECT_EQ(f.height, 20);
    EXPECT_TRUE(f.rotated);
    EXPECT_EQ(f.offsetX, 1);
    // Offsets may be negative, unlike the frame's size, which the rejection cases below refuse
    // when it is below zero.
    EXPECT_EQ(f.offsetY, -2);
    EXPECT_EQ(f.sourceWidth, 12);
    EXPECT_EQ(f.sourceHeight, 24);
    EXPECT_FALSE(f.opaque) << "without the optional key a frame may have see-through pixels";

    std::string opaque = kRotatedV2;
    // The last `</dict>` in the entry closes the entry itself, so the new key lands among the
    // frame's own keys.
    opaque.insert(opaque.rfind("</dict>"), "<key>opaque</key><true/>");
    auto marked = parse(sheet(opaque));
    ASSERT_TRUE(marked);
    EXPECT_TRUE(marked->frames[0].opaque);
    EXPECT_TRUE(marked->frames[0].parts.empty());

    std::string parted = kRotatedV2;
    // Both parts fit the 10 by 20 frame. The second reaches its bottom edge exactly, since 16 + 4
    // = 20, so touching the edge is accepted. Against a swapped 20 by 10 frame it would stick out,
    // so the check uses the size as written even for a rotated frame.
    parted.insert(
        parted.rfind("</dict>"),
        "<key>parts</key><array><string>{{0,0},{10,3}}</string><string>{{1,16},{4,4}}</string></array>");
    auto withParts = parse(sheet(parted));
    ASSERT_TRUE(withParts);
    ASSERT_EQ(withParts->frames[0].parts.size(), 2u);
    EXPECT_EQ(withParts->frames[0].parts[1].y, 16);
    EXPECT_EQ(withParts->frames[0].parts[1].width, 4);
    EXPECT_TRUE(withParts->frames[0].partOrigins.empty()) << "without origins the parts lie in the frame";

    std::string apart = parted;
    // Origins pair with parts by position, one for each. They are not held to the frame's bounds:
    // x = 30 and x = 50 both lie beyond its width of 10.
    apart.insert(apart.rfind("</dict>"), "<key>partOrigins</key><array><string>{30,2}</string>"
                                         "<string>{50,7}</string></array>");
    auto stored = parse(sheet(apart));
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->frames[0].partOrigins.size(), 2u);
    EXPECT_EQ(stored->frames[0].partOrigins[1].x, 50);
    EXPECT_EQ(stored->frames[0].partOrigins[1].y, 7);
}

// Format three names the same facts differently: `textureRect` for the rectangle, `textureRotated`
// for the flag, `spriteOffset` and `spriteSourceSize` for the rest.
TEST(SpriteSheetPlist, ReadsFormatThreeFramesWithAliases) {
    auto parsed = parse(
        sheet("<key>b.png</key><dict><key>aliases</key><array><string>c.png</string></array>"
              "<key>spriteOffset</key><string>{0.5,0}</string><key>spriteSize</key><string>{8,9}</string>"
              "<key>spriteSourceSize</key><string>{10,11}</string>"
              "<key>textureRect</key><string>{{1,2},{8,9}}</string><key>textureRotated</key><false/></dict>",
              "3"));
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->frames.size(), 1u);
    const auto& f = parsed->frames[0];
    EXPECT_EQ(f.x, 1);
    EXPECT_EQ(f.height, 9);
    EXPECT_FALSE(f.rotated);
    // Offsets keep their fraction, so they must not be read as integers: 0.5 would be cut to 0.
    EXPECT_FLOAT_EQ(f.offsetX, 0.5f);
    EXPECT_EQ(f.sourceWidth, 10);
    // An alias is stored as a further name on its frame and adds no frame of its own, which is why
    // the frame count above is 1.
    EXPECT_EQ(f.aliases, std::vector<std::string>{"c.png"});
}

TEST(SpriteSheetPlist, RejectsBrokenDocumentsWithAReason) {
    // `what` labels the case in a failure report, and `reason` is a fragment that the reader's
    // message must contain.
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // Each text breaks one rule. `{{0,0},{1}}` gives three numbers where four are expected; the
    // part `{{2,0},{3,4}}` ends at x = 2 + 3 = 5 in a frame 4 wide; two parts come with a single
    // origin; and the same entry joined to itself repeats the name r.png. The format-two entry
    // under format three fails on the first key it lacks.
    const Case cases[] = {
        {"not XML", "<plist><dict>", "not well-formed XML"},
        {"wrong root", "<foo/>", "root element"},
        {"unknown format", sheet(kRotatedV2, "1"), "unsupported format 1"},
        {"format three keys missing", sheet(kRotatedV2, "3"), "missing \"textureRect\""},
        {"bad number", sheet("<key>x</key><dict><key>frame</key><string>{{a,0},{1,1}}</string></dict>"),
         "bad number"},
        {"too few numbers", sheet("<key>x</key><dict><key>frame</key><string>{{0,0},{1}}</string></dict>"),
         "expected 4"},
        {"negative size", sheet("<key>x</key><dict><key>frame</key><string>{{0,0},{-1,1}}</string></dict>"),
         "negative"},
        {"name without value", sheet("<key>x</key>"), "expected a dict"},
        {"part outside its frame",
         sheet("<key>x</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>rotated</key><false/>"
               "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{4,4}</string>"
               "<key>parts</key><array><string>{{2,0},{3,4}}</string></array></dict>"),
         "outside the frame"},
        {"parts not a list",
         sheet("<key>x</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>rotated</key><false/>"
               "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{4,4}</string>"
               "<key>parts</key><string>{{0,0},{1,1}}</string></dict>"),
         "parts must be an array"},
        {"part origins without one per part",
         sheet("<key>x</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>rotated</key><false/>"
               "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{4,4}</string>"
               "<key>parts</key><array><string>{{0,0},{1,1}}</string><string>{{2,2},{1,1}}</string></array>"
               "<key>partOrigins</key><array><string>{9,9}</string></array></dict>"),
         "one origin per part"},
        {"duplicate name", sheet(kRotatedV2 + kRotatedV2), "appears twice"},
        {"no metadata", "<plist><dict><key>frames</key><dict/></dict></plist>", "missing \"metadata\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.text, &error)) << c.what;
        // Matching a fragment leaves the rest of the message free to change, but rewording one of
        // these fragments in the reader breaks its case here.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}
