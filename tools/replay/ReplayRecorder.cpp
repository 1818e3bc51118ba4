// ReplayRecorder: plays the program from its first frame the way a player would, through the menus
// and with the level bot's shots, and writes every touch as an --input script line.
#include "replay/ReplayRecorder.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/Game.h"
#include "board/BubbleMap.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/FindInRunningScene.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessHarness.h"
#include "levels/ShotPlanner.h"
#include "menus/HelpLayer.h"
#include "menus/MainMenu.h"
#include "overlays/FailLayer.h"
#include "overlays/WinLayer.h"
#include "toolkit/KxButton.h"

namespace {

// Design points of the menu controls a player touches.
const engine::Vec2 kClassicCard{612.0f, 535.0f};
const engine::Vec2 kKeyHuntCard{387.0f, 760.0f};
const engine::Vec2 kFirstLevelCell{359.0f, 1091.0f};
const engine::Vec2 kHelpPlayButton{570.0f, 50.0f};
const engine::Vec2 kExchangeButton{360.0f, 70.0f};
// Frames a screen takes to settle (its entrance animations) before it is touched.
constexpr int kSettleFrames = 90;
// A win dialog counts up its score and flies in its stars before its buttons are worth touching.
constexpr int kDialogSettleFrames = 240;
// Down and up are kept on separate frames, so the game runs in between as it does under a real
// finger.
constexpr int kFramesBetweenDownAndUp = 2;

// Looks at direct children only and returns the first win or fail dialog, or null while the level
// is still being played.
engine::Node* dialogOf(Game* game) {
    for (engine::Node* child : game->getChildren()) {
        if (dynamic_cast<WinLayer*>(child) || dynamic_cast<FailLayer*>(child))
            return child;
    }
    return nullptr;
}

// The dialog's buttons, left to right, in design points.
std::vector<engine::Vec2> buttonsOf(engine::Node* dialog) {
    // Walks the whole tree below the dialog with an explicit stack, since buttons may be nested at
    // any depth.
    std::vector<engine::Vec2> points;
    std::vector<engine::Node*> open{dialog};
    while (!open.empty()) {
        engine::Node* node = open.back();
        open.pop_back();
        // A node's position is relative to its parent, so the parent converts it to world space. A
        // node without a parent has nothing to convert it and is left out.
        if (dynamic_cast<KxButton*>(node) && node->getParent())
            points.push_back(node->getParent()->convertToWorldSpace(node->getPosition()));
        for (engine::Node* child : node->getChildren())
            open.push_back(child);
    }
    // The walk finds buttons in tree order. playLevels() relies on front() being the leftmost and
    // back() the rightmost.
    std::sort(points.begin(), points.end(),
              [](const engine::Vec2& l, const engine::Vec2& r) { return l.x < r.x; });
    return points;
}

// The global pointer alone is not enough: the game counts as running only when the director's
// current scene is that same object, not while another scene is still shown.
Game* runningGame() {
    Game* game = Game::_globalGame;
    return game && engine::Director::getInstance()->getRunningScene() == game ? game : nullptr;
}

} // namespace

ReplayRecorder::ReplayRecorder(engine::testing::HeadlessHarness& harness, const PlayerProfile& player,
                               std::FILE* script)
    : mHarness(harness), mPlayer(player), mScript(script) {}

// Every frame has to be stepped through here. mFrame stamps the script lines, so frames run on the
// harness directly would make all later touches replay too early.
void ReplayRecorder::step(int frames) {
    mHarness.step(frames);
    mFrame += frames;
}

// The point goes through its written form, so the replay reads back exactly the value used here.
void ReplayRecorder::press(const char* phase, const engine::Vec2& design) {
    // A coordinate of 123.456 is written as 123.46 and dispatched as 123.46, not as the original
    // value. Without this round trip the recorded game could drift from its replay.
    char x[32];
    char y[32];
    std::snprintf(x, sizeof x, "%.2f", design.x);
    std::snprintf(y, sizeof y, "%.2f", design.y);
    std::fprintf(mScript, "%ld %s %s %s\n", mFrame, phase, x, y);
    const engine::Vec2 point{std::strtof(x, nullptr), std::strtof(y, nullptr)};
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    const std::string which = phase;
    // Any phase other than "down" ends the touch. The id is always 0, as one finger plays the
    // whole recording.
    dispatcher->dispatchTouch(which == "down" ? engine::TouchPhase::Began : engine::TouchPhase::Ended, 0,
                              point);
}

void ReplayRecorder::tap(const engine::Vec2& design) {
    press("down", design);
    step(kFramesBetweenDownAndUp);
    press("up", design);
}

void ReplayRecorder::note(const std::string& text) {
    std::fprintf(mScript, "# %s\n", text.c_str());
}

// The condition is tested before each step, so one that already holds costs no frame and leaves
// the script's timing alone.
bool ReplayRecorder::stepUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < kMaxWaitFrames; ++frame) {
        if (done())
            return true;
        step(1);
    }
    return false;
}

bool ReplayRecorder::play(int shots) {
    if (!stepUntil([] { return engine::findInRunningScene<MainMenu>() != nullptr; }))
        return false;
    step(kSettleFrames);
    // mShots runs on across both worlds, so the second call gets the full total: with 220 shots,
    // world 1 goes on to at least 110 and world 2 until 220. A level is always finished, so each
    // world plays at least one, even if its target is already reached.
    const int firstWorldShots = shots / 2;
    if (!openLevelOne(1) || !playLevels(firstWorldShots))
        return false;
    if (!openLevelOne(2) || !playLevels(shots))
        return false;
    step(kSettleFrames);
    return true;
}

// Expects the settled main menu. There is no earlier game to tell apart, so null is passed at the
// end and any running game with a board will do.
bool ReplayRecorder::openLevelOne(int world) {
    note(world == 1 ? "the classic world, level 1 and its help pages" : "the key-hunt world, level 1");
    tap(world == 1 ? kClassicCard : kKeyHuntCard);
    step(kSettleFrames);
    tap(kFirstLevelCell);
    if (!stepUntil([] { return engine::findInRunningScene<HelpLayer>() != nullptr; }))
        return false;
    step(kSettleFrames);
    tap(kHelpPlayButton);
    return waitForNewGame(nullptr) != nullptr;
}

bool ReplayRecorder::playLevels(int shotsWanted) {
    Game* game = runningGame();
    // One planner per world: its choices are the tool's own random numbers, never the game's.
    ShotPlanner planner(mHarness, mPlayer, static_cast<uint64_t>(shotsWanted));
    while (game) {
        note("world " + std::to_string(game->getGameType()) + " level " + std::to_string(game->getLevel()));
        if (!playLevel(game, planner))
            return false;
        engine::Node* dialog = dialogOf(game);
        const bool won = dynamic_cast<WinLayer*>(dialog) != nullptr;
        mWins += won ? 1 : 0;
        step(kDialogSettleFrames);
        // Read only after the settling frames, because the buttons move with the dialog's entrance
        // and the taps need their final places.
        const std::vector<engine::Vec2> buttons = buttonsOf(dialog);
        if (buttons.empty())
            return false;
        // Checked only between levels, so the number of shots fired may end up above the number
        // asked for.
        if (mShots >= shotsWanted) {
            note("home");
            tap(buttons.front());
            if (!stepUntil([] { return engine::findInRunningScene<MainMenu>() != nullptr; }))
                return false;
            step(kSettleFrames);
            return true;
        }
        note(won ? "next level" : "replay");
        // Win: home, replay, next. Fail: home, replay.
        tap(buttons.back());
        // The old game may still be on screen for some frames after the tap. Passing it in keeps
        // it from being taken for the next level.
        game = waitForNewGame(game);
    }
    return false;
}

bool ReplayRecorder::playLevel(Game* game, ShotPlanner& planner) {
    BubbleMap* board = game->getBubbleMap();
    while (true) {
        if (!waitForTurn(board))
            return false;
        // waitForTurn() also returns for Won and Lost. Then no shot is due and only the dialog is
        // still to come.
        if (board->getState() != Ready)
            return waitForDialog(game) != nullptr;
        // The level can end or the board can become busy during these frames, so both the dialog
        // and the state are checked again before a shot is planned.
        step(kThinkFrames);
        if (dialogOf(game))
            return true;
        if (board->getState() != Ready)
            continue;
        if (!fire(board, planner))
            return false;
    }
}

// Takes only the choice from the planner. ShotPlanner::fire() would touch through the harness,
// past press() and step(), and those touches would be missing from the script.
bool ReplayRecorder::fire(BubbleMap* board, ShotPlanner& planner) {
    const ShotChoice choice = planner.choose(board);
    if (choice.exchange) {
        tap(kExchangeButton);
        if (!waitForTurn(board))
            return false;
        // The level ended after the swap, so no shot is fired or counted. True sends playLevel()
        // round its loop again, where it sees the final state and waits for the dialog.
        if (board->getState() != Ready)
            return true;
    }
    const engine::Vec2 aim = ShotPlanner::aimPointFor(choice.degrees);
    press("down", aim);
    step(kFramesBetweenDownAndUp);
    press("up", aim);
    ++mShots;
    // Lets one frame pass after the release before playLevel() reads the board's state again.
    step(1);
    return true;
}

bool ReplayRecorder::waitForTurn(BubbleMap* board) {
    return stepUntil([board] {
        const BoardState state = board->getState();
        return state == Ready || state == Won || state == Lost;
    });
}

engine::Node* ReplayRecorder::waitForDialog(Game* game) {
    stepUntil([game] { return dialogOf(game) != nullptr; });
    // Asks again instead of using the wait's result, so a dialog that appears on the very last
    // frame is still found; null means that none came.
    return dialogOf(game);
}

Game* ReplayRecorder::waitForNewGame(Game* previous) {
    const auto fresh = [previous] {
        Game* game = runningGame();
        // The board must exist too, because playLevel() uses it straight away.
        return game && game != previous && game->getBubbleMap() ? game : nullptr;
    };
    stepUntil([&fresh] { return fresh() != nullptr; });
    return fresh();
}
