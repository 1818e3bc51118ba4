// KxPhysicsNode: semi-implicit step, hidden-target freeze, the per-frame callback and a falling bubble
// that fades and removes itself.
#include "toolkit/KxPhysicsNode.h"

#include "app/Game.h"
#include "board/Bubble.h"
#include "board/BubbleMap.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/HeadlessHarness.h"
#include "game/board_support.h"
#include "support/TestFrames.h"

#include <gtest/gtest.h>

namespace {

// Steps a KxPhysicsNode frame by frame in a headless harness and compares positions, velocities
// and opacity with values worked out by hand. The physics node hangs as a child under the node it
// moves and stays idle until registUpdate; from then on a frame first moves the parent and then
// runs the callback, which may remove the parent. The expected distances rely on one harness step
// being one frame of kDt. The last fixture runs a real board, where the board's own callback does
// the fading and removal.
constexpr float kDt = 1.0f / 60.0f;

class PhysicsNodeTest : public ::testing::Test {
protected:
    // One frame runs before the test body, so the frames a test counts start in a scene that is
    // already running.
    void SetUp() override {
        scene = engine::Scene::create();
        target = engine::Node::create();
        target->setPosition(100, 500);
        scene->addChild(target);
        harness.run(scene);
        harness.step();
    }

    engine::testing::HeadlessHarness harness;
    engine::Scene* scene = nullptr;
    engine::Node* target = nullptr;
};

TEST_F(PhysicsNodeTest, CreationAttachesToTheTargetWithoutMoving) {
    KxPhysicsNode* physics = KxPhysicsNode::createKxPhysicsNode(target);
    ASSERT_NE(physics, nullptr);
    EXPECT_EQ(physics->getParent(), target);
    physics->setVelocityY(100);
    harness.step(10);
    EXPECT_EQ(target->getPosition(), (engine::Vec2{100, 500}));
}

// The velocity is updated before the position, so a node at rest moves by a dt^2 at once: -800 /
// 3600 is about -0.222 points in y. Moving by the old velocity would leave the first frame without
// movement.
TEST_F(PhysicsNodeTest, AccelerationAloneMovesTheTargetInTheFirstFrame) {
    KxPhysicsNode* physics = KxPhysicsNode::createKxPhysicsNode(target);
    physics->setAcceleY(-800);
    physics->setAcceleX(60);
    physics->registUpdate(nullptr);
    harness.step();
    EXPECT_NEAR(target->getPositionY(), 500.0f - 800.0f * kDt * kDt, 1e-3f);
    EXPECT_NEAR(target->getPositionX(), 100.0f + 60.0f * kDt * kDt, 1e-3f);
    EXPECT_NEAR(physics->getVelocityY(), -800.0f * kDt, 1e-3f);

    // v dt + a dt^2 for a node released with velocity.
    target->setPosition(100, 500);
    // Replaces the velocity of about -13.3 left by the first frame, so the expected height is 500
    // + 5 - 0.222 = 504.778.
    physics->setVelocityY(300);
    harness.step();
    EXPECT_NEAR(target->getPositionY(), 500.0f + 300.0f * kDt - 800.0f * kDt * kDt, 1e-3f);
}

TEST_F(PhysicsNodeTest, StillNodeKeepsCallingBackEveryFrame) {
    KxPhysicsNode* physics = KxPhysicsNode::createKxPhysicsNode(target);
    int calls = 0;
    physics->registUpdate([&](KxPhysicsNode* node) {
        EXPECT_EQ(node, physics);
        ++calls;
    });
    harness.step(5);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(target->getPosition(), (engine::Vec2{100, 500}));
}

TEST_F(PhysicsNodeTest, AHiddenTargetFreezesAndResumesWhereItWas) {
    KxPhysicsNode* physics = KxPhysicsNode::createKxPhysicsNode(target);
    physics->setVelocityX(60);
    physics->setAcceleY(-600);
    int calls = 0;
    physics->registUpdate([&](KxPhysicsNode*) { ++calls; });
    harness.step(3);
    const engine::Vec2 position = target->getPosition();
    const float velocityY = physics->getVelocityY();
    target->setVisible(false);
    // Thirty running frames at 60 points a second would add 30 points in x. The frozen node adds
    // none, and its velocity and callback count stand still too.
    harness.step(30);
    EXPECT_EQ(target->getPosition(), position);
    EXPECT_FLOAT_EQ(physics->getVelocityY(), velocityY);
    EXPECT_EQ(calls, 3);

    target->setVisible(true);
    harness.step();
    // One visible frame gives 60 / 60 = 1 point; the hidden time is not caught up.
    EXPECT_NEAR(target->getPositionX(), position.x + 1.0f, 1e-3f);
    EXPECT_EQ(calls, 4);
}

TEST_F(PhysicsNodeTest, RegisteringTwiceKeepsOneUpdateAndTheSecondCallback) {
    KxPhysicsNode* physics = KxPhysicsNode::createKxPhysicsNode(target);
    physics->setVelocityX(60);
    int first = 0;
    int second = 0;
    physics->registUpdate([&](KxPhysicsNode*) { ++first; });
    physics->registUpdate([&](KxPhysicsNode*) { ++second; });
    harness.step(2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
    // Two frames of 1 point each give 102. Two updates running side by side would give 104.
    EXPECT_NEAR(target->getPositionX(), 102.0f, 1e-3f);

    physics->unRegistUpdate();
    harness.step(2);
    EXPECT_EQ(second, 2);
    EXPECT_NEAR(target->getPositionX(), 102.0f, 1e-3f);
    // Unregistering stops the movement and the callback but leaves the velocity as it was set.
    EXPECT_FLOAT_EQ(physics->getVelocityX(), 60.0f);
}

// The falling-bubble rule: fade below _fadeY over 150 points, remove below _floorY.
void fallingBubbleStep(KxPhysicsNode* physics) {
    engine::Node* bubble = physics->getParent();
    const float y = bubble->getPositionY();
    if (y < physics->_fadeY) {
        // At 425 with _fadeY 500 this is 255 * (1 - 75 / 150) = 127.5, cut to 127. More than 150
        // points down the value turns negative, and going through int keeps the narrowing to
        // uint8_t defined.
        const double fade = 255.0 * (1.0 - (physics->_fadeY - y) / 150.0);
        bubble->setOpacity(static_cast<uint8_t>(static_cast<int>(fade)));
    }
    if (y < physics->_floorY) {
        // The physics node goes with its bubble, so nothing after this call may touch either of
        // them.
        bubble->removeFromParent();
    }
}

TEST_F(PhysicsNodeTest, FallingBubbleFadesToHalfAt425AndIsGoneBelow350) {
    engine::Sprite* bubble = engine::Sprite::createWithTexture(testframes::makeTexture(8, 8));
    bubble->setPosition(300, 500);
    scene->addChild(bubble);
    KxPhysicsNode* physics = KxPhysicsNode::createKxPhysicsNode(bubble);
    physics->_fadeY = 500;
    physics->_floorY = 350;
    physics->registUpdate(fallingBubbleStep);

    harness.step(3);
    EXPECT_EQ(bubble->getOpacity(), 255) << "resting at its start height";

    bubble->setPosition(300, 425);
    harness.step();
    EXPECT_EQ(bubble->getOpacity(), 127);

    physics->setVelocityY(250);
    physics->setAcceleY(-800);
    // The callback destroys the bubble with its physics node; watch it through the scene only.
    float lowest = 425;
    int frames = 0;
    // The scene holds the target and the bubble, so a count of 2 means the bubble is still there.
    // The 600-frame cap ends the loop if it never leaves.
    while (scene->getChildrenCount() == 2 && frames < 600) {
        // Read before the step, because the step may destroy the bubble. The last value is
        // therefore the lowest height it survived.
        lowest = bubble->getPositionY();
        harness.step();
        ++frames;
    }
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "only the resting target is left";
    EXPECT_GE(lowest, 350.0f) << "removed before it dropped below 350";
    // Starting upwards at 250, the bubble climbs to about 462 before it drops, so the way down to
    // 350 takes about 50 frames.
    EXPECT_GT(frames, 30);
}

// The board's own falling bubble: level 3 of the fixtures is "11" over "02", so a 1 landing at
// (1, 0) bursts the three 1s and the 2 at (1, 1) falls.
class FallingBubbleTest : public ::testing::Test {
protected:
    // The fixture resources must be in place before the game is created, as the board is built
    // from them.
    void SetUp() override {
        boardtest::useFixtureResources();
        game = boardtest::createGameWithBoard(World1, 3);
        harness.run(game);
        harness.step(boardtest::kFramesUntilFirstTurn);
        board = game->getBubbleMap();
    }

    // Returns the first physics node found directly under a Bubble child of the board, or null
    // when no bubble is falling.
    KxPhysicsNode* fallingPhysics() const {
        for (engine::Node* child : board->getChildren()) {
            if (dynamic_cast<Bubble*>(child) == nullptr) {
                continue;
            }
            for (engine::Node* grandChild : child->getChildren()) {
                if (auto* physics = dynamic_cast<KxPhysicsNode*>(grandChild)) {
                    return physics;
                }
            }
        }
        return nullptr;
    }

    engine::testing::HeadlessHarness harness;
    Game* game = nullptr;
    BubbleMap* board = nullptr;
};

TEST_F(FallingBubbleTest, FromFiveHundredItIsHalfFadedAt425AndGoneBelow350) {
    boardtest::landAndResolve(board, Pos(1, 0), Normal1);
    KxPhysicsNode* physics = fallingPhysics();
    ASSERT_NE(physics, nullptr);
    EXPECT_EQ(physics->getAcceleY(), -800.0f);
    EXPECT_GE(physics->getVelocityY(), 250.0f);
    EXPECT_LT(physics->getVelocityY(), 350.0f);
    EXPECT_GE(physics->getVelocityX(), -80.0f);
    EXPECT_LT(physics->getVelocityX(), 80.0f);
    EXPECT_FLOAT_EQ(physics->_floorY, physics->_fadeY - 150.0f);

    // Held still on chosen heights, the board's callback alone decides fading and removal.
    engine::Node* bubble = physics->getParent();
    physics->setVelocityX(0);
    physics->setVelocityY(0);
    physics->setAcceleY(0);
    physics->_fadeY = 500;
    physics->_floorY = 350;
    // 500 is not below _fadeY, so it keeps full opacity; 350 is fully faded but not below _floorY,
    // so the bubble must still be there.
    const struct {
        float y;
        int opacity;
    } heights[] = {{520, 255}, {500, 255}, {425, 127}, {350, 0}};
    for (const auto& h : heights) {
        bubble->setPositionY(h.y);
        harness.step();
        EXPECT_EQ(bubble->getOpacity(), h.opacity) << h.y;
        EXPECT_EQ(fallingPhysics(), physics) << "still falling at " << h.y;
    }
    ASSERT_GE(board->getDetachedBubbleCount(), 1u);

    bubble->setPositionY(349.5f);
    harness.step(3);
    EXPECT_EQ(fallingPhysics(), nullptr);
}

} // namespace
