// A headless stage for the information bar and the pause dialog: a fresh data root, the catalogue
// names, stand-in frames for every picture they show and a running scene.
#pragma once

#include "../shell_fixture.h"
#include "TestFrames.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/TextureCache.h"
#include "resources/Res.h"

#include <gtest/gtest.h>

#include <string>

namespace overlaytest {

// Builds the picture side of a test stage for code that looks up frames and textures by catalogue
// name. The fixture below sets the data root, initialises the resource names and only then calls
// this function, which reads those names to register one plain frame per picture. Tests then start
// an empty scene through the shared harness and add what they want to check.
inline void addStandInFrames() {
    struct Picture {
        const std::string* name;
        int width;
        int height;
    };
    const Picture pictures[] = {
        {&INGAMES.btn_pause, 60, 60},     {&INGAMES.btn_exchange, 100, 60},
        {&PUB.push_up, 80, 60},           {&PUB.aim_at, 80, 60},
        {&INGAMES.aim_at_unable, 80, 60}, {&INGAMES.progress_background, 200, 30},
        {&INGAMES.progress_mid, 200, 30}, {&INGAMES.progress_front, 200, 30},
        {&INGAMES.pausebg, 500, 400},     {&INGAMES.on, 120, 60},
        {&INGAMES.off, 120, 60},          {&INGAMES.btn_home, 120, 100},
        {&INGAMES.btn_resume, 120, 100},  {&INGAMES.btn_replay, 120, 100},
    };
    // Each picture gets its own grey: 14 entries run from 40 to 40 + 13 * 13 = 209, so the byte
    // does not wrap.
    uint8_t grey = 40;
    for (const Picture& picture : pictures) {
        testframes::addFrame(*picture.name, picture.width, picture.height, grey);
        grey = static_cast<uint8_t>(grey + 13);
    }
    engine::TextureCache::instance().addTexture(testframes::makeTexture(32 * 15, 40), LBL.number);
}

class OverlayStage : public ::testing::Test {
protected:
    void SetUp() override {
        shelltest::useFreshDataRoot(dataRoot);
        Res::getInstance()->initRes();
        addStandInFrames();
    }

    // This texture sits in the texture cache, which emptying the sprite-frame cache does not
    // touch.
    void TearDown() override { engine::TextureCache::instance().removeTextureForKey(LBL.number); }

    engine::Scene* runPlainScene() {
        engine::Scene* scene = engine::Scene::create();
        harness.run(scene);
        harness.step();
        return scene;
    }

    // Members are destroyed in reverse order, so the harness goes before the frame cache is
    // emptied.
    testframes::FrameCacheCleanup frameCleanup;
    engine::testing::HeadlessHarness harness;
    shelltest::TempDir dataRoot{"overlays"};
};

} // namespace overlaytest
