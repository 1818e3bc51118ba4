// SceneLook: reading the running scene for the seam hunter.
#include "seams/SceneLook.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/Game.h"
#include "board/BubbleMap.h"
#include "loading/GameLoading.h"
#include "menus/AchieveLayer.h"
#include "menus/HelpLayer.h"
#include "menus/LevelLayer.h"
#include "menus/MainMenu.h"
#include "menus/SettingLayer.h"
#include "overlays/FailLayer.h"
#include "overlays/InfoLayer.h"
#include "overlays/PauseLayer.h"
#include "overlays/WinLayer.h"
#include "toolkit/KxButton.h"

namespace {

// Answers what is on screen by walking the engine's node tree: which game and board run, which end
// dialogs are up, which buttons can be seen and where, and what the screen is called. Types are
// recognised by dynamic_cast, and buttons get their names from the nearest known ancestor together
// with their tag or place. Nothing is kept between calls, so an answer holds for the scene as it
// is at that moment.
bool near(const engine::Vec2& a, float x, float y) {
    return std::fabs(a.x - x) < 2.0f && std::fabs(a.y - y) < 2.0f;
}

// The nearest owner the hunter knows by name, walking up from the button.
std::string ownerOf(engine::Node* node) {
    // Starts at the parent and stops at the first known type, so a button in a dialog belongs to
    // the dialog rather than to a layer further up.
    for (engine::Node* up = node->getParent(); up != nullptr; up = up->getParent()) {
        if (dynamic_cast<WinLayer*>(up))
            return "WinLayer";
        if (dynamic_cast<FailLayer*>(up))
            return "FailLayer";
        if (dynamic_cast<PauseLayer*>(up))
            return "PauseLayer";
        if (dynamic_cast<InfoLayer*>(up))
            return "InfoLayer";
        if (dynamic_cast<BubbleMap*>(up))
            return "BubbleMap";
        if (dynamic_cast<HelpLayer*>(up))
            return "HelpLayer";
        if (dynamic_cast<LevelLayer*>(up))
            return "LevelLayer";
        if (dynamic_cast<SettingLayer*>(up))
            return "SettingLayer";
        if (dynamic_cast<AchieveLayer*>(up))
            return "AchieveLayer";
        if (dynamic_cast<MainMenu*>(up))
            return "MainMenu";
    }
    return "Scene";
}

// Compares the position within the parent, not the world position. The order matters: the push-up
// prop is whatever the tests for the other three leave over.
std::string infoButtonName(KxButton* button) {
    const engine::Vec2 at = button->getPosition();
    if (near(at, 660.0f, 1125.0f))
        return "pause";
    if (button->getTag() == InfoLayer::kAimButtonTag)
        return "aim prop";
    // Just x is compared, so all buttons in this column share one name.
    if (std::fabs(at.x - 360.0f) < 2.0f)
        return "exchange";
    return "push-up prop";
}

// A node's own flag says nothing about its ancestors, and one hidden ancestor is enough to hide
// it.
bool shownAll(engine::Node* node) {
    for (engine::Node* up = node; up != nullptr; up = up->getParent()) {
        if (!up->isVisible())
            return false;
    }
    return true;
}

} // namespace

namespace SceneLook {

// The global pointer alone is not enough: the game must also be the scene the director is running,
// so during another scene this gives null.
Game* runningGame() {
    Game* game = Game::_globalGame;
    return game != nullptr && engine::Director::getInstance()->getRunningScene() == game ? game : nullptr;
}

BubbleMap* runningBoard() {
    Game* game = runningGame();
    return game != nullptr ? game->getBubbleMap() : nullptr;
}

bool hasWinDialog(Game* game) {
    for (engine::Node* child : game->getChildren()) {
        if (dynamic_cast<WinLayer*>(child))
            return true;
    }
    return false;
}

bool hasFailDialog(Game* game) {
    for (engine::Node* child : game->getChildren()) {
        if (dynamic_cast<FailLayer*>(child))
            return true;
    }
    return false;
}

// Looks at direct children, as the two tests above do, but counts them, so a caller can notice
// more than one dialog at a time.
int endDialogCount(Game* game) {
    int count = 0;
    for (engine::Node* child : game->getChildren()) {
        if (dynamic_cast<WinLayer*>(child) || dynamic_cast<FailLayer*>(child))
            ++count;
    }
    return count;
}

std::vector<ButtonSpot> buttons() {
    // The level's own buttons have names; the first of the exchange buttons stands for all three.
    std::map<std::string, engine::Vec2> named;
    // Other buttons by owner, told apart by their place, left to right.
    std::map<std::string, std::vector<engine::Vec2>> byOwner;
    std::vector<engine::Node*> open;
    if (engine::Node* scene = engine::Director::getInstance()->getRunningScene())
        open.push_back(scene);
    while (!open.empty()) {
        engine::Node* node = open.back();
        open.pop_back();
        auto* button = dynamic_cast<KxButton*>(node);
        // The parent is needed for the conversion below, so a button without one is passed over.
        if (button != nullptr && button->getParent() != nullptr && shownAll(button)) {
            // A node's position is given in its parent's space, hence the conversion through the
            // parent.
            const engine::Vec2 point = button->getParent()->convertToWorldSpace(button->getPosition());
            const std::string owner = ownerOf(button);
            // emplace leaves an existing entry alone, so when several buttons share a name the
            // first one reached is kept.
            if (owner == "InfoLayer")
                named.emplace(infoButtonName(button), point);
            else if (owner == "BubbleMap" && button->getTag() == BubbleMap::kReviveOfferTag)
                named.emplace("revive", point);
            else
                byOwner[owner].push_back(point);
        }
        // Children of hidden nodes are walked too; shownAll is what keeps their buttons out.
        for (engine::Node* child : node->getChildren())
            open.push_back(child);
    }
    std::vector<ButtonSpot> spots;
    for (const auto& [name, point] : named)
        spots.push_back({name, point});
    for (auto& [owner, points] : byOwner) {
        // The tree walk does not follow screen order, so sorting by x gives the numbers a meaning.
        // Buttons of one owner at x 620, 100 and 360 become numbers 2, 0 and 1, and those with
        // equal x stay in the order they were reached.
        std::stable_sort(points.begin(), points.end(),
                         [](const engine::Vec2& l, const engine::Vec2& r) { return l.x < r.x; });
        // Only shown buttons are numbered, so the same button can get another number when one to
        // its left appears or goes.
        for (size_t i = 0; i < points.size(); ++i)
            spots.push_back({owner + " button " + std::to_string(i), points[i]});
    }
    return spots;
}

// The state's value is the index into the table, so the names must stand in the order of the
// board's states.
std::string stateName(int state) {
    static const char* const kNames[] = {"Building", "Flying", "Ready",   "PushingUp",
                                         "Won",      "Lost",   "Pushing", "MagicRunning"};
    // A value outside the table comes back as digits: with eight names, 8 gives "8".
    return state >= 0 && state < static_cast<int>(std::size(kNames)) ? kNames[state] : std::to_string(state);
}

std::string screenName() {
    if (Game* game = runningGame()) {
        // The dialogs are children of the play scene.
        std::string shown = "Game";
        for (engine::Node* child : game->getChildren()) {
            // Pause returns at once and so outranks the end dialogs, wherever it stands among the
            // children.
            if (dynamic_cast<PauseLayer*>(child))
                return "PauseLayer";
            // A win replaces a fail found earlier, while a fail is taken just when nothing else
            // was found, so the child order does not change the answer.
            if (dynamic_cast<WinLayer*>(child))
                shown = "WinLayer";
            else if (dynamic_cast<FailLayer*>(child) && shown == "Game")
                shown = "FailLayer";
        }
        return shown;
    }
    // From here the first match decides, so a screen that can exist together with the main menu
    // must be tested before it.
    if (find<GameLoading>())
        return "GameLoading";
    if (find<HelpLayer>())
        return "HelpLayer";
    // The list can exist without being shown, so it and its parent must both be visible; otherwise
    // the main menu test gets its turn.
    if (auto* list = find<LevelLayer>();
        list != nullptr && list->isVisible() && list->getParent() && list->getParent()->isVisible())
        return "LevelLayer";
    if (find<MainMenu>())
        return "MainMenu";
    return "other";
}

} // namespace SceneLook
