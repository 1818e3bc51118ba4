// Stand-ins, on this branch only, for the rules of the special, touched and moving bubbles and of the
// end of a level, which live in their own files. Each keeps the turn going and says so in the log.
// Delete this file when those files are merged: the duplicate definitions will not link.
#include "board/BubbleMap.h"

#include "board/Bubble.h"
#include "board/BubbleManager.h"
#include "engine/base/Log.h"

namespace {

void logStandIn(const char* operation) {
    engine::log("BubbleMap::%s: stand-in, rule not merged yet", operation);
}

} // namespace

void BubbleMap::processArrow(Bubble* arrow, Bubble*) {
    logStandIn(__func__);
    arrow->unscheduleUpdate();
    mBubbleManager->freeBubble(arrow);
}

void BubbleMap::processBomb(Bubble*) {
    logStandIn(__func__);
}

void BubbleMap::processColorful(Bubble*, Bubble**, EProcessType*) {
    logStandIn(__func__);
}

void BubbleMap::processMagic(Bubble*, Bubble**) {
    logStandIn(__func__);
    shooting2ReadyShoot();
}

void BubbleMap::processRoctket(Bubble* rocket) {
    logStandIn(__func__);
    mBubbleManager->freeBubble(rocket);
}

void BubbleMap::processAir(Bubble*) {
    logStandIn(__func__);
}

void BubbleMap::processCoin(Bubble*) {
    logStandIn(__func__);
}

void BubbleMap::processLiquid(Bubble*, Bubble*) {
    logStandIn(__func__);
}

void BubbleMap::processNormalWithTrap(Bubble*, Bubble* flying) {
    logStandIn(__func__);
    mBubbleManager->freeBubble(flying);
    shooting2ReadyShoot();
}

void BubbleMap::processColorOrMaigcWithTrap(Bubble*) {
    logStandIn(__func__);
}

void BubbleMap::showAroundBallAnimation(Bubble*, float, const Pos&) {}

void BubbleMap::processOtherWithMove(Bubble*, Bubble* flying) {
    logStandIn(__func__);
    mBubbleManager->freeBubble(flying);
    shooting2ReadyShoot();
}

void BubbleMap::processArrowWithMove(Bubble*, Bubble*) {
    logStandIn(__func__);
}

void BubbleMap::entermainGameWin(Bubble*) {
    logStandIn(__func__);
    mState = Won;
}

void BubbleMap::gameFail() {
    logStandIn(__func__);
    mState = Lost;
}
