// RunningThings: reading what runs from the board, the dialogs and the menus.
#include "seams/RunningThings.h"

#include <vector>

#include "app/Game.h"
#include "board/Bubble.h"
#include "board/BubbleLayer.h"
#include "board/BubbleMap.h"
#include "board/DeadLine.h"
#include "loading/GameLoading.h"
#include "menus/LevelLayer.h"
#include "menus/MainMenu.h"
#include "overlays/InfoLayer.h"
#include "seams/SceneLook.h"

namespace {

// Names what is under way in the running scene and follows each name from frame to frame. A
// frame's names are gathered from the board and its dialogs, or from the menus when no board runs,
// and then compared with the last frame's set. Names that appear get a start frame, and names that
// vanish may set a new longest run. Observe once per frame in rising order, because starts and
// lengths come from the frame numbers passed in.
std::string kindName(BubbleType kind) {
    switch (kind) {
    case Bomb:
        return "bomb";
    case Rocket:
        return "rocket";
    case Arrow:
        return "arrow";
    case Magic:
        return "magic";
    case Colorful:
        return "colorful";
    default:
        return isFillType(kind) ? "fill" : "plain";
    }
}

bool anyNudge(BubbleMap* board) {
    for (const BubbleIndex::Entry& entry : board->getBubbleIndex()) {
        if (entry.bubble->getActionByTag(Bubble::kNudgeActionTag) != nullptr)
            return true;
    }
    return false;
}

// Searches with its own stack, the root included, and stops at the first node with a running
// action. Visibility is not looked at, so a hidden child can count.
bool subtreeAnimates(engine::Node* root) {
    std::vector<engine::Node*> open{root};
    while (!open.empty()) {
        engine::Node* node = open.back();
        open.pop_back();
        if (node->getNumberOfRunningActions() > 0)
            return true;
        for (engine::Node* child : node->getChildren())
            open.push_back(child);
    }
    return false;
}

} // namespace

// Several names can hold at once, so the tests are independent of each other rather than one
// chain.
void RunningThings::readBoard(BubbleMap* board, BubbleType shotKind, std::set<std::string>& out) {
    BubbleLayer* layer = board->getBubbleLayer();
    const BoardState state = board->getState();
    const bool flying = layer != nullptr && layer->getChildByTag(BubbleMap::kFlyingBubbleTag) != nullptr;
    if (flying)
        out.insert("flight");
    // The board still says Flying but the flying bubble has left the layer: the shot has arrived
    // and its rule is being played out. A bomb gives "landing bomb".
    if (state == Flying && !flying)
        out.insert("landing " + kindName(shotKind));
    if (state == Building)
        out.insert("opening");
    if (anyNudge(board))
        out.insert("ripple");
    if (board->getFillPending() > 0)
        out.insert("fill");
    if (layer != nullptr && layer->getTrapMoveCount() > 0)
        out.insert("trap sink");
    if (state == Pushing)
        out.insert("push");
    // The layer's glide moves only a world-2 board (its frame update steps it).
    const bool gliding = board->getGameType() == World2 && layer != nullptr && layer->isBackActionOn() &&
                         state != Won && state != Lost;
    if (state == PushingUp || gliding)
        out.insert("lift");
    if (state == MagicRunning || board->getStrikesPending() > 0)
        out.insert("magic strikes");
    if (board->getDetachedBubbleCount() > 0) {
        // A plain or unnamed kind adds no suffix; a rocket gives "bursts and falls after a
        // rocket".
        const std::string kind = kindName(shotKind);
        out.insert(kind == "plain" ? "bursts and falls" : "bursts and falls after a " + kind);
    }
    // The line may still be at risk once the game is decided, so Won and Lost are ruled out.
    if (board->getDeadLine() != nullptr && board->getDeadLine()->isRisk() && state != Won && state != Lost)
        out.insert("danger warning");
    if (board->isArrowTimerShown())
        out.insert("arrow mode");
    if (board->getChildByTag(BubbleMap::kReviveOfferTag) != nullptr)
        out.insert("revive offer");
    Game* game = SceneLook::runningGame();
    const bool dialog = game != nullptr && SceneLook::endDialogCount(game) > 0;
    // The wait between the win and its dialog; it ends in the frame the dialog is among the game's
    // children.
    if (state == Won && !dialog)
        out.insert("win countdown");
    // An open revive offer also holds the board in Lost, but it has its own name above and is not
    // part of the countdown.
    if (state == Lost && !dialog && board->getChildByTag(BubbleMap::kReviveOfferTag) == nullptr)
        out.insert("fail countdown");
}

void RunningThings::readMenus(std::set<std::string>& out) {
    if (auto* menu = SceneLook::find<MainMenu>(); menu != nullptr && subtreeAnimates(menu))
        out.insert("page transition");
    if (auto* list = SceneLook::find<LevelLayer>(); list != nullptr && list->isLaunching())
        out.insert("launch pulse");
    if (SceneLook::find<GameLoading>() != nullptr)
        out.insert("loading");
}

void RunningThings::observe(long frame, BubbleType shotKind) {
    std::set<std::string> now;
    // The menus are read just when there is no running board, so names from the two sides never
    // mix in one frame.
    if (BubbleMap* board = SceneLook::runningBoard()) {
        readBoard(board, shotKind, now);
        if (Game* game = SceneLook::runningGame(); game != nullptr && SceneLook::endDialogCount(game) > 0) {
            for (engine::Node* child : game->getChildren()) {
                // The board and the info layer can animate during play, so they are left out; any
                // other visible child that animates while an end dialog is present counts as the
                // entrance.
                if (child->isVisible() && subtreeAnimates(child) && child != board &&
                    child != static_cast<engine::Node*>(game->getInfoLayer())) {
                    now.insert("dialog entrance");
                    break;
                }
            }
        }
    } else {
        readMenus(now);
    }
    mStarted.clear();
    for (const std::string& thing : now) {
        // Something that stops and later runs again counts as started anew and gets a new start
        // frame.
        if (!mNow.count(thing)) {
            mStarted.insert(thing);
            mStart[thing] = frame;
        }
    }
    for (const std::string& thing : mNow) {
        if (!now.count(thing)) {
            // A thing seen from frame 100 to 104 and gone at 105 has run 5 frames. The length is
            // taken when it ends, so what is still running is not in the longest times yet.
            long& longest = mLongest[thing];
            longest = std::max(longest, frame - mStart[thing]);
        }
    }
    // Replaced last, since both loops above need the previous frame's set.
    mNow = std::move(now);
}

// The start stays stored after the thing has ended. A result of 0 can mean that it was never seen.
long RunningThings::startOf(const std::string& thing) const {
    const auto found = mStart.find(thing);
    return found != mStart.end() ? found->second : 0;
}
