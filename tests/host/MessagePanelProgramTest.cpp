// The desktop's RANK, SHARE and GAMES answers in the program itself, driven by scripted clicks: the
// game draws them, and what is clicked while a panel shows lands on the panel. The pictures are kept
// in the build folder for a person to look at.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/textures/Image.h"
#include "support/RunCommand.h"
#include "support/TempFolder.h"

namespace {

using Outcome = testsupport::CommandOutcome;

Outcome runPopcomb(const std::string& arguments) {
    return testsupport::runCommand("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " +
                                   std::string(POPCOMB_TEST_BINARY_DIR) + "/popcomb " + arguments);
}

// A tap at each (frame, design point).
std::string taps(std::initializer_list<std::pair<long, std::pair<int, int>>> at) {
    std::string script;
    for (const auto& [frame, point] : at) {
        const std::string where =
            " " + std::to_string(point.first) + " " + std::to_string(point.second) + "\n";
        script += std::to_string(frame) + " down" + where + std::to_string(frame + 2) + " up" + where;
    }
    return script;
}

struct Picture {
    engine::Image image;
    // The colour at a design point of the 450 x 800 window.
    std::array<int, 3> at(float x, float y) const {
        const int px = static_cast<int>(x * 450.0f / 720.0f);
        const int py = static_cast<int>((1280.0f - y) * 800.0f / 1280.0f);
        const uint8_t* p = image.getPixels().data() + (static_cast<size_t>(py) * image.getWidth() + px) * 4;
        return {p[0], p[1], p[2]};
    }
};

Picture load(const std::string& path) {
    Picture picture;
    const std::string bytes = testsupport::readFile(path);
    picture.image.initWithData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), path, nullptr);
    return picture;
}

bool isOrange(const std::array<int, 3>& c) {
    return c[0] > 200 && c[1] > 80 && c[1] < 200 && c[2] < 90;
}

std::string named(const std::array<int, 3>& c) {
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

class MessagePanelProgramTest : public ::testing::Test {
protected:
    // Runs `frames` frames of the menu with the clicks; the picture of the last frame is kept as `name`.
    Outcome play(const std::string& script, int frames, const std::string& name) {
        const std::string input = folder / "input.txt";
        std::ofstream(input) << script;
        picture = std::string(POPCOMB_TEST_BINARY_DIR) + "/" + name;
        return runPopcomb("--headless --seed 5 --frames " + std::to_string(frames) + " --data-dir " +
                          (folder / "data") + " --input " + input + " --screenshot " + picture);
    }

    testsupport::TempFolder folder;
    std::string picture;
};

const std::pair<int, int> kRank{98, 331};
const std::pair<int, int> kShare{312, 213};
const std::pair<int, int> kClassic{612, 535};
const std::pair<int, int> kSettings{344, 469};
const std::pair<int, int> kGames{145, 555};
// OK of a two-line panel (the best totals), and a point of its body beside the word.
const std::pair<int, int> kOk{360, 568};
const std::pair<int, int> kOkBody{285, 568};

TEST_F(MessagePanelProgramTest, RankShowsThePanelAndAClickUnderItOpensNothing) {
    const Outcome shown = play(taps({{100, kRank}, {140, kClassic}}), 200, "panel_rank.png");
    ASSERT_EQ(shown.exitCode, 0) << shown.output;
    EXPECT_NE(shown.output.find("Notice: Classic: no score yet"), std::string::npos) << shown.output;
    const Picture withPanel = load(picture);
    ASSERT_FALSE(withPanel.image.isEmpty());
    EXPECT_TRUE(isOrange(withPanel.at(kOkBody.first, kOkBody.second)))
        << "the panel's OK button is drawn: " << named(withPanel.at(kOkBody.first, kOkBody.second));

    // RANK, CLASSIC under the panel, OK: the level list does not open by itself afterwards.
    const Outcome closed =
        play(taps({{100, kRank}, {140, kClassic}, {180, kOk}}), 500, "panel_rank_closed.png");
    ASSERT_EQ(closed.exitCode, 0) << closed.output;
    EXPECT_EQ(closed.output.find("mUnlockMaxLevel"), std::string::npos) << "a level list opened:\n"
                                                                        << closed.output;
    EXPECT_FALSE(isOrange(load(picture).at(kOkBody.first, kOkBody.second))) << "OK closed the panel";

    // And the menu answers once the panel is gone.
    const Outcome after =
        play(taps({{100, kRank}, {140, kClassic}, {180, kOk}, {220, kClassic}}), 500, "panel_rank_after.png");
    EXPECT_NE(after.output.find("mUnlockMaxLevel"), std::string::npos) << after.output;
}

TEST_F(MessagePanelProgramTest, ShareShowsItsLineInThePanel) {
    const Outcome run = play(taps({{100, kShare}}), 180, "panel_share.png");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // A headless run has no clipboard: the panel shows the line to copy by hand.
    EXPECT_NE(run.output.find("Notice: Share this line:"), std::string::npos) << run.output;
    const Picture shown = load(picture);
    ASSERT_FALSE(shown.image.isEmpty());
    EXPECT_FALSE(isOrange(shown.at(kSettings.first, kSettings.second)))
        << "the menu is dimmed under the panel";
    bool ok = false;
    for (int y = 300; y < 800; y += 4)
        ok = ok || isOrange(shown.at(kOkBody.first, static_cast<float>(y)));
    EXPECT_TRUE(ok) << "the panel's OK button is drawn";
}

TEST_F(MessagePanelProgramTest, GamesOnADesktopWithNoAppListSaysSo) {
    const Outcome run = play(taps({{100, kSettings}, {300, kGames}}), 340, "notice_games.png");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Notice: No other games to show here"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("没有此方法"), std::string::npos) << "no call to a missing app list";
}

} // namespace
