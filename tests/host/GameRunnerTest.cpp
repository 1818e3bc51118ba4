// The program's frame loop: scripted input at its frames, stop signals, the last screenshot.
#include "host/desktop/GameRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListenerKeyboard.h"
#include "engine/director/EventListenerTouchOneByOne.h"
#include "engine/director/Touch.h"
#include "engine/platform/View.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "support/TempFolder.h"

namespace {

using engine::Director;
using host::InputScript;
using host::Options;

// Records what reaches the game: input with the frame it arrived in, and lifecycle calls.
class RecordingDelegate : public engine::Application {
public:
    // Sets up a one-layer scene and the input listeners. raiseOnFrame is tested here, at launch,
    // so a test must set it before run(); signalsRaised and hangAfterRaising are read through
    // `this` only when the chosen frame comes.
    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        // Touch locations come back in design points, not window pixels. The 90 x 160 window of
        // these tests is an eighth of this size on both axes, so the picture keeps its shape.
        director->getOpenGLView()->setDesignResolutionSize(720.0f, 1280.0f,
                                                           engine::ResolutionPolicy::ExactFit);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::ColorLayer::create(engine::Color4B{200, 40, 40, 255}));
        if (raiseOnFrame >= 0) {
            scene->schedule(
                [this](float) {
                    if (static_cast<long>(Director::getInstance()->getTotalFrames()) != raiseOnFrame)
                        return;
                    for (int i = 0; i < signalsRaised; ++i)
                        std::raise(SIGTERM);
                    // Nothing clears the flag during a run, so the callback never returns and the
                    // frame loop gets no chance to look for a stop signal by itself.
                    while (hangAfterRaising)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                },
                0.0f, "raise");
        }
        director->runWithScene(scene);
        listen(director->getEventDispatcher());
        return true;
    }
    void applicationDidEnterBackground() override { ++backgroundCalls; }
    void applicationWillEnterForeground() override {}

    std::vector<std::string> events;
    int backgroundCalls = 0;
    long raiseOnFrame = -1;
    int signalsRaised = 1;
    // The frame that raises never ends, as a decoder stuck in a damaged file would leave it.
    bool hangAfterRaising = false;

private:
    // Builds one entry such as "3 move 110 220". The frame is the director's count at the moment
    // of delivery, not the number in the script, and that lets a test check the timing. The casts
    // cut fractions off towards zero.
    void record(const std::string& what, const engine::Vec2& at) {
        events.push_back(std::to_string(Director::getInstance()->getTotalFrames()) + " " + what + " " +
                         std::to_string(static_cast<int>(at.x)) + " " +
                         std::to_string(static_cast<int>(at.y)));
    }
    void listen(engine::EventDispatcher* dispatcher) {
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            record("down", touch->getLocation());
            return true;
        };
        touches->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
            record("move", touch->getLocation());
        };
        touches->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
            record("up", touch->getLocation());
        };
        dispatcher->addEventListenerWithFixedPriority(touches, 1);
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](engine::KeyCode code, engine::Event*) {
            events.push_back(std::to_string(Director::getInstance()->getTotalFrames()) + " key " +
                             std::to_string(static_cast<int>(code)));
        };
        dispatcher->addEventListenerWithFixedPriority(keys, 1);
    }
};

Options headless(long frames) {
    Options options;
    options.headless = true;
    options.frames = frames;
    options.width = 90;
    options.height = 160;
    return options;
}

// Parses a script the test expects to be good. A gtest ASSERT cannot be used in a function that
// returns a value, so a bad script is recorded as a failure and an empty one is returned.
InputScript script(const std::string& text) {
    auto parsed = InputScript::parse(text);
    EXPECT_TRUE(std::holds_alternative<InputScript>(parsed));
    return std::holds_alternative<InputScript>(parsed) ? std::get<InputScript>(parsed) : InputScript();
}

// The run ends after 20 frames, so the event of frame 40 is not delivered and four of the five
// lines leave an entry. Running out of frames is no stop signal: the background count stays 0.
TEST(GameRunnerTest, ScriptedInputArrivesJustBeforeItsFrame) {
    RecordingDelegate delegate;
    const Options options = headless(20);
    const int exitCode =
        host::GameRunner(options,
                         script("0 down 100 200\n3 move 110 220\n5 up 120 240\n7 key back\n40 down 1 1\n"))
            .run(delegate);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(delegate.events,
              (std::vector<std::string>{"0 down 100 200", "3 move 110 220", "5 up 120 240", "7 key 6"}));
    EXPECT_EQ(delegate.backgroundCalls, 0);
}

TEST(GameRunnerTest, AStopSignalSendsTheGameToTheBackgroundFirst) {
    RecordingDelegate delegate;
    delegate.raiseOnFrame = 5;
    Options options = headless(0);
    options.frames.reset(); // no limit: only the signal ends the run
    // With its default action SIGTERM would kill the test program itself, so getting a return
    // value at all shows that the runner caught it and left its loop.
    EXPECT_EQ(host::GameRunner(options, InputScript()).run(delegate), 0);
    EXPECT_EQ(delegate.backgroundCalls, 1);
}

TEST(GameRunnerTest, AStopSignalEndsTheProgramEvenWhenAFrameNeverEnds) {
    // The threadsafe style starts the test binary afresh for the child instead of going on from a
    // bare fork, which matters when threads are already running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // One signal must be enough although the loop is stuck; the second case raises another before
    // the hang. The child must die of SIGTERM itself: a normal exit with any code fails the test.
    for (const int signals : {1, 2}) {
        EXPECT_EXIT(
            {
                RecordingDelegate delegate;
                delegate.raiseOnFrame = 5;
                delegate.signalsRaised = signals;
                delegate.hangAfterRaising = true;
                Options options = headless(0);
                options.frames.reset();
                host::GameRunner(options, InputScript()).run(delegate);
            },
            ::testing::KilledBySignal(SIGTERM), "")
            << signals << " signals";
    }
}

TEST(GameRunnerTest, TheLastFrameIsWrittenAsAPicture) {
    testsupport::TempFolder folder;
    RecordingDelegate delegate;
    Options options = headless(3);
    options.screenshot = folder / "shot.png";
    EXPECT_EQ(host::GameRunner(options, InputScript()).run(delegate), 0);
    EXPECT_EQ(testsupport::readFile(options.screenshot).substr(0, 8), "\x89PNG\r\n\x1a\n");

    // These folders do not exist and the runner is not expected to make them, so the failed write
    // has to show in the exit code.
    options.screenshot = folder / "no/such/folder/shot.png";
    RecordingDelegate second;
    EXPECT_EQ(host::GameRunner(options, InputScript()).run(second), 1);
}

} // namespace
