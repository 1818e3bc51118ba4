// What a scene leaves behind when it goes: looping effects it started.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/platform/AudioService.h"
#include "game/seams_support.h"

namespace {

using seamstest::SeamsTest;

class SceneSeamsTest : public SeamsTest {
protected:
    // The id of the latest looping effect started, 0 when none.
    static unsigned latestLoop() {
        unsigned id = 0;
        for (const engine::AudioService::Record& record : engine::AudioService::instance().history()) {
            if (record.request == engine::AudioService::Request::PlayEffect && record.loop) {
                id = record.id;
            }
        }
        return id;
    }
};

TEST_F(SceneSeamsTest, TheDangerWarningStopsWhenTheDoomedLevelIsLeftThroughThePauseDialog) {
    // The pause dialog's stand-in panel is 500 x 400 around (360, 690).
    const struct {
        const char* name;
        engine::Vec2 button;
    } ways[] = {{"home", {225.0f, 603.0f}}, {"replay", {555.0f, 603.0f}}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        SetUp();
        startGame(World2, 3);
        placeLowestRowAt(380.0f);
        harness.step(2);
        const unsigned warning = latestLoop();
        ASSERT_NE(warning, 0u);
        ASSERT_TRUE(engine::AudioService::instance().isEffectPlaying(warning));
        harness.tap(seamstest::kPauseButton);
        harness.step();
        harness.tap(way.button);
        harness.step(3);
        EXPECT_NE(engine::Director::getInstance()->getRunningScene(), game) << "the level has gone";
        EXPECT_FALSE(engine::AudioService::instance().isEffectPlaying(warning));
        TearDown();
    }
}

} // namespace
