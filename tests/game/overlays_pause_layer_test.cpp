// PauseLayer: the switches mirror and flip the settings, resume/replay/home and their effect on the
// director, and the touch swallowing that keeps everything under the dialog dead.
#include "overlays/PauseLayer.h"

#include "app/Constants.h"
#include "app/Game.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListenerTouchOneByOne.h"
#include "engine/platform/AudioService.h"
#include "engine/textures/SpriteFrameCache.h"
#include "menus/MainMenu.h"
#include "storage/KxConfig.h"
#include "support/OverlayStage.h"
#include "toolkit/KxChangeableButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Vec2;

// The panel (500 x 400) is centred at (360, 690): its own origin is at (110, 490).
constexpr Vec2 kPanelOrigin{110, 490};
// Taps go to the harness in stage coordinates, so each button's place inside the panel is added to
// the panel's origin: here (110 + 115, 490 + 113) = (225, 603).
constexpr Vec2 kHome = kPanelOrigin + Vec2{115, 113};
constexpr Vec2 kResume = kPanelOrigin + Vec2{280, 113};
constexpr Vec2 kReplay = kPanelOrigin + Vec2{445, 113};
// The same (410, 249) is handed to switchAt without the origin, because that lookup compares
// positions inside the panel; the tap itself lands at (520, 739).
constexpr Vec2 kMusic = kPanelOrigin + Vec2{410, 249};
constexpr Vec2 kSound = kPanelOrigin + Vec2{211, 249};

class PauseLayerTest : public overlaytest::OverlayStage {
protected:
    engine::Director* director() { return engine::Director::getInstance(); }

    // Opens the dialog the way the information bar does.
    PauseLayer* openOver(engine::Scene* scene) {
        // The pause belongs to whoever opens the dialog, not to this helper's cleanup: a test has
        // to end it through a button or by calling resume itself.
        director()->pause();
        PauseLayer* dialog = PauseLayer::create();
        // EXPECT and not ASSERT, because gtest's fatal assertions only compile in functions that
        // return void.
        EXPECT_NE(dialog, nullptr);
        // Order 5 puts the dialog above the board node, which addBoardListener adds at order 0.
        scene->addChild(dialog, 5);
        harness.step();
        return dialog;
    }

    // A listener on a node at the board's place that counts the touches it gets.
    void addBoardListener(engine::Scene* scene) {
        engine::Node* board = engine::Node::create();
        scene->addChild(board, 0);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        // The counter is raised before the comparison, so the result is true from the first touch
        // on and the listener claims every touch it is offered.
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) { return ++boardTouches > 0; };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, board);
    }

    // Compares with the frame cached under that name, so it tells which face the button displays
    // now, not what the setting says.
    static bool shows(KxChangeableButton* button, const std::string& frame) {
        return button->isFrameDisplayed(engine::SpriteFrameCache::instance().getSpriteFrameByName(frame));
    }

    // Looks exactly two levels down, at the children of the dialog's children, and matches the
    // position exactly. A control moved in the layout gives nullptr here, which the callers'
    // ASSERT_NE turns into a clear failure.
    static KxChangeableButton* switchAt(PauseLayer* dialog, Vec2 panelPosition) {
        for (engine::Node* panelChild : dialog->getChildren()) {
            for (engine::Node* control : panelChild->getChildren()) {
                auto* button = dynamic_cast<KxChangeableButton*>(control);
                if (button != nullptr && button->getPosition() == panelPosition) {
                    return button;
                }
            }
        }
        return nullptr;
    }

    // gtest builds a new fixture for each test, so the count starts at zero every time.
    int boardTouches = 0;
};

TEST_F(PauseLayerTest, NothingUnderTheDialogGetsATouch) {
    engine::Scene* scene = runPlainScene();
    addBoardListener(scene);
    // Proves first that the listener hears this point; without it, an unchanged count later would
    // also fit a listener that never worked.
    harness.tap({360, 200});
    EXPECT_EQ(boardTouches, 1);

    openOver(scene);
    // All four points lie outside the panel, which spans x 110 to 610 and y 490 to 890, so the
    // dialog has to swallow touches across the stage and not just over its own picture.
    for (Vec2 point : {Vec2{360, 200}, Vec2{660, 1125}, Vec2{62, 38}, Vec2{10, 10}}) {
        harness.tap(point);
    }
    EXPECT_EQ(boardTouches, 1);
}

TEST_F(PauseLayerTest, ResumeRemovesTheDialogAndRunsTheDirectorAgain) {
    engine::Scene* scene = runPlainScene();
    addBoardListener(scene);
    openOver(scene);
    harness.tap(kResume);
    harness.step();
    EXPECT_FALSE(director()->isPaused());
    // The one child left is the board node from addBoardListener.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    harness.tap({360, 200});
    // The count was still zero before this tap, so a value of 1 also shows that the press on
    // resume did not leak through to the board.
    EXPECT_EQ(boardTouches, 1) << "the board hears touches again";
}

TEST_F(PauseLayerTest, SwitchesStartFromTheSettingsAndFlipThem) {
    // The two settings start out different, so a dialog that mixed up its switches would show the
    // wrong faces.
    KxConfig::getConfig()->setMusic(true);
    KxConfig::getConfig()->setSound(false);
    engine::Scene* scene = runPlainScene();
    PauseLayer* dialog = openOver(scene);
    KxChangeableButton* music = switchAt(dialog, {410, 249});
    KxChangeableButton* sound = switchAt(dialog, {211, 249});
    ASSERT_NE(music, nullptr);
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(shows(music, INGAMES.on));
    EXPECT_TRUE(shows(sound, INGAMES.off));

    harness.tap(kMusic);
    EXPECT_FALSE(KxConfig::getConfig()->getMusic());
    EXPECT_TRUE(shows(music, INGAMES.off));
    harness.tap(kSound);
    EXPECT_TRUE(KxConfig::getConfig()->getSound());
    EXPECT_TRUE(shows(sound, INGAMES.on));
    EXPECT_TRUE(director()->isPaused()) << "the switches leave the game paused";

    // Opened again, the faces follow the stored settings.
    harness.tap(kResume);
    harness.step();
    // This is a second dialog with its own buttons, so the switches are looked up again; music and
    // sound point into the one that resume removed.
    PauseLayer* again = openOver(scene);
    EXPECT_TRUE(shows(switchAt(again, {410, 249}), INGAMES.off));
    EXPECT_TRUE(shows(switchAt(again, {211, 249}), INGAMES.on));
}

// What each switch press asks of the audio service, in order.
std::vector<std::string> audioRequests() {
    std::vector<std::string> requests;
    for (const auto& record : engine::AudioService::instance().history()) {
        switch (record.request) {
        case engine::AudioService::Request::PlayEffect:
            requests.push_back("effect " + record.file);
            break;
        case engine::AudioService::Request::PlayMusic:
            requests.push_back(std::string(record.loop ? "loop " : "once ") + record.file);
            break;
        case engine::AudioService::Request::StopMusic:
            requests.push_back("stop music");
            break;
        // Other kinds of request are dropped, so they cannot upset the exact list comparisons in
        // the test below.
        default:
            break;
        }
    }
    return requests;
}

TEST_F(PauseLayerTest, TheSwitchClickSoundsOnlyWhileSoundIsOnAndMusicStartsOnce) {
    KxConfig::getConfig()->setMusic(false);
    KxConfig::getConfig()->setSound(false);
    openOver(runPlainScene());
    // Whatever was requested up to and including the opening is forgotten, leaving only the
    // presses to compare.
    engine::AudioService::instance().clearHistory();

    harness.tap(kSound);
    EXPECT_EQ(audioRequests(), std::vector<std::string>{}) << "the press that turns sound on is silent";
    harness.tap(kSound);
    // The history was not cleared between the presses, so this single entry belongs to the second
    // one: the click follows the setting as it was before the press, on here, although the press
    // turns it off.
    EXPECT_EQ(audioRequests(), std::vector<std::string>{std::string("effect ") + kSoundClick});
    EXPECT_FALSE(KxConfig::getConfig()->getSound());

    // Sound is off from here, so neither music press adds an effect entry: the first starts the
    // track without looping and the second stops it.
    engine::AudioService::instance().clearHistory();
    harness.tap(kMusic);
    harness.tap(kMusic);
    EXPECT_EQ(audioRequests(),
              (std::vector<std::string>{std::string("once ") + kSoundMainBgMusic, "stop music"}));
}

TEST_F(PauseLayerTest, ReplayStartsAFreshUnpausedGameOfTheSameLevel) {
    Game* game = Game::createGame(World2, 12);
    ASSERT_NE(game, nullptr);
    harness.run(game);
    harness.step();
    // A score other than zero, so that one carried over into the replay would be noticed.
    game->addScore(500);
    openOver(game);
    harness.tap(kReplay);
    harness.step(2);
    EXPECT_FALSE(director()->isPaused());
    auto* replay = dynamic_cast<Game*>(director()->getRunningScene());
    ASSERT_NE(replay, nullptr);
    // The global pointer must have moved on to the new scene and not still name the game that was
    // replaced.
    EXPECT_EQ(Game::_globalGame, replay);
    EXPECT_EQ(replay->getGameType(), World2);
    EXPECT_EQ(replay->getLevel(), 12);
    EXPECT_EQ(replay->getScore(), 0);
}

TEST_F(PauseLayerTest, HomeGoesToTheMenuWithTheDirectorRunning) {
    Game* game = Game::createGame(World1, 4);
    harness.run(game);
    harness.step();
    openOver(game);
    harness.tap(kHome);
    harness.step(2);
    EXPECT_FALSE(director()->isPaused());
    engine::Scene* running = director()->getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(dynamic_cast<Game*>(running), nullptr);
    // Fatal on a mismatch, because front() on the next line needs a child to be there.
    ASSERT_EQ(running->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<MainMenu*>(running->getChildren().front()), nullptr);
}

TEST_F(PauseLayerTest, LeavingTheSceneRemovesTheSwallowingListener) {
    engine::Scene* scene = runPlainScene();
    const size_t before = director()->getEventDispatcher()->getListenerCount();
    PauseLayer* dialog = openOver(scene);
    // Only growth is checked, so the dialog is free to register more than one listener.
    EXPECT_GT(director()->getEventDispatcher()->getListenerCount(), before);
    dialog->removeFromParent();
    EXPECT_EQ(director()->getEventDispatcher()->getListenerCount(), before);
    // Removing the dialog by hand presses no button, so the pause made by openOver is ended here;
    // the director is a shared instance that outlives this test.
    director()->resume();
}

} // namespace
