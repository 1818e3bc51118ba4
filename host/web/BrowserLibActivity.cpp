// BrowserLibActivity: share, rate and the leaderboard through the page.
#include "host/web/BrowserLibActivity.h"

#include <emscripten.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostMethods.h"
#include "host/common/GameLibActivity.h"
#include "host/common/ScoreBoard.h"
#include "replay/ReplayLink.h"

namespace web {
namespace {

// The page adds its own address (and a fragment, when given) to what it shares or opens.
EM_JS(void, pageShare, (const char* text, const char* fragment),
      { Module.popcombShare(UTF8ToString(text), UTF8ToString(fragment)); });
// The page must have set this function on Module before rate() runs, or the call throws in
// JavaScript.
EM_JS(void, pageOpenItself, (), { Module.popcombOpenItself(); });
EM_JS(void, pageLeaderboard, (int world1, int world2), { Module.popcombLeaderboard(world1, world2); });

// Lets a unique_ptr close the connection on each way out of the function that opened it.
struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

// The furthest level unlocked in either world, read from the player's database; 1 without one.
int furthestLevel() {
    const std::string path =
        (std::filesystem::path(engine::Files::instance().dataRoot()) / "databases" / "bub").string();
    sqlite3* raw = nullptr;
    // Read-only without the create flag: a missing database makes the open fail instead of leaving
    // an empty file behind.
    const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // SQLite usually hands back a handle even when opening fails, and it must still be closed, so
    // it is owned before the result is looked at.
    std::unique_ptr<sqlite3, SqliteCloser> db(raw);
    int level = 1;
    sqlite3_stmt* statement = nullptr;
    if (opened == SQLITE_OK && sqlite3_prepare_v2(db.get(), "select max(level) from bubbles", -1, &statement,
                                                  nullptr) == SQLITE_OK) {
        // max() over an empty table still yields one row, holding NULL, which reads as 0; the test
        // for more than 0 then keeps level 1.
        if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) > 0)
            level = sqlite3_column_int(statement, 0);
    }
    // Must come before the connection closes at the end of the scope, as sqlite3_close refuses
    // while a statement is open. Finalizing a null statement does nothing, so the failed paths may
    // pass here too.
    sqlite3_finalize(statement);
    return level;
}

// A board with no entry counts as 0, so a player without scores still gets a text and a
// leaderboard.
int bestTotal(const std::map<int, int>& totals, int board) {
    const auto found = totals.find(board);
    return found == totals.end() ? 0 : found->second;
}

} // namespace

// The class path, name and signature given here have to agree with what the game calls;
// shareReplay is the one method that takes a string.
void BrowserLibActivity::registerMethods(engine::HostMethods& methods) {
    const char* classPath = host::GameLibActivity::kClassPath;
    methods.registerMethod(classPath, "share", "()V", std::function<void()>(&BrowserLibActivity::share));
    methods.registerMethod(classPath, "shareReplay", engine::HostMethods::kVoidStringSignature,
                           std::function<void(const std::string&)>(&BrowserLibActivity::shareReplay));
    methods.registerMethod(classPath, "rate", "()V", std::function<void()>(&BrowserLibActivity::rate));
    methods.registerMethod(classPath, "showLeaderboard", "()V",
                           std::function<void()>(&BrowserLibActivity::showLeaderboard));
}

// Scores and level are read afresh on each call. With best totals of 1200 on board 0 and 300 on
// board 1, and level 12 unlocked, the text says level 12 with 1500 points.
std::string BrowserLibActivity::shareText() {
    const auto totals = host::ScoreBoard(host::GameLibActivity::leaderboardPath()).bestTotals();
    const int points = bestTotal(totals, 0) + bestTotal(totals, 1);
    return "I reached level " + std::to_string(furthestLevel()) + " of Popcomb with " +
           std::to_string(points) + " points. Can you beat my score?";
}

void BrowserLibActivity::share() {
    const std::string text = shareText();
    engine::log("GameLibActivity: share: %s", text.c_str());
    // The page function copies the characters into a JavaScript string during the call, so the
    // local text may go away afterwards.
    pageShare(text.c_str(), "");
}

void BrowserLibActivity::shareReplay(const std::string& fragmentValue) {
    // The value is appended as it comes, with no escaping here, so it must already be fit for a
    // URL fragment.
    const std::string fragment = std::string("#") + ReplayLink::kFragmentKey + fragmentValue;
    engine::log("GameLibActivity: shareReplay: %s", fragment.c_str());
    pageShare("Watch my win in Popcomb, then beat it:", fragment.c_str());
}

void BrowserLibActivity::rate() {
    engine::log("GameLibActivity: rate: opening the page");
    pageOpenItself();
}

void BrowserLibActivity::showLeaderboard() {
    const auto totals = host::ScoreBoard(host::GameLibActivity::leaderboardPath()).bestTotals();
    // The log lists each board found in the score file, while the page is given boards 0 and 1
    // only.
    for (const auto& [board, total] : totals)
        engine::log("Leaderboard: board %d best total %d", board, total);
    pageLeaderboard(bestTotal(totals, 0), bestTotal(totals, 1));
}

} // namespace web
