// The board layer of a play scene: the bubbles, the launcher, the trajectory preview, the danger
// line and the rules of a turn. One declaration; the operations live in one source file per
// subject (BubbleMapSetup.cpp, BubbleMapLookup.cpp, ...).
#pragma once

#include <array>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/GameType.h"
#include "board/BoardState.h"
#include "board/EProcessType.h"
#include "board/BubbleIndex.h"
#include "board/BubbleType.h"
#include "board/Pos.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

namespace engine {
class CallFuncN;
class EventListenerTouchOneByOne;
class Node;
class SpriteFrame;
}
class Bubble;
class BubbleLayer;
class BubbleManager;
class CollisionManager;
class DeadLine;
class Combo;
class KxAnimationSprite;
class KxButton;
class KxTimer;
class Route;
struct LevelLayout;

// Launcher and board constants.
inline const engine::Vec2 kLauncherOffset{0.0f, 130.0f};
inline const engine::Vec2 kLauncherPos{360.0f, 200.0f};
inline const std::array<engine::Vec2, 4> kRocketQuad = {
    engine::Vec2{-75.0f, 0.0f}, engine::Vec2{75.0f, 0.0f}, engine::Vec2{75.0f, 1147.9111f},
    engine::Vec2{-75.0f, 1147.9111f}};
// Touches aim only strictly between these heights.
constexpr float kAimBandLow = 305.0f;
constexpr float kAimBandHigh = 1054.0f;
constexpr float kShotSpeed = 1500.0f;
// World 2's opening scroll brings the lowest row's centre to this screen y.
constexpr float kBoardStartLine = 755.0f;

class BubbleMap : public engine::Layer {
public:
    // Tags of the board's bubbles outside the grid, and of the arrow-mode bar.
    static constexpr int kCurrentBubbleTag = 0;
    static constexpr int kNextBubbleTag = 1;
    static constexpr int kFlyingBubbleTag = 2;
    static constexpr int kLandedBubbleTag = 3;
    static constexpr int kArrowBarTag = 4;
    // Tags of the revive offer and its countdown bar.
    static constexpr int kReviveOfferTag = 5;
    static constexpr int kReviveBarTag = 6;
    static constexpr int kReviveCost = 100;
    static constexpr float kReviveTime = 5.0f;
    // Tag of the magic's marker in the bubble layer.
    static constexpr int kMagicMarkerTag = 7;

    static BubbleMap* createBubbleMap(GameType type, int level);

    ~BubbleMap() override;
    bool init() override;
    // Gives every bubble back to the pool and drops the grid, the layer and the manager.
    void onExit() override;

    // Set-up steps, each run once by init().
    bool loadLevel();
    void initBattery();
    void initRoute();
    void playStartAnimation();
    void initNormalSprite();

    // Look-ups of the board model.
    Bubble* findBubble(int row, int col) const;
    Bubble* findBubble(const Pos& pos) const { return findBubble(pos.row, pos.col); }
    bool isValidPos(const Pos& pos) const;
    static bool posInVector(const std::vector<Pos>& cells, const Pos& pos);
    // The six neighbours in the order left, upper left, upper right, right, lower left, lower right;
    // cells outside the grid included.
    static void getAroundPos(Pos* out, int row, int col);
    void getAroundBubbles(Bubble** out, int row, int col) const;
    void getAroundBubbles(Bubble** out, const Pos& pos) const { getAroundBubbles(out, pos.row, pos.col); }
    void computeMaxRowIndex();
    void computeMinRowIndex();

    // Aiming.
    void updateRoute(float dt);
    // The cell for a point in bubble-layer coordinates.
    Pos computeFitPos(float x, float y) const;
    // The ceiling, or a neighbour of `cell` within contact distance of (x, y) in layer coordinates.
    bool collisionWithAround(const Pos& cell, float x, float y) const;
    // The aim-assist prop of the information bar.
    void aimAtBtnClicked();
    void playAimAtAnimation();
    // Arrow mode: for five seconds every shot is an arrow.
    void showArrowProgress();
    bool isAiming() const { return mAiming; }
    bool isAimAssistOn() const { return mAimAssistOn; }
    const engine::Vec2& getAimPoint() const { return mAimPoint; }
    bool isArrowTimerShown() const { return mArrowTimerShown; }

    // Flight and landing.
    void checkEntermaintCollision(Bubble* flying);
    // True when the flying bubble touches the ceiling or a neighbour of `cell`; may change `type`.
    bool motionCollisionWithAround(Pos& cell, Bubble* flying, EProcessType* type);
    // Snaps the flying bubble into `cell` and runs the rule of its kind.
    void preProcss(Bubble* flying, Pos& cell);
    // Stops a flight that lands nowhere, gives the bubble back and ends the turn.
    void discardFlyingBubble(Bubble* flying);

    // The frame update: world-2 sinking, the danger line, the preview, the ripple, a cleared board.
    void update(float dt) override;

    // Turn cycle.
    void shooting2ReadyShoot();
    // Slides the board down one row.
    void push();
    // Nudges `bubble` by (dx, dy) and back.
    void pushAnimation(Bubble* bubble, float dx, float dy, float duration);
    void pushUpBtnClicked();
    // The idle ripple: the neighbours of a random bubble are nudged away from it and back.
    void playWaveAnimation();
    void exchangeBubble();
    bool canExchange() const { return mCanExchange; }
    int getMaxCombo() const;
    Combo* getCombo() const { return mCombo; }

    // Matching.
    void getSamePos(std::vector<Pos>& list, int row, int col);
    void getSameAndColorfulPos(std::vector<Pos>& list, const Pos& pos);
    // Collects into `hang` what no longer hangs from the top once `burst` is gone; frees both in the grid.
    void getHangPos(std::vector<Pos>& hang, std::vector<Pos>& burst);
    // Bursts `burst` one bubble after another (all together `atOnce`) and drops `hang`.
    void eliminatSameAndHangBubbles(const std::vector<Pos>& burst, const std::vector<Pos>& hang, bool atOnce);
    void processNormal(Bubble* landed, Bubble** around, EProcessType* type);
    // Appends the active bubbles, other than `source`, that match it by the linked-same rule.
    void collectVisibleBubblesByType(std::vector<Pos>& list, Bubble* source);
    // Repaints the neighbours of a fill bubble in its colour and fills its empty neighbour cells.
    void fillBubbles(Bubble* fill);
    // The bubbles within two steps of a cell: the six neighbours, then the twelve of the second ring.
    void getBombAroundBubbles(Bubble** out, int row, int col) const;
    engine::SpriteFrame* getAnimationFrame(BubbleType type) const;
    void playNormalBubbleExplodAnimation(Bubble* bubble);
    void playArrowBubbleExplodAnimation(Bubble* bubble);
    void playAirBubbleExplodeAnimation(Bubble* bubble);
    void playCoinBubbleExplodeAnimation(Bubble* bubble);
    void playLiquidBubbleExplodAnimation(Bubble* bubble);
    // A coin flies to the coin counter and pays one coin on arrival.
    void playCoinMoveAnimation(Bubble* bubble);
    void setTouchedBubble(Bubble* bubble) { mTouchedBubble = bubble; }
    Bubble* getTouchedBubble() const { return mTouchedBubble; }
    std::vector<Bubble*>& getMovingBubbles() { return mMovingBubbles; }
    // Bubbles off the index that the board still shows: delayed bursts and falling bubbles.
    size_t getDetachedBubbleCount() const { return mDetachedBubbles.size(); }

    // Checks of a board at rest (tests and the seam hunter run them after every settled turn).
    // True when nothing moves the board: no push, lift, sink or glide of the bubble layer, no trap
    // move, repaint or magic strike pending, no indexed bubble running an action but its spin.
    bool isBoardAtRest() const;
    // What breaks the seating of the board, one line per fault; empty when all holds: every indexed
    // bubble lies within `tolerance` points of its cell's position, knows its cell, is a child of the
    // bubble layer and is indexed once; no cell holds two; the occupancy grid marks exactly the
    // indexed cells; every other bubble of the layer is flying, bursting or falling.
    std::vector<std::string> findSeatingFaults(float tolerance = 0.5f) const;

    // End of a level.
    // A shot reached `key`: every other bubble bursts and the key flies to the centre, then the win
    // dialog opens.
    void entermainGameWin(Bubble* key);
    // The board sank below the danger line: the revive offer the first time, else the fail dialog.
    void gameFail();
    // Takes the board back from the danger line after a bought revive.
    void revive();
    // Adds rows at the bottom of the grid so that four empty rows remain below the lowest bubble.
    void extendMap();
    bool isRevived() const { return mRevived; }
    // Bought while the losing shot still resolves: runs, and is paid, when that turn ends.
    bool isRevivePending() const { return mRevivePending; }
    // Rules of the special, touched, moving and key bubbles and of the end of a level.
    void processArrow(Bubble* arrow, Bubble* hit);
    void processBomb(Bubble* bomb);
    void processColorful(Bubble* landed, Bubble** around, EProcessType* type);
    void processMagic(Bubble* landed, Bubble** around);
    void processRoctket(Bubble* rocket);
    void processAir(Bubble* air);
    void processCoin(Bubble* coin);
    void processLiquid(Bubble* liquid, Bubble* flying);
    void processNormalWithTrap(Bubble* trap, Bubble* flying);
    void processColorOrMaigcWithTrap(Bubble* trap);
    void showAroundBallAnimation(Bubble* bubble, float angle, const Pos& cell);
    void processOtherWithMove(Bubble* moving, Bubble* flying);
    void processArrowWithMove(Bubble* moving, Bubble* arrow);

    // The magic's strikes, the trap's rings and moves, and what effects have running.
    void checkAroundOfMagic(Bubble* landed, Bubble** around);
    // Strikes every cell of `burst` after the first two (the magic bubble and the source).
    void playMagicAnimation(Bubble* source, const std::vector<Pos>& burst, const std::vector<Pos>& hang);
    void hideBubble(engine::Node* strike, Bubble* target);
    void magicCallback(const std::vector<Pos>& burst, const std::vector<Pos>& hang);
    int getStrikesPending() const { return _strikesPending; }
    int getFillPending() const { return _fillPending; }
    // Writes the 6 * ring cells at exactly `ring` steps from the cell; cells outside the grid included.
    static void getBubblesPos(Pos* out, int row, int col, int ring);
    void trapAnimationCallback(engine::Node* node, BubbleLayer* layer, float drop);
    // World 2's moving pairs.
    void startMovingPairTimer();
    // At the end of a turn: a new pair once the period has passed and no pair is on the board.
    void checkMovingPairTimer();
    KxTimer* getMovingPairTimer() const { return mMoveTimer; }
    bool getPairEmptyPos(Pos* out);
    void createPairMoveBubbles();

    // The index: a new entry comes first; removal keeps the order of the others.
    bool addBubbleToIndex(const Pos& pos, Bubble* bubble);
    // Erases the entry of the bubble's cell; the grid is not touched.
    bool removeFromBubbles(Bubble* bubble);

    virtual int getMinRowIndex() const { return mMinRowIndex; }
    virtual void setMinRowIndex(int index) { mMinRowIndex = index; }
    virtual int getMaxRowIndex() const { return mMaxRowIndex; }
    virtual void setMaxRowIndex(int index) { mMaxRowIndex = index; }

    BoardState getState() const { return mState; }
    // The one write of the turn state. Won and Lost are final: a later write is refused, whoever
    // makes it (an animation's end, a delayed call, a countdown, a turn still resolving). A loss is
    // left only by a bought revive, or by a key reached while the revive offer still shows.
    void setState(BoardState state);
    static bool isFinalState(BoardState state) { return state == Won || state == Lost; }
    GameType getGameType() const { return mGameType; }
    int getLevel() const { return mLevel; }
    BubbleLayer* getBubbleLayer() const { return mBubbleLayer; }
    BubbleManager* getBubbleManager() const { return mBubbleManager; }
    CollisionManager* getCollisionManager() const { return mCollisionManager; }
    const BubbleIndex& getBubbleIndex() const { return mBubbles; }
    int getTotalRows() const { return mTotalRows; }
    Route* getRoute() const { return mRoute; }
    KxAnimationSprite* getLauncher() const { return mBattery; }
    DeadLine* getDeadLine() const { return mDeadLine; }
    const engine::Vec2& getLauncherPosition() const { return mLauncherPosition; }
    const std::array<engine::Vec2, 4>& getRocketQuad() const { return mRocketQuad; }
    int getInitialBubbleCount() const { return mInitialBubbleCount; }
    // The colours of the plain and fill bubbles on the board; the next shooter choice reads and empties it.
    std::set<int>& getColorSet() { return mColorSet; }
    // False when the level file gave no board; the scene then goes back to the main menu.
    bool isPlayable() const { return mPlayable; }

protected:
    BubbleMap(GameType type, int level);

private:
    void placeLevelBubbles(const LevelLayout& layout);
    Bubble* addLauncherBubble(const engine::Vec2& position, int tag);
    void showCaption(const std::string& frameName, void (BubbleMap::*whenArrived)());
    void onReadyArrived();
    void onGoArrived();
    void scrollToStartLine();
    void startFirstTurn();
    void openTouchEvent();
    bool onAimBegan(const engine::Vec2& location);
    void onAimMoved(const engine::Vec2& location);
    void onAimEnded(const engine::Vec2& location);
    void stopAiming();
    void traceRoute(engine::Vec2 step);
    bool routeStopsAt(const engine::Vec2& point, const engine::Vec2& step, float layerY);
    void fire();
    Bubble* launchCopyOf(Bubble* current, const engine::Vec2& velocity);
    void reloadLauncher();
    void playLauncherRecoil();
    void returnToMainMenu();
    void freeLauncherBubbles();
    void freeIndexedBubbles();
    void freeDetachedBubbles();
    void onArrowTimeOver();
    void giveLauncherStrip(Bubble* bubble);
    void refillColorSet();
    void liftBoard(float distance);
    void playPushUpSprites();
    bool isActive(const Pos& pos) const;
    bool isOccupied(const Pos& pos) const;
    void freeCells(const std::vector<Pos>& cells);
    void occupyCells(const std::vector<Pos>& cells);
    // A group of three or more bursts with what then hangs; a smaller one takes its cells back.
    bool burstGroupOrKeep(std::vector<Pos>& burst);
    // The landed bubble sticks; a fill bubble beside it (may be null) repaints its neighbours.
    void stickBesideFill(Bubble* fill, EProcessType* type);
    void walkColorful(Bubble* landed, Bubble** around, std::vector<Bubble*>& colorful, Bubble* magic, Bubble* fill,
                      EProcessType* type);
    void strikeFromMagic(Bubble* magic, Bubble* source, bool atOnce);
    bool takeMovingPartners(const std::vector<Pos>& component, std::vector<Pos>& burst);
    void showPoints(const Bubble* bubble, int order, int burstOrder, float layerY);
    void burstBubble(Bubble* bubble, int burstOrder, bool atOnce, float layerY);
    void dropBubble(Bubble* bubble, float layerY);
    void freeDetachedBubble(Bubble* bubble);
    void playExplosion(Bubble* bubble, const std::string& frameName);
    void repaintForFill(Bubble* bubble, int color);
    void onFillGrown(Pos fillCell);
    void lookUpBurstFrames();
    void flyKeyToCentre(Bubble* key, float duration);
    void showReviveOffer();
    bool isReviveOfferShown() const;
    // The ways out of a loss: a bought revive and a key reached during the offer.
    void leaveLoss(BoardState state);
    void acceptRevive(KxButton* offer);
    void reviveWorldOne();
    // Ready, or Flying while the shot that was in the air at the loss has not resolved yet.
    BoardState stateAfterRevive() const;
    // The coins a prop may take: all but those held for a revive that runs when its turn ends.
    int spendableCoins() const;
    // The win dialog on a won board, the fail dialog on a lost one.
    void openEndDialog(BoardState ending);
    Pos freeCellNear(const Pos& cell) const;
    bool stopsAhead(Bubble* flying, EProcessType* type);
    void playBombBurst(Bubble* bomb);
    void sinkWorldTwoBoard();
    float lowestRowScreenY() const;
    void onBoardCleared();
    void burstThroughColorful(Bubble* colorful, Bubble** around, const std::vector<Bubble*>& others);
    void joinNeighbourGroups(Bubble* colorful, Bubble** around, Bubble* fill, EProcessType* type);
    void appendRepeatedColours(std::vector<Pos>& list, Bubble** around);
    void showMagicMarker(const engine::Vec2& position);
    void launchStrike(const engine::Vec2& origin, Bubble* target, int order, const std::vector<Pos>& burst,
                      const std::vector<Pos>& hang);
    void magicCallbackDone(const std::vector<Pos>& burst, const std::vector<Pos>& hang);
    // What a bomb or rocket reached goes into the burst, with what then hangs; returns a key that
    // wins the level, or null.
    Bubble* takeBlast(const std::vector<Bubble*>& reached, std::vector<Pos>& burst, std::vector<Pos>& hang);
    void takeIntoBlast(Bubble* bubble, std::vector<Pos>& burst, bool& pairHit, Bubble*& key);
    void takeMovingPair(std::vector<Pos>& burst);
    void keepKeyForWin(std::vector<Pos>& hang, Bubble* key);
    // The rocket's turn from straight up toward the aim point, in degrees, positive to the left.
    float rocketAngle() const;
    // The rocket's lane in screen coordinates.
    std::array<engine::Vec2, 4> rocketLane(float angle) const;
    void popTouchedBubble(Bubble* bubble);
    void leanTowardsTrap(const Pos& trapCell, const engine::Vec2& trapPosition);
    engine::CallFuncN* trapMoveEnd();
    bool hasOccupiedNeighbour(const Pos& cell) const;
    bool pairPartnerFits(const Pos& a, const Pos& b) const;
    void transferToPartner(Bubble* moving, Bubble* partner, Bubble* flying);
    void landInPartnerlessMove(Bubble* moving, Bubble* flying);

    BubbleLayer* mBubbleLayer = nullptr;
    BubbleManager* mBubbleManager = nullptr;
    Combo* mCombo = nullptr;
    BoardState mState = Building;
    GameType mGameType;
    int mLevel;
    BubbleIndex mBubbles;
    engine::EventListenerTouchOneByOne* mTouchListener = nullptr;
    Route* mRoute = nullptr;
    KxAnimationSprite* mBattery = nullptr;
    CollisionManager* mCollisionManager = nullptr;
    int mTotalRows = 0;
    int mMinRowIndex = 0;
    int mMaxRowIndex = 0;
    bool mAiming = false;
    engine::Vec2 mAimPoint{0.0f, 0.0f};
    std::array<engine::Vec2, 4> mRocketQuad{};
    Bubble* mTouchedBubble = nullptr;
    bool mCanExchange = true;
    bool mAimAssistOn = false;
    bool mArrowTimerShown = false;
    std::vector<Bubble*> mMovingBubbles;
    float mWaveTimer = 0.0f;
    bool mRevived = false;
    // The level was lost while a shot was still resolving: a revive hands the turn back to it and
    // runs when that turn ends.
    bool mLostInFlight = false;
    // A revive bought while the shot that lost the level still resolved, run when its turn ends.
    bool mRevivePending = false;
    int mInitialBubbleCount = 0;
    engine::Vec2 mLauncherPosition{0.0f, 0.0f};
    std::set<int> mColorSet;
    DeadLine* mDeadLine = nullptr;
    bool mPlayable = false;
    std::array<engine::SpriteFrame*, kBubbleTypeCount> mBurstFrames{};
    std::unordered_set<Bubble*> mDetachedBubbles;
    int _fillPending = 0;
    int _strikesPending = 0;
    KxTimer* mMoveTimer = nullptr;
    // A world-2 opening scroll is running; its end, not the captions, starts the first turn.
    bool mOpeningScroll = false;
};
