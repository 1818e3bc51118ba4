// Stand-ins, on this branch only, for the rules of the end of a level, which live in their own file.
// Each keeps the turn going and says so in the log. Delete this file when that file is merged: the
// duplicate definitions will not link.
#include "board/BubbleMap.h"

#include "engine/base/Log.h"

namespace {

void logStandIn(const char* operation) {
    engine::log("BubbleMap::%s: stand-in, rule not merged yet", operation);
}

}  // namespace

void BubbleMap::entermainGameWin(Bubble*) {
    logStandIn(__func__);
    mState = Won;
}

void BubbleMap::gameFail() {
    logStandIn(__func__);
    mState = Lost;
}
