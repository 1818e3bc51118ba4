// Effect animations: the burst strips by kind, the explosions and the coin's flight to the counter.
#include "board/BubbleMap.h"

#include "app/Constants.h"
#include "app/Game.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "matching/ShadowSprite.h"
#include "overlays/RunningInfoBar.h"
#include "resources/Catalogues.h"
#include "storage/KxConfig.h"
#include "toolkit/KxAnimationLib.h"
#include "toolkit/KxAnimationSprite.h"

namespace {

constexpr float kExplosionInterval = 0.1f;
const engine::Vec2 kCoinCounter{574.0f, 1060.0f};
constexpr float kCoinFlightTime = 1.5f;
constexpr int kCoinTrailCopies = 20;
constexpr uint8_t kCoinTrailOpacity = 60;
constexpr int kCoinTrailZ = 2;

// The colour is used directly as an index and is not checked, so it must lie between 0 and 7.
// Colours 0 and 1 share the first strip; colour 3 gives ball_3_dismiss. The array is local, but
// the returned reference is to the string in INGAMES and stays valid.
const std::string& burstFrameNameOfColor(int color) {
    const std::string* names[] = {&INGAMES.ball_1_dismiss, &INGAMES.ball_1_dismiss, &INGAMES.ball_2_dismiss,
                                  &INGAMES.ball_3_dismiss, &INGAMES.ball_4_dismiss, &INGAMES.ball_5_dismiss,
                                  &INGAMES.ball_6_dismiss, &INGAMES.ball_7_dismiss};
    return *names[color];
}

// The coin is added before the label is refreshed, so that the label can show the new total.
void payCoin() {
    KxConfig::getConfig()->addCoins(1);
    refreshCoinLabel();
}

} // namespace

// Fills one slot per bubble type. Each frame found is retained so that it outlives its entry in
// the cache; a missing picture leaves a null in its slot.
void BubbleMap::lookUpBurstFrames() {
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::instance();
    for (int type = 0; type < kBubbleTypeCount; ++type) {
        engine::SpriteFrame* frame = cache.getSpriteFrameByName(burstFrameNameOfColor(colorOf(type)));
        if (frame != nullptr) {
            frame->retain();
        }
        mBurstFrames[type] = frame;
    }
}

// The slot is chosen by the type in the kind table, not by the argument itself. The result is null
// when lookUpBurstFrames found no picture for it.
engine::SpriteFrame* BubbleMap::getAnimationFrame(BubbleType type) const {
    return mBurstFrames[bubbleKindInfo(type).type];
}

// The strip is added to the layer, not to the bubble, so it plays on after the bubble is freed. It
// copies the bubble's position unconverted, which holds for bubbles that are children of the
// layer. It removes itself after one run.
void BubbleMap::playExplosion(Bubble* bubble, const std::string& frameName) {
    KxAnimationSprite* explosion = KxAnimationSprite::createKxAnimationSprite(frameName, 4, 2);
    if (explosion == nullptr) {
        return;
    }
    explosion->setPosition(bubble->getPosition());
    mBubbleLayer->addChild(explosion);
    explosion->animationOnce(kExplosionInterval,
                             [](KxAnimationSprite* finished) { finished->removeFromParent(); });
}

void BubbleMap::playNormalBubbleExplodAnimation(Bubble* bubble) {
    playExplosion(bubble, INGAMES.ball_1_dismiss);
}

void BubbleMap::playArrowBubbleExplodAnimation(Bubble* bubble) {
    playExplosion(bubble, INGAMES.ball_1_dismiss);
}

// The one kind here with a strip of its own; the other four play ball_1_dismiss.
void BubbleMap::playAirBubbleExplodeAnimation(Bubble* bubble) {
    playExplosion(bubble, INGAMES.ball_air_dismiss);
}

void BubbleMap::playCoinBubbleExplodeAnimation(Bubble* bubble) {
    playExplosion(bubble, INGAMES.ball_1_dismiss);
}

void BubbleMap::playLiquidBubbleExplodAnimation(Bubble* bubble) {
    playExplosion(bubble, INGAMES.ball_1_dismiss);
}

void BubbleMap::playCoinMoveAnimation(Bubble* bubble) {
    KxConfig::getConfig()->playSound(kSoundCoinAdd);
    // The trail is added to the game scene, so the layer's offset is added: a bubble at (200, 900)
    // in a layer at (0, -300) starts at (200, 600).
    const engine::Vec2 start = bubble->getPosition() + mBubbleLayer->getPosition();
    engine::SpriteFrame* coin = engine::SpriteFrameCache::instance().getSpriteFrameByName(PUB.coin);
    ShadowSprite* trail =
        coin != nullptr ? ShadowSprite::createShadowSprite(coin, kCoinTrailCopies, start, kCoinTrailOpacity)
                        : nullptr;
    if (trail == nullptr || Game::_globalGame == nullptr) {
        // Without its picture the coin does not fly, but it is still the player's.
        engine::log("BubbleMap: no coin flight (picture %s missing); the coin is paid at once",
                    PUB.coin.c_str());
        payCoin();
        return;
    }
    Game::_globalGame->addChild(trail, kCoinTrailZ);
    trail->getHead()->runAction(
        engine::Sequence::create(KxAnimationLib::createBezierMove(start, kCoinCounter, kCoinFlightTime),
                                 engine::CallFunc::create([trail]() {
                                     // Paid on landing, so the counter rises as the coin reaches
                                     // it, 1.5 seconds after the start.
                                     payCoin();
                                     trail->removeFromParent();
                                 })));
}
