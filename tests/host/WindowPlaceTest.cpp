// Where the window opens: fitted to the screen's usable area, or where it was left while that is
// still on a display.
#include "host/desktop/WindowPlace.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "host/common/CommandLine.h"
#include "support/TempFolder.h"

namespace {

using host::WindowPlace;

bool operator==(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST(WindowPlaceTest, TheLargestNineBySixteenThatFitsWithItsFrameUpToFourFiftyByEightHundred) {
    struct Case {
        SDL_Rect usable;
        int width, height;
    };
    const Case cases[] = {
        {{0, 0, 1366, 768}, 405, 720},    // the common small laptop
        {{0, 0, 1024, 600}, 310, 551},    // a netbook
        {{0, 0, 1920, 1080}, 450, 800},   // no larger than the phone-sized default
        {{0, 32, 1366, 736}, 387, 688},   // a panel along the top takes its share
        {{1366, 0, 1280, 1024}, 450, 800} // a second screen
    };
    for (const Case& c : cases) {
        const SDL_Rect place = WindowPlace::fitted(c.usable);
        EXPECT_EQ(place.w, c.width) << c.usable.w << "x" << c.usable.h;
        EXPECT_EQ(place.h, c.height) << c.usable.w << "x" << c.usable.h;
        // The frame (title bar and borders included) lies inside the usable area.
        EXPECT_GE(place.x, c.usable.x);
        EXPECT_GE(place.y, c.usable.y);
        EXPECT_LE(place.x + place.w + 2 * WindowPlace::kFrameSide, c.usable.x + c.usable.w);
        EXPECT_LE(place.y + place.h + WindowPlace::kFrameTop + WindowPlace::kFrameSide,
                  c.usable.y + c.usable.h);
    }
}

class RememberedPlaceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    testsupport::TempFolder folder;
    const std::string file = folder / "window";
};

TEST_F(RememberedPlaceTest, APlaceOnADisplayComesBackAndOneOffEveryDisplayIsDropped) {
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    const SDL_Rect kept{usable.x + 10, usable.y + 10, 300, 533};
    ASSERT_TRUE(WindowPlace::remember(kept, file));
    ASSERT_TRUE(WindowPlace::remembered(file).has_value());
    EXPECT_TRUE(*WindowPlace::remembered(file) == kept);

    host::Options options;
    EXPECT_TRUE(WindowPlace::choose(options, file) == kept);
    options.sizeAsked = true;
    options.width = 200;
    options.height = 356;
    EXPECT_EQ(WindowPlace::choose(options, file).w, 200) << "--size wins over the remembered size";

    for (const SDL_Rect& gone : {SDL_Rect{usable.x + usable.w + 500, usable.y, 300, 533},
                                 SDL_Rect{usable.x, usable.y - 4000, 300, 533}}) {
        ASSERT_TRUE(WindowPlace::remember(gone, file));
        EXPECT_FALSE(WindowPlace::remembered(file).has_value()) << gone.x << "," << gone.y;
        EXPECT_EQ(WindowPlace::choose(host::Options{}, file).w, WindowPlace::fitted(usable).w);
    }
    testsupport::writeFile(file, "not a place");
    EXPECT_FALSE(WindowPlace::remembered(file).has_value());
}

} // namespace
