// InfoLayer: labels and the coin text rule, the world-2 gauge, the aim prop's disabling, the award
// poll and the pause dialog opened by the pause button or a key release.
#include "overlays/InfoLayer.h"

#include "app/Constants.h"
#include "app/Game.h"
#include "board/BubbleMap.h"
#include "board/ShootManager.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListenerTouchOneByOne.h"
#include "engine/platform/AudioService.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostMethods.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/CharMapLabel.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/textures/SpriteFrameCache.h"
#include "host/common/GameLibActivity.h"
#include "overlays/PauseLayer.h"
#include "platform/AndroidBridge.h"
#include "storage/KxConfig.h"
#include "support/OverlayStage.h"
#include "support/TempFolder.h"
#include "toolkit/KxButton.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Vec2;

// Checks what InfoLayer shows and how it answers touches, keys and the host, by running real
// layers frame by frame in the headless harness. Labels are found by exact position and taps go to
// fixed points, so a change of layout must be repeated here. InfoLayerTest puts the layer on a
// plain scene, HostAwardTest adds the desktop host's award file, and InfoLayerInGameTest runs a
// whole Game. Coins live in the shared KxConfig, so a test that depends on the balance sets it
// itself or through its fixture.
constexpr Vec2 kPauseButton{660, 1125};
constexpr Vec2 kAimButton{207, 41};
constexpr Vec2 kPushUpButton{62, 38};

// Looks at direct children only and compares positions exactly, which works because the tests use
// whole-number coordinates. Gives null when no label stands at that point.
engine::CharMapLabel* labelAt(engine::Node* layer, Vec2 position) {
    for (engine::Node* child : layer->getChildren()) {
        auto* label = dynamic_cast<engine::CharMapLabel*>(child);
        if (label != nullptr && label->getPosition() == position) {
            return label;
        }
    }
    return nullptr;
}

// Returns the whole list and not just the first hit, so that a test can tell one dialog from a
// second one stacked on it.
std::vector<PauseLayer*> pauseDialogs(engine::Node* scene) {
    std::vector<PauseLayer*> dialogs;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* dialog = dynamic_cast<PauseLayer*>(child)) {
            dialogs.push_back(dialog);
        }
    }
    return dialogs;
}

class InfoLayerTest : public overlaytest::OverlayStage {
protected:
    // Each call starts a new plain scene and points `scene` at it, so a loop may call this again
    // for a new layer. The single step is a frame of running time and counts in the poll tests
    // below.
    InfoLayer* addInfoLayer(GameType type, int level = 7) {
        scene = runPlainScene();
        InfoLayer* layer = InfoLayer::createInfoLayer(type, level);
        EXPECT_NE(layer, nullptr);
        scene->addChild(layer, 2);
        harness.step();
        return layer;
    }

    engine::Director* director() { return engine::Director::getInstance(); }

    // The host's award-coin method; cleared again when the test ends.
    void answerAwardCoins(std::function<int()> answer) {
        // The poll finds the answer by class, method name and signature, so all three must match
        // what the bridge asks for.
        engine::HostMethods::instance().registerMethod(AndroidBridge::kGameLibActivity, "getAwardCoins",
                                                       engine::HostMethods::kIntSignature, std::move(answer));
    }

    void TearDown() override {
        // The registered answers capture locals of the test body by reference, and those are gone
        // by now. They are cleared before the stage is torn down, so that nothing can call them on
        // the way.
        engine::HostMethods::instance().clear();
        OverlayStage::TearDown();
    }

    // The scene in which pauseDialogs searches: the plain one from addInfoLayer, or the Game
    // itself in the in-game fixture.
    engine::Scene* scene = nullptr;
};

TEST_F(InfoLayerTest, LabelsShowLevelScoreAndCoins) {
    KxConfig::getConfig()->setCoins(420);
    InfoLayer* layer = addInfoLayer(World1, 17);
    ASSERT_NE(labelAt(layer, {148, 1059}), nullptr);
    EXPECT_EQ(labelAt(layer, {148, 1059})->getString(), "17");
    EXPECT_EQ(labelAt(layer, {360, 1086})->getString(), "0");
    EXPECT_EQ(labelAt(layer, {575, 1059})->getString(), "420");
    // These are the prices of push-up and aim: in the in-game test below, aim takes 200 coins to
    // 150 and push-up takes 150 to 120.
    EXPECT_EQ(labelAt(layer, {62, 19})->getString(), "30");
    EXPECT_EQ(labelAt(layer, {207, 19})->getString(), "50");
    EXPECT_FLOAT_EQ(labelAt(layer, {575, 1059})->getScale(), 0.6f);
}

TEST_F(InfoLayerTest, TheScoreLabelShowsZeroUntilPointsAreAdded) {
    Game* game = Game::createGame(World1, 2);
    ASSERT_NE(game, nullptr);
    harness.run(game);
    harness.step();
    // The score is set before the layer exists, yet the new layer starts at 0 and not at 700.
    // After addScore, updateScoreLabel shows the full total: 700 + 55 = 755.
    game->setScore(700);
    InfoLayer* layer = InfoLayer::createInfoLayer(World1, 2);
    EXPECT_EQ(labelAt(layer, {360, 1086})->getString(), "0");
    game->addScore(55);
    layer->updateScoreLabel();
    EXPECT_EQ(labelAt(layer, {360, 1086})->getString(), "755");
}

// 99999 is the last amount shown as it is, and 100000 the first to be capped. Each amount is
// checked twice, through coinText alone and through the label after updateCoinLabel.
TEST_F(InfoLayerTest, CoinTextCapsAt99999WithAPlusSign) {
    const struct {
        int coins;
        const char* text;
    } cases[] = {{0, "0"}, {99999, "99999"}, {100000, "+99999"}, {2000000, "+99999"}};
    InfoLayer* layer = addInfoLayer(World1);
    for (const auto& c : cases) {
        EXPECT_EQ(InfoLayer::coinText(c.coins), c.text);
        KxConfig::getConfig()->setCoins(c.coins);
        layer->updateCoinLabel();
        EXPECT_EQ(labelAt(layer, {575, 1059})->getString(), c.text) << c.coins;
    }
}

TEST_F(InfoLayerTest, OnlyWorldTwoHasTheGaugeAndItNeverGoesDown) {
    InfoLayer* first = addInfoLayer(World1);
    EXPECT_EQ(first->getChildByTag(InfoLayer::kGaugeTag), nullptr);
    // Without a gauge the call must simply do nothing.
    first->updateProgress(0.5f);

    InfoLayer* second = InfoLayer::createInfoLayer(World2, 3);
    auto* gauge = dynamic_cast<engine::ProgressTimer*>(second->getChildByTag(InfoLayer::kGaugeTag));
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->getPosition(), (Vec2{645, 54}));
    EXPECT_FLOAT_EQ(gauge->getRotation(), -29.0f);
    EXPECT_FLOAT_EQ(gauge->getPercentage(), 0.0f);
    // updateProgress takes a fraction and the gauge a percentage: 0.4 gives 40, the lower 0.2 is
    // ignored, and 0.75 moves it on to 75.
    second->updateProgress(0.4f);
    EXPECT_FLOAT_EQ(gauge->getPercentage(), 40.0f);
    second->updateProgress(0.2f);
    EXPECT_FLOAT_EQ(gauge->getPercentage(), 40.0f);
    second->updateProgress(0.75f);
    EXPECT_FLOAT_EQ(gauge->getPercentage(), 75.0f);
}

TEST_F(InfoLayerTest, TheBoughtAimPropBecomesADeadPicture) {
    InfoLayer* layer = addInfoLayer(World1);
    auto* aim = dynamic_cast<KxButton*>(layer->getChildByTag(InfoLayer::kAimButtonTag));
    ASSERT_NE(aim, nullptr);
    // Taken before the prop is disabled, since only the difference matters: exactly one listener,
    // the button's own, must go.
    const size_t listeners = director()->getEventDispatcher()->getListenerCount();
    layer->disableAimatProp();
    EXPECT_FALSE(aim->_callback);
    EXPECT_EQ(director()->getEventDispatcher()->getListenerCount(), listeners - 1);
    EXPECT_TRUE(aim->isFrameDisplayed(
        engine::SpriteFrameCache::instance().getSpriteFrameByName(INGAMES.aim_at_unable)));

    // The touch now falls through to whatever lies below.
    int below = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Counts the touch and claims it in one expression, as the count is above 0 after the first
    // increment. It is reached only when nothing above has swallowed the touch.
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++below > 0; };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 10);
    harness.tap(kAimButton);
    EXPECT_EQ(below, 1);
}

TEST_F(InfoLayerTest, AwardCoinsArePolledOnceASecond) {
    std::vector<int> answers = {0, 25, -5};
    size_t asked = 0;
    answerAwardCoins([&] {
        // Past the end of the list the answer is 0, while `asked` keeps counting every poll.
        const int answer = asked < answers.size() ? answers[asked] : 0;
        ++asked;
        return answer;
    });
    KxConfig::getConfig()->setCoins(100);
    InfoLayer* layer = addInfoLayer(World1);
    // With the frame from addInfoLayer, this makes 31 frames, too few for a poll. The next steps
    // reach 66, 126 and 186 frames, each just past one more full second, so the answers 0, 25 and
    // -5 arrive one at a time.
    harness.step(30);
    EXPECT_EQ(asked, 0u);
    harness.step(35);
    EXPECT_EQ(asked, 1u);
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 100);
    harness.step(60);
    EXPECT_EQ(asked, 2u);
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 125);
    EXPECT_EQ(labelAt(layer, {575, 1059})->getString(), "125");
    harness.step(60);
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 125) << "a negative answer adds nothing";
}

TEST_F(InfoLayerTest, AnAbsurdOrNegativeAwardIsRefusedWithALogLine) {
    // The first answer would overflow an int if added to the 100 coins, so it has to be refused
    // before the addition. The last one is exactly the limit and is accepted, which shows that the
    // limit itself is allowed.
    std::vector<int> answers = {2147483647, -5, InfoLayer::kMaxAward};
    size_t asked = 0;
    answerAwardCoins([&] { return asked < answers.size() ? answers[asked++] : 0; });
    KxConfig::getConfig()->setCoins(100);
    addInfoLayer(World1);
    harness.step(65);
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 100);
    EXPECT_TRUE(harness.logContains("an award of 2147483647 coins from the host is refused"));
    harness.step(60);
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 100);
    EXPECT_TRUE(harness.logContains("an award of -5 coins from the host is refused"));
    harness.step(60);
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 100 + InfoLayer::kMaxAward);
}

TEST_F(InfoLayerTest, ThePauseButtonPausesAndOpensOneDialog) {
    addInfoLayer(World1);
    harness.tap(kPauseButton);
    EXPECT_TRUE(director()->isPaused());
    // This line is logged for the button only; the key test below expects it to be absent, which
    // tells the two ways into the dialog apart.
    EXPECT_TRUE(harness.logContains("paused clicked..."));
    ASSERT_EQ(pauseDialogs(scene).size(), 1u);
    // Above the layer, which addInfoLayer places at 2.
    EXPECT_EQ(pauseDialogs(scene).front()->getLocalZOrder(), 5);

    // The dialog swallows the touch: the pause button under it stays dead.
    harness.tap(kPauseButton);
    harness.step();
    EXPECT_EQ(pauseDialogs(scene).size(), 1u);
}

TEST_F(InfoLayerTest, ABackKeyWhileTheDialogIsOpenDoesNotStackASecondOne) {
    addInfoLayer(World2);
    harness.key(engine::KeyCode::Back);
    EXPECT_TRUE(director()->isPaused());
    EXPECT_EQ(pauseDialogs(scene).size(), 1u);
    EXPECT_FALSE(harness.logContains("paused clicked..."));

    // Neither key may add a dialog, close the open one or resume the game.
    harness.key(engine::KeyCode::Back);
    harness.key(engine::KeyCode::Menu);
    harness.step();
    EXPECT_EQ(pauseDialogs(scene).size(), 1u);
    EXPECT_TRUE(director()->isPaused());
}

TEST_F(InfoLayerTest, AnyReleasedKeyPausesTheGame) {
    addInfoLayer(World1);
    // Space has no role of its own here, so it shows that the layer does not pick out certain
    // keys.
    harness.key(engine::KeyCode::Space);
    EXPECT_TRUE(director()->isPaused());
    EXPECT_EQ(pauseDialogs(scene).size(), 1u);
}

// The host's own award file, read through the desktop host's methods: at every moment the coins
// are either in the saved preference file or still in an award file, never only in memory.
class HostAwardTest : public InfoLayerTest {
protected:
    void SetUp() override {
        InfoLayerTest::SetUp();
        // Replaces a scripted answer with the host's real method, which reads award files from the
        // data root.
        host::GameLibActivity::registerMethods(engine::HostMethods::instance());
        engine::Preferences::instance().load();
        KxConfig::getConfig()->setCoins(100);
        // Saving puts a known 100 into the stored preferences, so a later savedCoins result of 600
        // can only come from a save made by the award.
        KxConfig::getConfig()->save();
    }
    fs::path data() const { return engine::Files::instance().dataRoot(); }
    std::vector<std::string> awardFiles(const std::string& prefix = "award_coins") const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(data())) {
            // rfind from position 0 matches only at the start of the name. The default prefix
            // therefore also finds the "award_coins.refused-" files, and awardFiles() counts
            // waiting and set-aside files together.
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                names.push_back(entry.path().filename().string());
        }
        return names;
    }
    // Reloads the shared preferences from storage first, so the result is what a restart would
    // find and not what memory holds. A missing key gives -1.
    int savedCoins() const {
        engine::Preferences& store = engine::Preferences::instance();
        store.load();
        return store.getInt("kPreference_coin", -1);
    }
};

TEST_F(HostAwardTest, AnAwardIsSavedBeforeItsFileIsRemoved) {
    testsupport::writeFile(data() / "award_coins", "500\n");
    addInfoLayer(World1);
    // 66 frames in all, enough for one poll and not for two: 100 + 500 = 600.
    harness.step(65);
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 600);
    EXPECT_TRUE(awardFiles().empty());
    EXPECT_EQ(savedCoins(), 600) << "a kill now would keep them";
}

TEST_F(HostAwardTest, ARefusedAwardIsKeptAsideWithTheLogLine) {
    // One award that is too large, one negative and one file with two numbers in it. No round
    // changes the balance, so each starts from 100 again.
    for (const std::string award : {"2000000", "-5", "600000 600000"}) {
        SCOPED_TRACE(award);
        // Files and log lines of the round before would satisfy the checks below, so both are
        // cleared first.
        for (const std::string& name : awardFiles())
            fs::remove(data() / name);
        harness.clearLog();
        testsupport::writeFile(data() / "award_coins", award);
        addInfoLayer(World1);
        harness.step(65);
        EXPECT_EQ(KxConfig::getConfig()->getCoins(), 100);
        EXPECT_TRUE(harness.logContains("coins from the host is refused"));
        EXPECT_TRUE(harness.logContains("kept as \"" + (data() / "award_coins.refused-").string()));
        const std::vector<std::string> refused = awardFiles("award_coins.refused-");
        ASSERT_EQ(refused.size(), 1u);
        // The file is kept with its content unchanged, even where that is not a single number.
        EXPECT_EQ(testsupport::readFile(data() / refused.front()), award);
        // Counts both kinds of file, so the one left is the refused copy and the original name is
        // gone; a later poll cannot meet the same award again.
        EXPECT_EQ(awardFiles().size(), 1u);
    }
}

TEST_F(InfoLayerTest, PausingStopsTheAwardPoll) {
    size_t asked = 0;
    answerAwardCoins([&] {
        ++asked;
        return 0;
    });
    addInfoLayer(World1);
    harness.key(engine::KeyCode::Back);
    // Three seconds of frames, in which a running layer would have polled about three times.
    harness.step(180);
    EXPECT_EQ(asked, 0u);
}

// A real game scene of world 1, level 2, stepped until its board takes shots.
class InfoLayerInGameTest : public InfoLayerTest {
protected:
    // The coins are set before the game is created, so its coin label starts from 200. A failed
    // ASSERT here keeps the test body from running, so the tests can use `game` without checking
    // it.
    void SetUp() override {
        InfoLayerTest::SetUp();
        KxConfig::getConfig()->setCoins(200);
        game = Game::createGame(World1, 2);
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->getBubbleMap(), nullptr);
        ASSERT_NE(game->getInfoLayer(), nullptr);
        harness.run(game);
        // The frame limit turns a board that never becomes ready into a failed check instead of an
        // endless loop.
        for (int frame = 0; frame < 900 && game->getBubbleMap()->getState() != Ready; ++frame) {
            harness.step();
        }
        ASSERT_EQ(game->getBubbleMap()->getState(), Ready);
        scene = game;
    }

    std::string coinText() { return labelAt(game->getInfoLayer(), {575, 1059})->getString(); }

    Game* game = nullptr;
};

TEST_F(InfoLayerInGameTest, TheBoughtAimPropIgnoresTouchesWhilePushUpKeepsWorking) {
    harness.tap(kAimButton);
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 150);
    EXPECT_EQ(coinText(), "150");
    auto* aim = dynamic_cast<KxButton*>(game->getInfoLayer()->getChildByTag(InfoLayer::kAimButtonTag));
    ASSERT_NE(aim, nullptr);
    EXPECT_TRUE(aim->isFrameDisplayed(
        engine::SpriteFrameCache::instance().getSpriteFrameByName(INGAMES.aim_at_unable)));

    harness.step(120);
    // A second tap on the bought prop must not charge another 50 coins.
    harness.tap(kAimButton);
    harness.step(120);
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 150);

    // The dead button lets touches through, so the tap may have reached the board; wait until it
    // takes input again.
    for (int frame = 0; frame < 600 && game->getBubbleMap()->getState() != Ready; ++frame) {
        harness.step();
    }
    // Push-up needs something to lift: with a count of 0 it is refused and costs nothing.
    ShootManager::shareShootManager()->setPushCount(1);
    harness.tap(kPushUpButton);
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 120);
    EXPECT_EQ(coinText(), "120");
}

TEST_F(InfoLayerInGameTest, EachExchangeButtonSwapsTheLauncherBubblesWithItsSound) {
    BubbleMap* board = game->getBubbleMap();
    for (Vec2 exchange : {Vec2{360, 70}, Vec2{360, 140}, Vec2{360, 210}}) {
        // Looked up anew for each button, because the tap before has swapped the two bubbles.
        engine::Node* current = board->getChildByTag(BubbleMap::kCurrentBubbleTag);
        engine::Node* next = board->getChildByTag(BubbleMap::kNextBubbleTag);
        ASSERT_NE(current, nullptr);
        ASSERT_NE(next, nullptr);
        // Emptied right before the tap, so that the history holds this exchange's sound alone.
        engine::AudioService::instance().clearHistory();
        harness.tap(exchange);
        EXPECT_EQ(board->getChildByTag(BubbleMap::kCurrentBubbleTag), next) << exchange.y;
        EXPECT_EQ(board->getChildByTag(BubbleMap::kNextBubbleTag), current) << exchange.y;
        const auto& history = engine::AudioService::instance().history();
        ASSERT_EQ(history.size(), 1u) << exchange.y;
        EXPECT_EQ(history.front().file, kSoundChangeBubble);
    }
    EXPECT_EQ(board->getState(), Ready) << "an exchange fires nothing";
}

TEST_F(InfoLayerInGameTest, UnderThePauseDialogThePropsAndThePauseButtonAreDead) {
    harness.key(engine::KeyCode::Back);
    ASSERT_EQ(pauseDialogs(game).size(), 1u);
    // The last point is out on the board, where a touch that got through could fire a shot; the
    // Ready check below would notice that.
    for (Vec2 point : {kPushUpButton, kAimButton, kPauseButton, Vec2{360, 700}}) {
        harness.tap(point);
    }
    harness.step();
    EXPECT_EQ(KxConfig::getConfig()->getCoins(), 200);
    EXPECT_EQ(pauseDialogs(game).size(), 1u);
    EXPECT_EQ(game->getBubbleMap()->getState(), Ready);
}

} // namespace
