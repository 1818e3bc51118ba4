// The browser build's copy of the resources: same names, same decoded pixels, fewer bytes.
#include <gtest/gtest.h>

#include "WebPack.h"
#include "engine/textures/TextureContainer.h"
#include "support/TempFolder.h"

namespace {

using engine::TextureContainer;
using engine::TextureKey;
using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;

// Soft shapes with a fully transparent border whose colour is not black: a packer that let the
// encoder tidy the colour under zero alpha would change these pixels.
std::vector<uint8_t> atlasPixels(int w, int h) {
    // Widening to size_t before multiplying keeps the size out of int arithmetic. Four bytes a
    // pixel: red, green, blue, alpha.
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(x * 255 / w);
            p[1] = static_cast<uint8_t>(y * 255 / h);
            // The remainder keeps the product within a byte.
            p[2] = static_cast<uint8_t>((x * y) % 251);
            // Only alpha is cleared in the three-pixel border. In a 96x64 picture, pixel (2, 10)
            // keeps the colour 5, 39, 20 under alpha 0; inside the border alpha runs from 128 to
            // 255.
            const bool border = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            p[3] = border ? 0 : static_cast<uint8_t>(128 + (x + y) % 128);
        }
    }
    return rgba;
}

// A null key reads a texture written without one. A failed decode is reported with its error and
// gives an empty vector, so the caller's comparison fails too instead of reading through a null
// result.
std::vector<uint8_t> pixelsOf(const std::string& path, const TextureKey* key) {
    const std::string bytes = readFile(path);
    std::string error;
    auto decoded =
        TextureContainer::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), key, &error);
    EXPECT_TRUE(decoded) << path << ": " << error;
    return decoded ? std::vector<uint8_t>(decoded->rgba.begin(), decoded->rgba.end())
                   : std::vector<uint8_t>{};
}

// The pixels must hold w * h * 4 bytes, because the encoder is given only a pointer and the two
// sides.
void writeTexture(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h,
                  const TextureKey* key) {
    auto file = TextureContainer::encode(rgba.data(), w, h, key);
    writeFile(path, std::string(file.begin(), file.end()));
}

TEST(WebPack, TexturesKeepTheirPixelsInFewerBytesAndOtherFilesAreCopied) {
    const TextureKey k = *TextureKey::fromHex("00112233445566778899aabbccddeeff");
    // The cast gives both list entries the same type; a bare nullptr beside &k would leave the
    // loop's list type undeduced.
    for (const TextureKey* key : {static_cast<const TextureKey*>(nullptr), &k}) {
        // A fresh folder for each pass, so the keyed pass does not find the output of the first
        // and the count of written files starts from nothing.
        TempFolder folder;
        const auto pixels = atlasPixels(96, 64);
        writeTexture(folder / "res/images/a/atlas.pvr.ccz", pixels, 96, 64, key);
        writeFile(folder / "res/images/a/atlas.plist", "<plist/>");
        writeFile(folder / "res/levels/world1/level_1.xml", "<level/>");
        webpack::WebPack pack(folder / "res", folder / "web", key ? std::optional(*key) : std::nullopt);
        ASSERT_TRUE(pack.run(2));
        // One texture and two files that are copied as they are.
        EXPECT_EQ(pack.written(), 3);
        EXPECT_EQ(pixelsOf(folder / "web/images/a/atlas.pvr.ccz", key), pixels);
        EXPECT_LT(readFile(folder / "web/images/a/atlas.pvr.ccz").size(),
                  readFile(folder / "res/images/a/atlas.pvr.ccz").size());
        // The first four bytes tell the two forms apart: a texture that came with a key must still
        // be keyed after packing.
        EXPECT_EQ(readFile(folder / "web/images/a/atlas.pvr.ccz").substr(0, 4), key ? "PCZk" : "PCZ!");
        EXPECT_EQ(readFile(folder / "web/images/a/atlas.plist"), "<plist/>");
        EXPECT_EQ(readFile(folder / "web/levels/world1/level_1.xml"), "<level/>");
    }
}

TEST(WebPack, ASecondRunRewritesOnlyWhatChangedAndDropsWhatIsGone) {
    TempFolder folder;
    writeTexture(folder / "res/t.pvr.ccz", atlasPixels(40, 40), 40, 40, nullptr);
    writeFile(folder / "res/a.txt", "one");
    writeFile(folder / "res/gone.txt", "old");
    ASSERT_TRUE(webpack::WebPack(folder / "res", folder / "web", std::nullopt).run(1));
    const std::string packedTexture = readFile(folder / "web/t.pvr.ccz");

    // The new text is as long as the old, so the size alone does not show the change.
    writeFile(folder / "res/a.txt", "two");
    std::filesystem::remove(folder / "res/gone.txt");
    webpack::WebPack again(folder / "res", folder / "web", std::nullopt);
    ASSERT_TRUE(again.run(1));
    // Only a.txt is written again. The texture counts as unchanged, and the removed file is in
    // neither count.
    EXPECT_EQ(again.written(), 1);
    EXPECT_EQ(again.unchanged(), 1);
    EXPECT_EQ(readFile(folder / "web/a.txt"), "two");
    EXPECT_EQ(readFile(folder / "web/t.pvr.ccz"), packedTexture);
    EXPECT_FALSE(std::filesystem::exists(folder / "web/gone.txt"));

    // One column wider, so a stale copy would differ in its size as well as its pixels.
    const auto other = atlasPixels(41, 40);
    writeTexture(folder / "res/t.pvr.ccz", other, 41, 40, nullptr);
    ASSERT_TRUE(webpack::WebPack(folder / "res", folder / "web", std::nullopt).run(1));
    EXPECT_EQ(pixelsOf(folder / "web/t.pvr.ccz", nullptr), other);
}

TEST(WebPack, ATextureThatDoesNotDecodeFailsTheRun) {
    TempFolder folder;
    // The file starts like a texture without a key, so it is taken for one and fails only when its
    // contents are decoded.
    writeFile(folder / "res/broken.pvr.ccz", "PCZ!not a texture");
    writeFile(folder / "res/a.txt", "one");
    webpack::WebPack pack(folder / "res", folder / "web", std::nullopt);
    // One bad texture makes the whole run fail and leaves no output of its own, yet the other file
    // is still copied.
    EXPECT_FALSE(pack.run(1));
    EXPECT_FALSE(std::filesystem::exists(folder / "web/broken.pvr.ccz"));
    EXPECT_EQ(readFile(folder / "web/a.txt"), "one");
}

} // namespace
