// AppActivity: score submission into the desktop leaderboard.
#include "host/common/AppActivity.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostMethods.h"
#include "host/common/GameLibActivity.h"
#include "host/common/ScoreBoard.h"

namespace host {

// Registers a host method taking two integers and returning nothing, which passes a score and its
// board to the stored leaderboard.
void AppActivity::registerMethods(engine::HostMethods& methods) {
    methods.registerMethod(kClassPath, "submitScore", "(II)V",
                           std::function<void(int, int)>(&AppActivity::submitScore));
}

// Opens the board file's path afresh on each call and logs only when submit() reports true.
void AppActivity::submitScore(int score, int board) {
    ScoreBoard scores(GameLibActivity::leaderboardPath());
    if (scores.submit(score, board))
        engine::log("Leaderboard: new best total %d on board %d", score, board);
}

} // namespace host
