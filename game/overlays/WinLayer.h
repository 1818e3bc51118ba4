// WinLayer: the modal dialog of a won level. It rates the level, records the result, runs the
// achievement rules, then counts the shot bonus into the score and lets the stars fly in.
#pragma once

#include <cstddef>

#include "app/GameType.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
} // namespace engine

class WinLayer : public engine::Layer {
public:
    // Children of the panel found again by the count-up.
    static constexpr int kScoreLabelTag = 0;
    static constexpr int kBonusLabelTag = 1;
    static constexpr int kLastLevel = 300;
    // Panel coordinates: below the row of buttons.
    static constexpr engine::Vec2 kShareButtonPosition{280.0f, 50.0f};
    // Between the title and the score.
    static constexpr engine::Vec2 kComparisonPosition{280.0f, 470.0f};
    // What the "#replay=" value may take so that the whole link, with a site's address, opens.
    static constexpr size_t kLongestSharedValue = 60 * 1024;

    // Null when no play scene is running.
    static WinLayer* create();

    // N x 200 / shots^2 in integers; a win before any counted shot counts as one shot.
    static int shotBonus(int totalBubbles, int shots);
    // 3, 2, 1 or 0 stars for a total of at least N x 250, 200, 150.
    static int starsFor(int total, int totalBubbles);

    ~WinLayer() override;
    void onExit() override;
    // One bonus point per frame moves into the shown score; then the stars fly in.
    void update(float dt) override;
    bool init() override;

    int getShownScore() const { return mShownScore; }
    int getBonus() const { return mBonus; }
    int getStars() const { return mStars; }
    int getBestScore() const { return mBestScore; }
    engine::Sprite* getPanel() const { return mPanel; }

private:
    WinLayer() = default;

    // Best score and stars and the unlocking of the next level; answers the world's total for the
    // leaderboard when the score is a new best, else -1.
    int recordResult(GameType world, int level, int total);
    void runAchievementRules(GameType world, int level, int maxCombo);
    void addPanel();
    void addLabels();
    void addStarBackgrounds();
    void addButtons();
    // "Share this win" in the player's own game, the comparison in a challenge, nothing in a replay.
    void addShareOrComparison(int total);
    static void shareLastWin();
    void swallowTouches();
    void showStars();
    void goHome();
    void replayLevel();
    void playNextLevel();

    engine::EventListenerTouchOneByOne* mTouchListener = nullptr;
    int mShownScore = 0;
    int mBonus = 0;
    // Points moved into the shown score each frame.
    int mCountStep = 1;
    int mStars = 0;
    int mBestScore = 0;
    engine::Sprite* mPanel = nullptr;
    int mFrameCounter = 0;
};
