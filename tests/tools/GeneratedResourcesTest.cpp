// Checks the resource tree that popcomb-assets generates: atlases and their frames, strips,
// character maps, sounds, the packaged database and the 600 level files.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/textures/TextureContainer.h"

namespace {

namespace fs = std::filesystem;

// Fixed at build time by a macro. The tests only read below this folder; the one file they write
// goes to the test binary folder.
const fs::path kRoot = POPCOMB_TEST_RESOURCES;

// A file that cannot be opened gives an empty vector rather than an error, so callers have to
// notice through a size check or a failed decode.
std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The far edges x + w and y + h are exclusive: a rectangle at x 0 with w 63 ends at column 62.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Frame {
    std::string atlas;
    Rect rect; // as stored: w, h are the frame's own size
    bool rotated = false;
    bool opaque = false;     // the plist's optional "opaque" key
    std::vector<Rect> parts; // the optional "parts": picture pixels from its top left
    // The optional "partOrigins": the picture is stored only as its parts, at these places (turned
    // when the frame is).
    std::vector<std::pair<int, int>> partOrigins;

    // The atlas regions that hold the frame's texels (a turned one occupies h x w).
    std::vector<Rect> stored() const {
        auto region = [&](int x, int y, int w, int h) {
            return rotated ? Rect{x, y, h, w} : Rect{x, y, w, h};
        };
        if (partOrigins.empty())
            return {region(rect.x, rect.y, rect.w, rect.h)};
        std::vector<Rect> regions;
        for (size_t i = 0; i < parts.size(); ++i)
            regions.push_back(region(partOrigins[i].first, partOrigins[i].second, parts[i].w, parts[i].h));
        return regions;
    }
};

// The size is what the plist states, not what the texture decodes to; a test below compares the
// two. The texture name is relative to the plist's own folder.
struct Atlas {
    int width = 0, height = 0;
    std::string texture;
};

// "{{2,4},{63,50}}" gives x 2, y 4, w 63, h 50. Scanning stops at the first mismatch and leaves
// the remaining fields zero, so a space between the two pairs would lose w and h.
Rect parseRect(const char* text) {
    Rect r;
    std::sscanf(text, "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h);
    return r;
}

// Paths below kRoot without their extension; they also serve as the keys of Frames::atlases. An
// atlas that is not listed here is not covered by these tests.
const char* kAtlases[] = {"images/public/public",
                          "images/out_games/out_games",
                          "images/out_games/us/out_games_btn",
                          "images/in_games/in_games_single",
                          "images/in_games/in_games_tiled",
                          "images/in_games/us/us_ingames",
                          "images/help/us/help"};

// Every frame of every atlas; a name that occurs twice fails the test that asks.
class Frames {
public:
    // The work sits in load() because the ASSERT macros return from the function they are in,
    // which a constructor does not allow. An atlas that fails to load is left out and the next one
    // is still read.
    Frames() {
        for (const char* path : kAtlases)
            load(path);
    }
    // Keyed by frame name across all the atlases, so a name must be unique over the whole set and
    // not just within its own texture.
    std::map<std::string, Frame> frames;
    std::map<std::string, Atlas> atlases;
    // Gets one entry for each repeat of a name; the first occurrence stays in the frames map.
    std::vector<std::string> duplicates;

private:
    void load(const std::string& path) {
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.LoadFile((kRoot / (path + ".plist")).c_str()), tinyxml2::XML_SUCCESS) << path;
        auto* dict = doc.FirstChildElement("plist")->FirstChildElement("dict");
        tinyxml2::XMLElement* framesDict = nullptr;
        tinyxml2::XMLElement* metadata = nullptr;
        for (auto* key = dict->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
            std::string k = key->GetText();
            if (k == "frames")
                framesDict = key->NextSiblingElement("dict");
            if (k == "metadata")
                metadata = key->NextSiblingElement("dict");
        }
        ASSERT_TRUE(framesDict && metadata) << path;
        for (auto* key = framesDict->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
            Frame f{path, {}, false, false, {}, {}};
            auto* body = key->NextSiblingElement("dict");
            for (auto* k = body->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
                std::string name = k->GetText();
                auto* value = k->NextSiblingElement();
                if (name == "frame")
                    f.rect = parseRect(value->GetText());
                if (name == "rotated")
                    f.rotated = std::string(value->Name()) == "true";
                if (name == "opaque")
                    f.opaque = std::string(value->Name()) == "true";
                if (name == "parts") {
                    for (auto* part = value->FirstChildElement("string"); part;
                         part = part->NextSiblingElement("string"))
                        f.parts.push_back(parseRect(part->GetText()));
                }
                if (name == "partOrigins") {
                    for (auto* origin = value->FirstChildElement("string"); origin;
                         origin = origin->NextSiblingElement("string")) {
                        int x = -1, y = -1;
                        std::sscanf(origin->GetText(), "{%d,%d}", &x, &y);
                        f.partOrigins.emplace_back(x, y);
                    }
                }
            }
            if (!frames.emplace(key->GetText(), f).second)
                duplicates.push_back(key->GetText());
        }
        Atlas a;
        for (auto* k = metadata->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
            std::string name = k->GetText();
            auto* value = k->NextSiblingElement();
            if (name == "size")
                std::sscanf(value->GetText(), "{%d,%d}", &a.width, &a.height);
            if (name == "textureFileName")
                a.texture = value->GetText();
            if (name == "format") {
                EXPECT_STREQ(value->GetText(), "2") << path;
            }
        }
        atlases[path] = a;
    }
};

// Loaded once, on first use, and then shared by the tests. Failures raised while loading are
// therefore reported by whichever test asks first.
const Frames& frames() {
    static Frames f;
    return f;
}

// The five catalogues: every frame the game asks for by name.
const std::vector<std::string> kCatalogue = {
    // PUB
    "iap_item0.png", "iap_item1.png", "iap_item2.png", "iap_item3.png", "iap_item4.png", "progress_bg.png",
    "progress.png", "shop_close.png", "shop_dialog_bg.png", "fill_ball_hat.png", "ball_colorful.png",
    "aim_at.png", "ball_rocket.png", "ball_move.png", "ball_bomb.png", "ball_trap.png", "ball_arrow.png",
    "ball_fill_1.png", "ball_fill_2.png", "ball_fill_3.png", "ball_fill_4.png", "ball_fill_5.png",
    "ball_fill_6.png", "ball_fill_7.png", "ball_liquid_1.png", "ball_liquid_2.png", "ball_liquid_3.png",
    "ball_liquid_4.png", "ball_liquid_5.png", "ball_liquid_6.png", "ball_liquid_7.png", "ball_stone.png",
    "ball_magic.png", "push_up.png", "ball_key.png", "prog_bar.png", "coin.png",
    // INGAMES
    "aim_at_unable.png", "btn_home.png", "btn_next.png", "btn_replay.png", "btn_resume.png",
    "arrow_appearance.png", "ball_1_dismiss.png", "ball_1.png", "ball_2_dismiss.png", "ball_2.png",
    "ball_3_dismiss.png", "ball_3.png", "ball_4_dismiss.png", "ball_4.png", "ball_5_dismiss.png",
    "ball_5.png", "ball_6_dismiss.png", "ball_6.png", "ball_7_dismiss.png", "ball_7.png",
    "ball_air_dismiss.png", "ball_air.png", "ball_coin.png", "battery.png", "bomb_ball_animation.png",
    "btn_exchange.png", "btn_pause.png", "circle.png", "combo.png", "cursor.png", "deadline.png",
    "failbg.png", "game_cap.png", "game_front_bg.png", "go.png", "key_animation.png", "magic_animation.png",
    "magic_position.png", "off.png", "on.png", "pausebg.png", "progress_background.png", "progress_front.png",
    "progress_mid.png", "push_animation.png", "push_down_bg.png", "push_down.png", "ready.png",
    "rocket_animation.png", "rocket_appearance.png", "saveme_dialog.png", "win_star_bg.png", "win_star.png",
    "winbg.png", "worldbg1.png",
    // OUTGAMES
    "achieve_btn_unable.png", "achieve_btn.png", "achieve_lock_bg.png", "achieve_ok.png",
    "achieve_unlock_bg.png", "achievement_title.png", "btn_achieve.png", "btn_game_center.png",
    "btn_help.png", "btn_rating.png", "btn_share.png", "bubble_title.png", "level_item_disable_bg.png",
    "level_item_enable_bg.png", "level_progress_star_0.png", "level_progress_star_1.png",
    "level_progress_star_2.png", "level_progress_star_3.png", "level_title.png", "main_bg.png",
    "more_games_clicked.png", "more_games.png", "music_disable.png", "music_enable.png", "pp.png",
    "setings_clicked.png", "setings.png", "shop.png", "sound_disable.png", "sound_enable.png",
    "table_bar.png", "table_scorebarbg.png", "test_back.png", "world_1_clicked.png", "world_1.png",
    "world_2_clicked.png", "world_2.png", "setting_back.png",
    // HELP
    "aim_desc.png", "aim.png", "arrow_des.png", "arrow.png", "bomb_desc.png", "bomb.png", "color_desc.png",
    "color.png", "fill_desc.png", "fill.png", "help_cap.png", "key_desc.png", "key.png", "lighting_desc.png",
    "lighting.png", "liquid_desc.png", "liquid.png", "magic_desc.png", "magic.png", "move_desc.png",
    "move.png", "pushup_desc.png", "pushup.png", "stone_desc.png", "stone.png", "trap_desc.png", "trap.png",
    "help_title.png"};

TEST(GeneratedAtlases, EveryCatalogueNameIsAFrameAndNamesAreUnique) {
    // The terms are the sizes of the list's groups in their order, 158 names together. Adding or
    // removing a name means changing the term of its group as well.
    ASSERT_EQ(kCatalogue.size(), 37u + 55u + 38u + 28u);
    // The message is evaluated only when the expectation fails, so front() is not reached while
    // the list is empty.
    EXPECT_TRUE(frames().duplicates.empty()) << frames().duplicates.front();
    for (const auto& name : kCatalogue)
        EXPECT_TRUE(frames().frames.count(name)) << name;
}

TEST(GeneratedAtlases, FramesLieInsideTheirTextureWithoutOverlapping) {
    std::map<std::string, std::vector<std::pair<std::string, Rect>>> placed;
    for (const auto& [name, f] : frames().frames) {
        const Atlas& a = frames().atlases.at(f.atlas);
        EXPECT_TRUE(f.partOrigins.empty() || f.partOrigins.size() == f.parts.size()) << name;
        for (const Rect& r : f.stored()) {
            EXPECT_GE(r.x, 0) << name;
            EXPECT_GE(r.y, 0) << name;
            EXPECT_LE(r.x + r.w, a.width) << name;
            EXPECT_LE(r.y + r.h, a.height) << name;
            EXPECT_LE(a.width, 2048);
            EXPECT_LE(a.height, 2048);
            for (const auto& [other, o] : placed[f.atlas]) {
                bool apart = r.x + r.w <= o.x || o.x + o.w <= r.x || r.y + r.h <= o.y || o.y + o.h <= r.y;
                EXPECT_TRUE(apart) << name << " overlaps " << other;
            }
            placed[f.atlas].emplace_back(name, r);
        }
    }
}

TEST(GeneratedAtlases, TexturesDecodeToTheSizeTheirPlistStates) {
    // This may come back empty, in which case decode is given a null pointer for the key.
    auto key = engine::TextureKey::fromEnvironment();
    for (const auto& [path, a] : frames().atlases) {
        // The image sits beside its plist: for "images/public/public" the texture is looked for in
        // images/public.
        auto bytes = readFile(kRoot / fs::path(path).parent_path() / a.texture);
        std::string error;
        auto texture =
            engine::TextureContainer::decode(bytes.data(), bytes.size(), key ? &*key : nullptr, &error);
        // Fatal, because the lines below dereference the result.
        ASSERT_TRUE(texture) << path << ": " << error;
        EXPECT_EQ(texture->width, a.width) << path;
        EXPECT_EQ(texture->height, a.height) << path;
    }
}

// Reads pixel (x, y) of a frame as the game sees it: a rotated frame was turned 90 degrees
// clockwise when packed, so its (x, y) lies at (left + h - 1 - y, top + x) in the texture. Of a
// frame stored as its parts, a pixel no part holds is clear.
struct FramePixels {
    engine::DecodedTexture texture;
    Frame frame;
    const uint8_t* at(int x, int y) const {
        static const uint8_t kClear[4] = {0, 0, 0, 0};
        if (!frame.partOrigins.empty()) {
            for (size_t i = 0; i < frame.parts.size(); ++i) {
                const Rect& p = frame.parts[i];
                if (x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h)
                    return partTexel(i, x - p.x, y - p.y);
            }
            return kClear;
        }
        const Rect& r = frame.rect;
        return stored(r.x, r.y, r.h, x, y);
    }
    // Pixel (x, y) of part i counted from the part's top left; it may reach into the padding.
    const uint8_t* partTexel(size_t i, int x, int y) const {
        return stored(frame.partOrigins[i].first, frame.partOrigins[i].second, frame.parts[i].h, x, y);
    }
    // Pixel (x, y) of a picture `high` pixels tall stored at (left, top), turned as the frame is.
    const uint8_t* stored(int left, int top, int high, int x, int y) const {
        return frame.rotated ? texel(left + high - 1 - y, top + x) : texel(left + x, top + y);
    }
    const uint8_t* texel(int tx, int ty) const {
        return &texture.rgba[(size_t(ty) * texture.width + tx) * 4];
    }
};

// The decoded texture of the atlas at `path` (as listed in kAtlases).
engine::DecodedTexture atlasTexture(const std::string& path) {
    auto bytes = readFile(kRoot / fs::path(path).parent_path() / frames().atlases.at(path).texture);
    auto key = engine::TextureKey::fromEnvironment();
    return engine::TextureContainer::decode(bytes.data(), bytes.size(), key ? &*key : nullptr, nullptr)
        .value();
}

FramePixels pixelsOf(const std::string& name) {
    const Frame& f = frames().frames.at(name);
    return {atlasTexture(f.atlas), f};
}

TEST(GeneratedAtlases, FramesReadBackUprightWithExtrudedEdges) {
    // The cap over the board: opaque above the ceiling (y 1047) and below the deck, clear between.
    FramePixels cap = pixelsOf("game_cap.png");
    EXPECT_EQ(cap.at(360, 10)[3], 255);
    EXPECT_EQ(cap.at(360, 1280 - 1047 - 6)[3], 255);
    EXPECT_EQ(cap.at(360, 640)[3], 0);
    EXPECT_EQ(cap.at(360, 1280 - 306)[3], 0); // the danger line at y 305 stays visible
    EXPECT_EQ(cap.at(20, 1270)[3], 255);
    // The launcher: its socket lets the next bubble show through, its ring does not.
    FramePixels launcher = pixelsOf("battery.png");
    EXPECT_EQ(launcher.at(70, 240 - 57)[3], 0);
    EXPECT_GT(launcher.at(70 + 40, 240 - 57)[3], 200);
    // The walls leave the field clear.
    FramePixels walls = pixelsOf("game_front_bg.png");
    EXPECT_EQ(walls.at(360, 500)[3], 0);
    EXPECT_GT(walls.at(3, 500)[3], 200);
    // Two pixels of padding repeat the frame's edge, so filtering never mixes in a neighbour.
    for (const char* name : {"ball_1.png", "worldbg1.png"}) {
        FramePixels f = pixelsOf(name);
        const Rect& r = f.frame.rect;
        int w = f.frame.rotated ? r.h : r.w, h = f.frame.rotated ? r.w : r.h;
        auto texel = [&](int x, int y) {
            return std::vector<uint8_t>(&f.texture.rgba[(size_t(y) * f.texture.width + x) * 4],
                                        &f.texture.rgba[(size_t(y) * f.texture.width + x) * 4] + 4);
        };
        for (int d = 1; d <= 2; ++d) {
            EXPECT_EQ(texel(r.x - d, r.y + h / 2), texel(r.x, r.y + h / 2)) << name;
            EXPECT_EQ(texel(r.x + w - 1 + d, r.y + h / 2), texel(r.x + w - 1, r.y + h / 2)) << name;
            EXPECT_EQ(texel(r.x + w / 2, r.y - d), texel(r.x + w / 2, r.y)) << name;
            EXPECT_EQ(texel(r.x + w / 2, r.y + h - 1 + d), texel(r.x + w / 2, r.y + h - 1)) << name;
        }
    }
    // A frame stored as its parts: the padding around each part holds the picture's own neighbours
    // (its edge repeated past its border), so filtering at a part's edge reads what the whole would.
    for (const char* name : {"game_cap.png", "game_front_bg.png", "bubble_title.png"}) {
        FramePixels f = pixelsOf(name);
        ASSERT_FALSE(f.frame.partOrigins.empty()) << name;
        int mismatched = 0;
        for (size_t i = 0; i < f.frame.parts.size(); ++i) {
            const Rect& p = f.frame.parts[i];
            for (int dy = -2; dy < p.h + 2; ++dy) {
                for (int dx = -2; dx < p.w + 2; ++dx) {
                    const int x = std::clamp(p.x + dx, 0, f.frame.rect.w - 1);
                    const int y = std::clamp(p.y + dy, 0, f.frame.rect.h - 1);
                    mismatched += !std::equal(f.at(x, y), f.at(x, y) + 4, f.partTexel(i, dx, dy));
                }
            }
        }
        EXPECT_EQ(mismatched, 0) << name;
    }
}

// The engine draws a frame marked opaque without blending: the mark holds exactly for the frames
// with full alpha in every pixel (the play screen's sky among them).
TEST(GeneratedAtlases, FramesAreMarkedOpaqueExactlyWhenEveryPixelHasFullAlpha) {
    size_t marked = 0;
    for (const auto& [path, atlas] : frames().atlases) {
        FramePixels f{atlasTexture(path), {}};
        for (const auto& [name, frame] : frames().frames) {
            if (frame.atlas != path)
                continue;
            f.frame = frame;
            bool full = true;
            for (int y = 0; y < frame.rect.h && full; ++y) {
                for (int x = 0; x < frame.rect.w && full; ++x)
                    full = f.at(x, y)[3] == 255;
            }
            EXPECT_EQ(frame.opaque, full) << name;
            marked += frame.opaque;
        }
    }
    EXPECT_TRUE(frames().frames.at("worldbg1.png").opaque);
    EXPECT_GT(marked, 0u);
}

// A frame drawn by its parts must look as it does drawn whole: every texel with any alpha lies in a
// part at least two texels from its inner edges (bilinear taps reach one texel), and the big
// see-through frames over the board are drawn by parts.
TEST(GeneratedAtlases, FramePartsHoldEveryVisibleTexelWithARim) {
    auto inside = [](const std::vector<Rect>& parts, int x, int y) {
        for (const Rect& p : parts) {
            if (x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h)
                return true;
        }
        return false;
    };
    for (const auto& [path, atlas] : frames().atlases) {
        FramePixels f{atlasTexture(path), {}};
        for (const auto& [name, frame] : frames().frames) {
            if (frame.atlas != path || frame.parts.empty())
                continue;
            f.frame = frame;
            int uncovered = 0;
            for (int y = 0; y < frame.rect.h; ++y) {
                for (int x = 0; x < frame.rect.w; ++x) {
                    if (f.at(x, y)[3] == 0)
                        continue;
                    for (int dy = -2; dy <= 2; ++dy) {
                        for (int dx = -2; dx <= 2; ++dx) {
                            const int px = x + dx, py = y + dy;
                            const bool inPicture =
                                px >= 0 && py >= 0 && px < frame.rect.w && py < frame.rect.h;
                            uncovered += inPicture && !inside(frame.parts, px, py);
                        }
                    }
                }
            }
            EXPECT_EQ(uncovered, 0) << name;
        }
    }
    for (const char* name : {"game_cap.png", "game_front_bg.png"})
        EXPECT_FALSE(frames().frames.at(name).parts.empty()) << name;
}

TEST(GeneratedAtlases, ListPlatesHideThePageBelowAndTitlesStayInsideTheirBands) {
    // Rows of the level, achievement and help lists are opaque away from their rounded corners.
    for (const char* name : {"level_item_enable_bg.png", "level_item_disable_bg.png", "achieve_lock_bg.png",
                             "achieve_unlock_bg.png", "key_desc.png", "trap_desc.png", "arrow_des.png"}) {
        FramePixels f = pixelsOf(name);
        int w = f.frame.rotated ? f.frame.rect.h : f.frame.rect.w;
        int h = f.frame.rotated ? f.frame.rect.w : f.frame.rect.h;
        // Counted rather than asserted pixel by pixel, so a bad plate gives one failure with a
        // total.
        int seeThrough = 0;
        // The outermost 3 pixels are left out on every side, and in the first and last 24 rows so
        // are 24 columns at either end. Row 10 is thus checked from column 24 to w - 25, and row
        // 100 of a tall enough plate from 3 to w - 4.
        for (int y = 3; y < h - 3; ++y)
            for (int x = (y < 24 || y >= h - 24) ? 24 : 3; x < w - ((y < 24 || y >= h - 24) ? 24 : 3); ++x)
                seeThrough += f.at(x, y)[3] < 255;
        EXPECT_EQ(seeThrough, 0) << name;
    }
    // A banner's white lettering keeps a clear margin inside its folded ends (18 px at each side).
    for (const char* name : {"achievement_title.png", "level_title.png", "help_title.png", "fill.png"}) {
        FramePixels f = pixelsOf(name);
        int w = f.frame.rotated ? f.frame.rect.h : f.frame.rect.w;
        int h = f.frame.rotated ? f.frame.rect.w : f.frame.rect.h;
        // The start values are crossed over, so an image without any white pixel leaves left above
        // right and is caught by the assertion after the loop.
        int left = w, right = -1;
        // Under the help banner (rows 34 to 130) the basics line has white captions of its own.
        const int bannerBottom = std::string(name) == "help_title.png" ? 130 : h;
        for (int y = 0; y < bannerBottom; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* px = f.at(x, y);
                // Only nearly white, fully opaque pixels count as lettering; blended pixels at the
                // edges of the letters may fall outside the measured span.
                if (px[0] > 235 && px[1] > 235 && px[2] > 235 && px[3] == 255) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        ASSERT_LE(left, right) << name;
        if (std::string(name) == "help_title.png") // a 480 px banner centred on the 720 px band
            left -= 120, right -= 120, w = 480;
        // Measured from the banner's outer edge, so past the 18 px fold another 42 px stay clear.
        // On the 480 px help banner the lettering has to lie between 60 and 420.
        EXPECT_GE(left, 60) << name;
        EXPECT_LE(right, w - 60) << name;
    }
    // The help title hangs from the top of the screen and ends, with its rule, where the help list's
    // view begins (y 1050), so the clipped list meets the line rather than sliding over it.
    FramePixels title = pixelsOf("help_title.png");
    int titleWidth = title.frame.rotated ? title.frame.rect.h : title.frame.rect.w;
    int titleHeight = title.frame.rotated ? title.frame.rect.w : title.frame.rect.h;
    EXPECT_EQ(titleHeight, 1280 - 1050);
    for (int y : {titleHeight - 3, titleHeight - 1})
        EXPECT_EQ(title.at(titleWidth / 2, y)[3], 255) << y;
}

TEST(GeneratedAtlases, StripsAndSizesFollowHowTheGameUsesThem) {
    // A strip is a grid of equal cells. With cellWidth 0 only divisibility is checked and
    // cellHeight is ignored.
    struct Expect {
        const char* name;
        int columns, rows;
        int cellWidth, cellHeight; // 0: any size that divides by the grid
    };
    // The exact cell sizes fix the whole frame: ball_key.png, 4 by 3 cells of 63, has to be 252 x
    // 189.
    const Expect table[] = {
        {"ball_key.png", 4, 3, 63, 63},
        {"ball_trap.png", 4, 2, 63, 63},
        {"ball_bomb.png", 5, 2, 63, 63},
        {"ball_rocket.png", 5, 1, 63, 63},
        {"battery.png", 2, 2, 0, 0},
        {"deadline.png", 1, 3, 0, 0},
        {"bomb_ball_animation.png", 3, 3, 0, 0},
        {"magic_position.png", 4, 2, 0, 0},
        {"magic_animation.png", 3, 1, 0, 0},
        {"rocket_animation.png", 6, 1, 0, 0},
        {"arrow_appearance.png", 5, 1, 63, 63},
        {"rocket_appearance.png", 3, 2, 63, 63},
        {"ball_air_dismiss.png", 4, 2, 0, 0},
        {"ball_1.png", 1, 1, 63, 63},
        {"ball_stone.png", 1, 1, 63, 63},
        {"game_cap.png", 1, 1, 720, 1280},
        {"worldbg1.png", 1, 1, 720, 1280},
    };
    for (const auto& e : table) {
        ASSERT_TRUE(frames().frames.count(e.name)) << e.name;
        // No swap for rotated frames is needed, since the stored w and h are already the upright
        // size.
        const Rect& r = frames().frames.at(e.name).rect;
        EXPECT_EQ(r.w % e.columns, 0) << e.name;
        EXPECT_EQ(r.h % e.rows, 0) << e.name;
        if (e.cellWidth) {
            EXPECT_EQ(r.w / e.columns, e.cellWidth) << e.name;
            EXPECT_EQ(r.h / e.rows, e.cellHeight) << e.name;
        }
    }
    // The dismiss strips of the seven colours share a grid of 4 columns and 2 rows, with the cell
    // size left open.
    for (int k = 1; k <= 7; ++k) {
        const Rect& r = frames().frames.at("ball_" + std::to_string(k) + "_dismiss.png").rect;
        EXPECT_EQ(r.w % 4, 0);
        EXPECT_EQ(r.h % 2, 0);
    }
    // The rocket flame, scaled 2.5 from the launcher at y 200, reaches the ceiling at 1047;
    // the bomb blast, scaled 3, spans the landing cell and two rings (5 cells of 63).
    EXPECT_GE(frames().frames.at("rocket_animation.png").rect.h * 2.5, 1047 - 200);
    // The two threes differ: dividing by 3 gives the width of one cell of the strip, and
    // multiplying applies the drawing scale. Reaching 315 takes a cell at least 105 wide.
    EXPECT_GE(frames().frames.at("bomb_ball_animation.png").rect.w / 3 * 3, 5 * 63);
    // The ceiling backdrop is drawn at scale 36 across the whole width.
    EXPECT_GE(frames().frames.at("push_down_bg.png").rect.w * 36, 720);
}

// Reads the size straight from the PNG header without decoding the image. A missing, short or
// foreign file gives {0, 0}, which fails the callers' comparisons.
std::pair<int, int> pngSize(const fs::path& path) {
    auto bytes = readFile(path);
    // The first 24 bytes reach to the end of the height field. The signature's first byte is not a
    // letter, so the text "PNG" is compared from the second byte on.
    if (bytes.size() < 24 || std::string(bytes.begin() + 1, bytes.begin() + 4) != "PNG")
        return {0, 0};
    // PNG stores numbers with the highest byte first: the bytes 0, 0, 2, 208 make 2 * 256 + 208 =
    // 720.
    auto be = [&](int at) {
        return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
    };
    return {be(16), be(20)};
}

TEST(GeneratedImages, CharacterMapsHaveTheirCellsAndPlainImagesTheirSizes) {
    // A character map is a single row of equal cells, one for each character code from first to
    // last inclusive.
    struct Map {
        const char* file;
        int cellWidth, cellHeight;
        char first, last;
    };
    for (const Map& m : {Map{"number.png", 32, 40, '+', ';'}, Map{"score_number.png", 20, 25, '/', '9'},
                         Map{"combo_text.png", 34, 38, '0', ':'}}) {
        auto [w, h] = pngSize(kRoot / "images" / m.file);
        // For number.png, '+' is code 43 and ';' is 59, which makes 17 cells of 32 and a width of
        // 544. The other two maps have 11 cells each, 220 and 374 wide.
        EXPECT_EQ(w, m.cellWidth * (m.last - m.first + 1)) << m.file;
        EXPECT_EQ(h, m.cellHeight) << m.file;
    }
    EXPECT_EQ(pngSize(kRoot / "images/loading.png"), std::make_pair(720, 1280));
    // The size is left open here; a width other than 0 shows that the file exists and has a PNG
    // header.
    EXPECT_NE(pngSize(kRoot / "images/play.png").first, 0);
}

const char* kSounds[] = {
    "award_score",   "bomb",        "change_bubble",  "clicksound", "gameFailSound", "inspireSound",
    "magic_dismiss", "mainbgmusic", "readygo",        "rocket",     "shoot",         "star_level_bomb",
    "stickSound",    "will_died",   "destory_bubble", "arrow",      "win",           "push_up",
    "coinAdd",       "hit_wall",    "aim_at"};

TEST(GeneratedSounds, EverySoundDecodesAsMp3WithADuration) {
    // The dummy driver needs no sound device. It has to be set before SDL_Init, which looks the
    // variable up, and the final 0 keeps a driver that the environment already names.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_NE(Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3, 0) << Mix_GetError();
    // Chunks are converted to the format opened here when they are loaded. The samples are read as
    // 16-bit integers further down, so the two must change together.
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    for (const char* name : kSounds) {
        std::string path = (kRoot / "sounds" / (std::string(name) + ".mp3")).string();
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        ASSERT_NE(music, nullptr) << name << ": " << Mix_GetError();
        // A successful load alone does not prove the format, since the mixer reads other kinds of
        // music too.
        EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3) << name;
        // An unknown duration comes back as -1, which fails the lower bound in either branch.
        double seconds = Mix_MusicDuration(music);
        if (std::string(name) == "mainbgmusic") {
            EXPECT_GE(seconds, 30) << name;
            EXPECT_LE(seconds, 61) << name;
        } else {
            EXPECT_GT(seconds, 0.01) << name;
            EXPECT_LT(seconds, 2.0) << name;
        }
        Mix_FreeMusic(music);
        // Decoded whole, as effects are played: the loudest sample sits near -3 dBFS.
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
        const auto* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
        int peak = 0;
        // alen counts bytes, so half of it is the number of 16-bit samples, with both channels
        // included.
        for (Uint32 i = 0; i < chunk->alen / 2; ++i)
            peak = std::max(peak, std::abs(int(pcm[i])));
        // Full scale is 32768, so the limits below admit a peak between about 18400 and 29200. The
        // floor of 1 keeps the logarithm finite for a silent file, which then comes out near -90
        // dB and fails.
        double peakDb = 20 * std::log10(std::max(1, peak) / 32768.0);
        EXPECT_GT(peakDb, -5.0) << name;
        EXPECT_LT(peakDb, -1.0) << name;
        if (std::string(name) == "will_died" || std::string(name) == "mainbgmusic") {
            // A loop meets itself without a step: its last sample leads into its first.
            int first = pcm[0], last = pcm[chunk->alen / 2 - 2];
            // Left and right samples alternate, so count - 2 is the left sample of the last pair,
            // the same channel as pcm[0].
            EXPECT_LT(std::abs(last - first), 1500) << name;
        }
        Mix_FreeChunk(chunk);
    }
    // Closed in the reverse order of opening, after the last chunk and music have been freed.
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
}

// Owns its connection. The handle is filled in by the open call of the test, and closing a handle
// that is still null does nothing.
struct Db {
    sqlite3* handle = nullptr;
    ~Db() { sqlite3_close(handle); }
    // Returns each value as text, with an SQL null as the word NULL. The result code is not passed
    // on: a failing statement yields only the rows gathered before the error, often none.
    std::vector<std::vector<std::string>> rows(const char* sql) {
        std::vector<std::vector<std::string>> out;
        // SQLite takes a plain function pointer here, so the lambda captures nothing and reaches
        // the output through the data argument.
        sqlite3_exec(
            handle, sql,
            [](void* data, int n, char** values, char**) {
                auto* rows = static_cast<std::vector<std::vector<std::string>>*>(data);
                rows->emplace_back();
                for (int i = 0; i < n; ++i)
                    rows->back().push_back(values[i] ? values[i] : "NULL");
                // Any other value would make SQLite abort the query after this row.
                return 0;
            },
            &out, nullptr);
        return out;
    }
};

TEST(GeneratedDatabase, HoldsBothTablesWithTheirFirstRowsInRollbackJournalMode) {
    auto header = readFile(kRoot / "bub");
    // An SQLite file begins with a 100-byte header; asserting its length first makes the reads
    // below stay in range.
    ASSERT_GE(header.size(), 100u);
    // The signature is 16 bytes long, but the last is a zero byte, so only the 15 characters are
    // compared.
    EXPECT_EQ(std::string(header.begin(), header.begin() + 15), "SQLite format 3");
    EXPECT_EQ(header[18], 1); // legacy (rollback journal) file format, not WAL
    Db db;
    // Opened read-only so that the checks cannot change the generated file.
    ASSERT_EQ(sqlite3_open_v2((kRoot / "bub").c_str(), &db.handle, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    auto columns = [&](const char* table) {
        std::vector<std::string> names;
        for (auto& row : db.rows((std::string("pragma table_info(") + table + ")").c_str()))
            names.push_back(row[1]);
        return names;
    };
    EXPECT_EQ(columns("bubbles"), (std::vector<std::string>{"id", "level", "bestscore", "star", "gametype"}));
    EXPECT_EQ(columns("achieve"), (std::vector<std::string>{"id", "idx", "state"}));
    // Each gametype starts with level 1 alone, without score or stars.
    EXPECT_EQ(db.rows("select level, bestscore, star, gametype from bubbles order by gametype"),
              (std::vector<std::vector<std::string>>{{"1", "0", "0", "1"}, {"1", "0", "0", "2"}}));
    auto achieve = db.rows("select * from achieve order by id");
    // Fatal because the loop indexes all 15 rows. By the column order checked above, field 1 is
    // idx and field 2 is state.
    ASSERT_EQ(achieve.size(), 15u);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(achieve[i][1], std::to_string(i));
        EXPECT_EQ(achieve[i][2], "0");
    }
    // One row per (gametype, level): the unlock insert of an existing level is refused.
    Db writable;
    fs::path copy = fs::path(POPCOMB_TEST_BINARY_DIR) / "bub-unique-test";
    // The inserts go to a copy, and a leftover from an earlier run is overwritten.
    fs::copy_file(kRoot / "bub", copy, fs::copy_options::overwrite_existing);
    ASSERT_EQ(sqlite3_open(copy.c_str(), &writable.handle), SQLITE_OK);
    EXPECT_NE(sqlite3_exec(writable.handle,
                           "insert into bubbles (level,bestscore,star,gametype) values (1,0,0,1)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // A new level must be accepted, which shows that the insert above was refused for its values
    // and not because the copy cannot be written.
    EXPECT_EQ(sqlite3_exec(writable.handle,
                           "insert into bubbles (level,bestscore,star,gametype) values (2,0,0,1)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    fs::remove(copy);
}

TEST(GeneratedLevels, AllSixHundredFollowTheFormatAndTheRules) {
    const std::string allowed = "0123456789abcdefghijklmnopqsw"; // no move, and no launcher-only kinds
    for (int world : {1, 2}) {
        for (int level = 1; level <= 300; ++level) {
            std::string name = "world" + std::to_string(world) + "/level_" + std::to_string(level);
            tinyxml2::XMLDocument doc;
            ASSERT_EQ(doc.LoadFile((kRoot / "levels" / (name + ".xml")).c_str()), tinyxml2::XML_SUCCESS)
                << name;
            // Elements are found by position and not by name: the root's first child holds the
            // rows, and each of its children counts as one.
            auto* map = doc.RootElement() ? doc.RootElement()->FirstChildElement() : nullptr;
            ASSERT_NE(map, nullptr) << name;
            // A missing or unreadable attribute becomes -1 and fails the assertion below.
            int maxRow = map->IntAttribute("maxRow", -1);
            ASSERT_GT(maxRow, 0) << name;
            int rows = 0;
            bool plain = false, key = false;
            for (auto* row = map->FirstChildElement(); row; row = row->NextSiblingElement(), ++rows) {
                // GetText gives null for an element without text, so an empty row is read as an
                // empty string and passes.
                std::string text = row->GetText() ? row->GetText() : "";
                // Rows alternate between 11 and 10 cells, starting with 11 at row 0. A shorter
                // text is accepted.
                EXPECT_LE(text.size(), rows % 2 == 0 ? 11u : 10u) << name << " row " << rows;
                EXPECT_EQ(text.find_first_not_of(allowed), std::string::npos)
                    << name << " row " << rows << ": " << text;
                // Both flags gather over all the rows, so one matching cell anywhere in the level
                // is enough.
                plain |= text.find_first_of("1234567") != std::string::npos;
                key |= text.find('p') != std::string::npos;
            }
            EXPECT_LE(rows, maxRow + 14) << name;
            EXPECT_TRUE(plain) << name;
            // The worlds have different rules: the second needs a 'p' somewhere, the first has to
            // leave room. With 11 rows the lowest lies at about 469.9, above the limit of about
            // 445.6; a twelfth would lie at about 415.3 and fail.
            if (world == 2) {
                EXPECT_TRUE(key) << name;
            } else {
                // The lowest row starts more than two rows above the danger line (y 336.5).
                EXPECT_GT(1015.5 - 54.559605 * (rows - 1), 336.5 + 2 * 54.559605) << name;
            }
        }
    }
}

} // namespace
