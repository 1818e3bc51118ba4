// Scenes, lifetime and the node tree: replacement order, autorelease, z order, spaces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"

using namespace engine;

namespace {

// Drives a headless engine frame by frame and checks what the scene graph looks like between
// frames. Traced scenes append their enter, exit and destruction to this global list, so a test
// can compare the whole history as one ordered vector. The fixture empties the list before each
// test, because it outlives the fixture object. Changes such as a scene swap or the draining of
// the autorelease pool show up only after harness.step(), so where the steps stand is part of what
// is tested. The transform tests step no frames and compare converted points with values worked
// out by hand.
std::vector<std::string> gEvents;

class TracingScene : public Scene {
public:
    static TracingScene* create(const std::string& name) {
        auto* scene = new TracingScene(name);
        scene->init();
        scene->autorelease();
        return scene;
    }
    void onEnter() override {
        Scene::onEnter();
        // Recorded after the base call, while the exit below is recorded before it, so both
        // entries are written while the base class counts the scene as entered.
        gEvents.push_back(mName + " enter");
    }
    void onExit() override {
        gEvents.push_back(mName + " exit");
        Scene::onExit();
    }
    ~TracingScene() override { gEvents.push_back(mName + " destroyed"); }

private:
    explicit TracingScene(std::string name) : mName(std::move(name)) {}
    std::string mName;
};

class SceneLifecycle : public ::testing::Test {
protected:
    void SetUp() override { gEvents.clear(); }
    engine::testing::HeadlessHarness harness;
};

} // namespace

TEST_F(SceneLifecycle, ReplaceTakesEffectNextFrameOldSceneExitsThenIsReleased) {
    harness.run(TracingScene::create("menu"));
    harness.step();
    Director* director = Director::getInstance();
    auto* game = TracingScene::create("game");
    director->replaceScene(game);
    // The request is only pending here: the old scene still runs and no exit has been recorded.
    EXPECT_NE(director->getRunningScene(), game);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"menu enter"}));
    harness.step();
    // The order matters as much as the content: the old scene is destroyed before the new one
    // enters, so the two are never entered together.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"menu enter", "menu exit", "menu destroyed", "game enter"}));
    EXPECT_EQ(director->getRunningScene(), game);
}

TEST_F(SceneLifecycle, ACallbackInsideTheSceneMayReplaceItsOwnScene) {
    auto* first = TracingScene::create("first");
    Layer* dialog = Layer::create();
    first->addChild(dialog);
    // The action belongs to a child of the scene being replaced. An immediate swap would destroy
    // the dialog and its sequence while the callback is still on the stack.
    dialog->runAction(Sequence::create(
        DelayTime::create(0.1f),
        CallFunc::create([] { Director::getInstance()->replaceScene(TracingScene::create("second")); })));
    harness.run(first);
    // 0.1 s at 60 frames a second is 6 frames. The request is made in the sixth, and the swap
    // shows only after the seventh step.
    harness.step(6); // the call runs on frame 6
    EXPECT_EQ(gEvents.back(), "first enter");
    harness.step();
    EXPECT_EQ(gEvents,
              (std::vector<std::string>{"first enter", "first exit", "first destroyed", "second enter"}));
}

TEST_F(SceneLifecycle, AutoreleasedObjectsLiveUntilTheFrameEndsAndNothingLeaks) {
    // Taken as a baseline, so objects the harness already holds do not disturb the later
    // comparisons.
    const int before = RefCounted::liveObjectCount();
    {
        Node* loose = Node::create();
        EXPECT_TRUE(AutoreleasePool::instance().contains(loose));
        Node* kept = Node::create();
        // The extra reference carries this node past the end of the frame. The loose node has
        // none, so its pointer must not be used after the step.
        kept->retain();
        harness.step();
        EXPECT_EQ(RefCounted::liveObjectCount(), before + 1);
        kept->release();
    }
    EXPECT_EQ(RefCounted::liveObjectCount(), before);

    // A whole scene with children, actions and timers leaves nothing behind once replaced.
    Scene* scene = Scene::create();
    // After 3 frames (0.05 s) neither the 5 s action nor the repeating timer has finished, so
    // replacing the scene has to drop them while they are active.
    for (int i = 0; i < 10; ++i) {
        Node* child = Node::create();
        child->runAction(DelayTime::create(5.0f));
        child->schedule([](float) {}, 0.1f, "t");
        scene->addChild(child);
    }
    harness.run(scene);
    harness.step(3);
    // The scene and its ten children alone make 11 objects, which already exceeds the bound.
    EXPECT_GT(RefCounted::liveObjectCount(), before + 10);
    Director::getInstance()->replaceScene(Scene::create());
    harness.step();
    EXPECT_EQ(RefCounted::liveObjectCount(), before + 1); // the new scene
}

TEST_F(SceneLifecycle, ChildrenDrawInZOrderWithTiesInInsertionOrder) {
    Node* parent = Node::create();
    std::vector<Node*> made;
    // The tag is the insertion index. Sorted by z, the tags are 1 and 4 (z -1), 3 (z 0), then 0, 2
    // and 5 (z 3).
    for (int z : {3, -1, 3, 0, -1, 3}) {
        Node* child = Node::create();
        child->setTag(int(made.size()));
        parent->addChild(child, z);
        made.push_back(child);
    }
    std::vector<int> order;
    // No frame is stepped before this read, so the list has to be in order without any drawing.
    for (Node* child : parent->getChildren()) {
        order.push_back(child->getTag());
    }
    EXPECT_EQ(order, (std::vector<int>{1, 4, 3, 0, 2, 5}));
    // Moving tag 0 from z 3 to z 10 puts it behind all the others in the list, and the lookup by
    // tag below must not depend on list position.
    parent->reorderChild(made[0], 10);
    EXPECT_EQ(parent->getChildren().back(), made[0]);
    EXPECT_EQ(parent->getChildByTag(3), made[3]);
    parent->removeChildByTag(3);
    EXPECT_EQ(parent->getChildByTag(3), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 5u);
}

TEST_F(SceneLifecycle, RemovingSiblingsFromOnEnterIsSafe) {
    // Takes its sibling out of the parent while the parent is still passing onEnter to its
    // children, so the child list changes in the middle of that walk.
    class Remover : public Node {
    public:
        Node* victim = nullptr;
        void onEnter() override {
            Node::onEnter();
            if (victim) {
                victim->removeFromParent();
            }
        }
    };
    Scene* scene = Scene::create();
    auto* remover = new Remover();
    remover->autorelease();
    Node* victim = Node::create();
    remover->victim = victim;
    // Added first with the same z order, so the remover comes before its victim in the child list.
    scene->addChild(remover);
    scene->addChild(victim);
    harness.run(scene);
    harness.step();
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_TRUE(remover->isRunning());
}

TEST_F(SceneLifecycle, SpacesConvertThroughAnchorScaleAndRotation) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setRotation(90.0f); // clockwise: local +x points down the screen
    Node* child = Node::create();
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setScale(2.0f);
    child->setPosition(10, 0);
    parent->addChild(child);

    // The anchor is the centre, so this point lands on the child's position (10, 0) in the parent.
    // A quarter turn clockwise makes that (0, -10), and adding (100, 200) gives (100, 190).
    const Vec2 world = child->convertToWorldSpace({20, 10}); // the child's centre
    EXPECT_NEAR(world.x, 100.0f, 1e-4);
    EXPECT_NEAR(world.y, 190.0f, 1e-4);
    const Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 20.0f, 1e-4);
    EXPECT_NEAR(back.y, 10.0f, 1e-4);

    // The box is in the parent's space, so the parent's rotation plays no part: 40 x 20 scaled by
    // 2 is 80 x 40, centred on (10, 0).
    const Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), -30.0f, 1e-4);
    EXPECT_NEAR(box.getMaxX(), 50.0f, 1e-4);
    EXPECT_NEAR(box.getMinY(), -20.0f, 1e-4);
    EXPECT_NEAR(box.getMaxY(), 20.0f, 1e-4);
}

// The node's transform is kept between frames: every change of what it is made of is seen at once.
TEST_F(SceneLifecycle, EveryTransformSetterIsSeenByTheNextConversion) {
    struct Case {
        const char* name;
        void (*change)(Node*);
        Vec2 expected; // where the local point (15, 0) lands afterwards
    };
    // Each expected point starts from (15, 0) minus the anchor offset (10, 10), which is (5, -10).
    // Scale 3 gives (15, -30), and a quarter turn clockwise gives (-10, -5). A 40 x 40 size moves
    // the anchor offset to (20, 20), hence (-5, -20).
    const Case cases[] = {
        {"position", [](Node* n) { n->setPosition(50, 60); }, {55, 50}},
        {"anchor",
         [](Node* n) {
             n->setAnchorPoint({0, 0});
         },
         {15, 0}},
        {"content size",
         [](Node* n) {
             n->setContentSize({40, 40});
         },
         {-5, -20}},
        {"scale", [](Node* n) { n->setScale(3.0f); }, {15, -30}},
        {"scale x and y", [](Node* n) { n->setScale(2.0f, 5.0f); }, {10, -50}},
        {"scale x", [](Node* n) { n->setScaleX(4.0f); }, {20, -10}},
        {"scale y", [](Node* n) { n->setScaleY(4.0f); }, {5, -40}},
        {"rotation", [](Node* n) { n->setRotation(90.0f); }, {-10, -5}},
    };
    for (const Case& c : cases) {
        // A new node for each case keeps one setter's change out of the next result.
        Node* node = Node::create();
        node->setContentSize({20, 20});
        node->setAnchorPoint({0.5f, 0.5f});
        // Converting once before the change lets the node build its transform. Without this, a
        // setter that failed to mark a kept transform as outdated would go unnoticed.
        const Vec2 before = node->convertToWorldSpace({15, 0});
        EXPECT_NEAR(before.x, 5.0f, 1e-4) << c.name;
        EXPECT_NEAR(before.y, -10.0f, 1e-4) << c.name;
        c.change(node);
        const Vec2 after = node->convertToWorldSpace({15, 0});
        EXPECT_NEAR(after.x, c.expected.x, 1e-4) << c.name;
        EXPECT_NEAR(after.y, c.expected.y, 1e-4) << c.name;
    }
}
