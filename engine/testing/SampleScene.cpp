// SampleScene: a small scene that shows the engine at work (coloured quads, a spinning sprite).
#include "engine/testing/SampleScene.h"

#include <cmath>
#include <vector>

#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/EaseSineInOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TintTo.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture.h"

namespace engine::testing {
namespace {

// A white disc with a soft edge and a highlight, so tints and rotation are easy to see.
Texture* makeBubbleTexture(int size) {
    // The zero fill makes each pixel transparent black, which is why the loop can simply skip
    // those outside the disc.
    std::vector<uint8_t> pixels(size_t(size) * size_t(size) * 4, 0);
    const float r = float(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distances are measured from pixel centres to keep the disc symmetric: with size 100,
            // r is 50 and dx runs from -49.5 to 49.5.
            const float dx = float(x) + 0.5f - r, dy = float(y) + 0.5f - r;
            // d is the distance as a fraction of the radius, 0 at the centre and 1 at the rim, so
            // the shading below does not depend on the size.
            const float d = std::sqrt(dx * dx + dy * dy) / r;
            if (d > 1.0f) {
                continue;
            }
            // The highlight is a small circle up and to the left of the centre. Its radius is 0.2
            // r, since 0.04 is 0.2 squared: for size 100 it is centred on (30, 30) with radius 10.
            const float hx = float(x) - r * 0.6f, hy = float(y) - r * 0.6f;
            const bool highlight = hx * hx + hy * hy < r * r * 0.04f;
            // Outside the highlight the grey falls from 255 at the centre to 165 at the rim.
            const uint8_t shade = highlight ? 255 : uint8_t(255.0f - 90.0f * d);
            uint8_t* p = &pixels[(size_t(y) * size_t(size) + size_t(x)) * 4];
            p[0] = p[1] = p[2] = shade;
            // Alpha stays full up to d = 0.875 and then drops linearly to 0 at the rim. At d =
            // 0.9375 the factor is 0.5, which gives 127.
            p[3] = uint8_t(255.0f * std::fmin(1.0f, (1.0f - d) * 8.0f));
        }
    }
    return Texture::createWithRGBA(pixels.data(), size, size);
}

// A texture whose quarters differ, so a rotation shows which way it turned.
Texture* makeQuarterTexture(int size) {
    // Starting from 255 leaves alpha opaque, so the loop writes only the three colour bytes.
    std::vector<uint8_t> pixels(size_t(size) * size_t(size) * 4, 255);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            uint8_t* p = &pixels[(size_t(y) * size_t(size) + size_t(x)) * 4];
            const bool right = x >= size / 2, bottom = y >= size / 2;
            // The quarters come out as (30, 60, 220) top left, (240, 60, 40) top right, (30, 200,
            // 40) bottom left and (240, 200, 220) bottom right.
            p[0] = right ? 240 : 30;
            p[1] = bottom ? 200 : 60;
            p[2] = right == bottom ? 220 : 40;
        }
    }
    return Texture::createWithRGBA(pixels.data(), size, size);
}

void addStripes(Scene* scene) {
    const Color4B colours[] = {{231, 76, 60, 255},
                               {241, 196, 15, 255},
                               {46, 204, 113, 255},
                               {52, 152, 219, 255},
                               {155, 89, 182, 255}};
    for (int i = 0; i < 5; ++i) {
        ColorLayer* stripe = ColorLayer::create(colours[i], 120.0f, 40.0f);
        // The step equals the stripe width, so neighbours meet without a gap or overlap.
        stripe->setPosition(60.0f + 120.0f * float(i), 1120.0f);
        scene->addChild(stripe, 1);
    }
}

void addBubbles(Scene* scene, Texture* bubble) {
    const Color3B tints[] = {Color3B::RED, Color3B::GREEN, Color3B::BLUE, Color3B::YELLOW, Color3B::MAGENTA};
    for (int i = 0; i < 5; ++i) {
        Sprite* sprite = Sprite::createWithTexture(bubble);
        sprite->setColor(tints[i]);
        // The x values run from 120 to 600, symmetric about 360, where the spinner stands.
        sprite->setPosition(120.0f + 120.0f * float(i), 320.0f);
        sprite->setScale(0.2f);
        scene->addChild(sprite, 2);
        // The bubble grows from the 0.2 set above to full size, overshooting on the way. It can
        // run beside the bobbing because one action changes scale and the other position.
        sprite->runAction(EaseElasticOut::create(ScaleTo::create(1.5f, 1.0f)));
        // The two moves cancel out, so each two-second round starts where the last one began and
        // the bubble does not drift.
        auto* bob = Sequence::create(EaseSineInOut::create(MoveBy::create(1.0f, {0.0f, 60.0f})),
                                     EaseSineInOut::create(MoveBy::create(1.0f, {0.0f, -60.0f})));
        sprite->runAction(RepeatForever::create(bob));
    }
}

} // namespace

Scene* createSampleScene() {
    Scene* scene = Scene::create();
    // The z orders stack the scene: background at -1, stripes at 1, spinner and bubbles at 2, glow
    // at 3.
    scene->addChild(ColorLayer::create({24, 32, 56, 255}), -1);
    addStripes(scene);

    Sprite* spinner = Sprite::createWithTexture(makeQuarterTexture(256));
    spinner->setPosition(360.0f, 760.0f);
    spinner->setRotation(20.0f);
    scene->addChild(spinner, 2);
    // A full turn ends at the angle it started from, so the repeat shows no jump.
    spinner->runAction(RepeatForever::create(RotateBy::create(4.0f, 360.0f)));

    Sprite* glow = Sprite::createWithTexture(makeBubbleTexture(96));
    glow->setBlendMode(BlendMode::Additive);
    glow->setColor({255, 140, 40});
    glow->setPosition(360.0f, 760.0f);
    scene->addChild(glow, 3);
    // The second tint returns to the colour set above, which lets the loop close without a visible
    // step.
    glow->runAction(RepeatForever::create(
        Sequence::create(TintTo::create(1.0f, 40, 140, 255), TintTo::create(1.0f, 255, 140, 40))));

    addBubbles(scene, makeBubbleTexture(100));
    return scene;
}

} // namespace engine::testing
