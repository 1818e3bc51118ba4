// SeamInvariants: the checks after every frame.
#include "seams/SeamInvariants.h"

#include "app/Game.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleMap.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/platform/AudioService.h"
#include "seams/RunningThings.h"
#include "seams/SceneLook.h"
#include "storage/KxConfig.h"

namespace {

// The prices of what a player can buy in a level.
constexpr int kAimPropPrice = 50;
constexpr int kPushUpPrice = 30;
// A scene's loops are stopped as it goes; the switch itself may take a frame.
constexpr long kSceneSwitchFrames = 2;

bool contains(const std::vector<std::string>& log, const std::string& text) {
    for (const std::string& line : log) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// The tag and the type must both match, so another node with the same tag is not counted. The
// board must have its bubble layer.
int countFlying(BubbleMap* board) {
    int flying = 0;
    for (engine::Node* child : board->getBubbleLayer()->getChildren()) {
        if (child->getTag() == BubbleMap::kFlyingBubbleTag && dynamic_cast<Bubble*>(child) != nullptr)
            ++flying;
    }
    return flying;
}

// A missing node counts as not shown, so callers can pass the result of getChildByTag() directly.
bool shows(engine::Node* node) {
    return node != nullptr && node->isVisible();
}

} // namespace

// Copies the few board values that coins() compares from one frame to the next. Without a board it
// gives a default look.
SeamInvariants::BoardLook SeamInvariants::lookAt(BubbleMap* board) {
    BoardLook look;
    if (board == nullptr)
        return look;
    look.board = board;
    look.state = board->getState();
    look.aimAssist = board->isAimAssistOn();
    look.revived = board->isRevived();
    look.revivePending = board->isRevivePending();
    return look;
}

std::optional<std::string> SeamInvariants::seating(BubbleMap* board) const {
    // Bubbles may be off their cells while the board is built or moves, so seating is judged only
    // at rest.
    if (board->getBubbleLayer() == nullptr || board->getState() == Building || !board->isBoardAtRest())
        return std::nullopt;
    const std::vector<std::string> faults = board->findSeatingFaults(0.5f);
    if (faults.empty())
        return std::nullopt;
    // One fault is enough to tell the break; three faults read as the first one "(and 2 more)".
    std::string text = faults.front();
    if (faults.size() > 1)
        text += " (and " + std::to_string(faults.size() - 1) + " more)";
    return text;
}

std::optional<Fault> SeamInvariants::endOfLevel(long frame, Game* game, BubbleMap* board,
                                                const std::vector<std::string>& log) {
    // The flags belong to one play scene, so a new one, or none, starts them afresh.
    if (game != mGame) {
        mGame = game;
        mFailShown = false;
        mWinShown = false;
    }
    if (game == nullptr)
        return std::nullopt;
    const bool win = SceneLook::hasWinDialog(game);
    const bool fail = SceneLook::hasFailDialog(game);
    // This comes before the next check, so a win and a fail dialog up together are reported as two
    // dialogs at once, and the next check catches one that follows the other.
    if (SceneLook::endDialogCount(game) > 1)
        return Fault{"one end dialog", "two end-of-level dialogs show at once", frame};
    if ((win && mFailShown) || (fail && mWinShown))
        return Fault{"a level ends one way", "the level showed both a win and a fail dialog", frame};
    // mFailShown still speaks of earlier frames here, so this catches a win logged after the fail
    // dialog was first seen.
    if (mFailShown && (contains(log, "game win") || contains(log, "插入新的关卡")))
        return Fault{"written as won only when won", "the level is taken as won after its fail dialog",
                     frame};
    if (win && board != nullptr && board->getState() != Won)
        return Fault{"written as won only when won", "the win dialog shows while the board is not won",
                     frame};
    if (contains(log, "插入新的关卡") && !win)
        return Fault{"written as won only when won", "the next level is unlocked with no win dialog", frame};
    // Noted only after the checks, which need to know what was shown before this frame.
    mFailShown = mFailShown || fail;
    mWinShown = mWinShown || win;
    return std::nullopt;
}

std::optional<std::string> SeamInvariants::flights(BubbleMap* board) const {
    if (board->getBubbleLayer() == nullptr)
        return std::nullopt;
    const int flying = countFlying(board);
    if (flying > 1)
        return std::to_string(flying) + " bubbles fly at once";
    // The launcher must be complete only when the board is Ready; in other states its bubbles may
    // be missing or hidden.
    if (board->getState() != Ready)
        return std::nullopt;
    if (flying > 0)
        return std::string("a bubble flies while the board is Ready");
    if (!shows(board->getChildByTag(BubbleMap::kCurrentBubbleTag)))
        return std::string("Ready without a current launcher bubble shown");
    if (!shows(board->getChildByTag(BubbleMap::kNextBubbleTag)))
        return std::string("Ready without a next launcher bubble shown");
    return std::nullopt;
}

std::optional<Fault> SeamInvariants::waiting(long frame, const RunningThings& running) {
    engine::Director* director = engine::Director::getInstance();
    // A pause leaves all the counters as they are: it neither adds to a wait nor starts it again.
    if (director->isPaused())
        return std::nullopt;
    const bool inputOff = !director->getEventDispatcher()->isEnabled();
    mInputOffFrames = inputOff ? mInputOffFrames + 1 : 0;
    if (mInputOffFrames > kLongestWaitFrames && !running.any())
        return Fault{"input on while waiting", "input has been off for 20 s with nothing running", frame};
    for (auto it = mUnpausedRun.begin(); it != mUnpausedRun.end();) {
        // A thing that has stopped loses its count, so only frames in an unbroken run add up; if
        // it starts again, it begins at 1.
        it = running.now().count(it->first) ? std::next(it) : mUnpausedRun.erase(it);
    }
    for (const std::string& thing : running.now()) {
        // The menus' own idle motion is no transition that ends (input-off catches a stuck one), and
        // a player may keep a board at the danger line as long as they like.
        if (thing == "page transition" || thing == "danger warning")
            continue;
        if (++mUnpausedRun[thing] > kLongestRunFrames)
            return Fault{"nothing runs for ever", "\"" + thing + "\" has run for 30 s", frame};
    }
    return std::nullopt;
}

std::optional<Fault> SeamInvariants::coins(long frame, BubbleMap* board) {
    const int coins = KxConfig::getConfig()->getCoins();
    const BoardLook now = lookAt(board);
    // A look at another board says nothing about this one, so a new board is compared with a
    // default look.
    const BoardLook before = mBefore.board == now.board ? mBefore : BoardLook{};
    const int was = mCoins;
    // Both memories are updated before any return, so the next frame is compared with this one
    // even after a fault.
    mCoins = coins;
    mBefore = now;
    if (coins < 0)
        return Fault{"coins never below 0", std::to_string(coins) + " coins", frame};
    if (was < 0 || coins >= was)
        return std::nullopt;
    const int drop = was - coins;
    const bool ended = before.state == Won || before.state == Lost;
    // Aim assist that comes on once the level has ended is not taken as bought, so it cannot
    // explain a drop.
    const bool aimBought = !before.aimAssist && now.aimAssist && !ended;
    const bool pushUpBought = before.state == Ready && now.state == PushingUp;
    // A revive is paid when it runs: at once on a lost board, or when the losing shot's turn ends.
    const bool reviveRanAtOnce = !before.revived && now.revived && !now.revivePending;
    // A pending revive that goes away because the board was won has not run and explains no coins.
    const bool reviveRanLater = before.revivePending && !now.revivePending && now.state != Won;
    const bool reviveBought = reviveRanAtOnce || reviveRanLater;
    // The prices of all purchases seen in this frame add up: aim prop and push-up together allow a
    // drop of 80. Going from 100 coins to 55 with only the aim prop bought passes, as 45 is within
    // 50; going to 30 is a fault.
    const int paid = (aimBought ? kAimPropPrice : 0) + (pushUpBought ? kPushUpPrice : 0) +
                     (reviveBought ? BubbleMap::kReviveCost : 0);
    // A coin may arrive in the frame of a purchase: the drop is then smaller than the price.
    if (board == nullptr || paid == 0 || drop > paid) {
        return Fault{"coins drop only by a purchase",
                     std::to_string(drop) + " coins went (board " + SceneLook::stateName(before.state) +
                         ") for " + std::to_string(paid) + " worth of purchases",
                     frame};
    }
    return std::nullopt;
}

void SeamInvariants::noteScene() {
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // The number goes up with each change of scene, so sounds() can tell which scene a loop began
    // in.
    if (scene != mScene) {
        mScene = scene;
        ++mSceneNumber;
        mSceneSince = 0;
    }
    ++mSceneSince;
}

std::optional<Fault> SeamInvariants::sounds(long frame) {
    engine::AudioService& audio = engine::AudioService::instance();
    for (const engine::AudioService::Record& record : audio.history()) {
        if (record.request == engine::AudioService::Request::PlayEffect && record.loop && record.id != 0)
            mLoops[record.id] = mSceneNumber;
    }
    // Each record must be read only once. If an old loop's record were read again after a switch,
    // the loop would get the new scene's number and never be seen as left over.
    audio.clearHistory();
    for (auto it = mLoops.begin(); it != mLoops.end();) {
        if (!audio.isEffectPlaying(it->first)) {
            it = mLoops.erase(it);
            continue;
        }
        // mSceneSince is 1 in a scene's first frame, so a loop from before may play through frames
        // 1 and 2 and is a fault from frame 3.
        if (it->second != mSceneNumber && mSceneSince > kSceneSwitchFrames) {
            return Fault{"no loop outlives its scene",
                         "looping effect " + std::to_string(it->first) + " plays on in the next scene",
                         frame};
        }
        ++it;
    }
    return std::nullopt;
}

// Returns the first fault found, and the checks after it do not run for that frame. The board
// checks need a board with its bubble layer; the others also run outside a level.
std::optional<Fault> SeamInvariants::check(long frame, const RunningThings& running,
                                           const std::vector<std::string>& log) {
    // This must come first, because sounds() files new loops under the current scene number.
    noteScene();
    Game* game = SceneLook::runningGame();
    BubbleMap* board = game != nullptr ? game->getBubbleMap() : nullptr;
    if (board != nullptr && board->getBubbleLayer() != nullptr) {
        if (auto fault = seating(board))
            return Fault{"bubbles on their cells", *fault, frame};
        if (auto fault = flights(board))
            return Fault{"one flight, none while Ready", *fault, frame};
    }
    if (auto fault = endOfLevel(frame, game, board, log))
        return fault;
    if (auto fault = waiting(frame, running))
        return fault;
    if (auto fault = coins(frame, board))
        return fault;
    return sounds(frame);
}
