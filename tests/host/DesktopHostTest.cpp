// The desktop host classes through the host-method registry, as the game calls them.
#include "host/desktop/DesktopHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "engine/platform/Files.h"
#include "engine/platform/HostMethods.h"
#include "host/common/AppActivity.h"
#include "host/common/GameLibActivity.h"
#include "host/common/SharedHost.h"
#include "host/common/SqliteUtil.h"
#include "host/desktop/DesktopLibActivity.h"
#include "host/desktop/DesktopServices.h"
#include "support/CapturedLog.h"
#include "support/TempFolder.h"

namespace {

using engine::HostMethods;
using host::GameLibActivity;
using testsupport::TempFolder;

// Calls the desktop host by class path and method name, then looks for the effects in three
// places: files in a temporary data folder, the captured log, and the dialogs, clipboard texts and
// opened addresses noted by a recording service. The registry, the file roots, the services and
// the project address are shared by the whole process, so the fixture sets them up for each test
// and resets them afterwards. Award files follow a small protocol in which coins are claimed by
// one call and then settled as saved or refused by another.
constexpr const char* kLib = GameLibActivity::kClassPath;
constexpr const char* kApp = host::AppActivity::kClassPath;
constexpr const char* kSqlite = host::SqliteUtil::kClassPath;
// Ends in a slash, so "#replay=" can follow it directly.
constexpr const char* kPage = "https://popcomb.test/play/";

// Stands in for the dialog, the clipboard and the URL opener; says yes or no as told.
class RecordingServices : public host::DesktopServices {
public:
    // Lives in the fixture, not in the service, so a test can read the records and switch the
    // results after the service has been handed over.
    struct Record {
        std::vector<std::string> messages; // title, then text
        std::vector<std::string> copied;
        std::vector<std::string> opened;
        bool clipboardWorks = true;
        bool urlOpenerWorks = true;
    };
    // Keeps a reference, so the record must outlive the service.
    explicit RecordingServices(Record& record) : mRecord(record) {}
    void showMessage(const std::string& title, const std::string& text) override {
        mRecord.messages.push_back(title);
        mRecord.messages.push_back(text);
    }
    bool copyToClipboard(const std::string& text) override {
        mRecord.copied.push_back(text);
        // The text is recorded even when the copy is reported as failed, so a test of the fallback
        // can still see the attempt.
        return mRecord.clipboardWorks;
    }
    bool openUrl(const std::string& url) override {
        mRecord.opened.push_back(url);
        return mRecord.urlOpenerWorks;
    }

private:
    Record& mRecord;
};

class DesktopHostTest : public ::testing::Test {
protected:
    // Clears the registry first, so a method left by another test cannot pass for one registered
    // here.
    void SetUp() override {
        methods.clear();
        host::SharedHost::registerAll(methods);
        host::DesktopHost::registerAll(methods);
        engine::Files::instance().setResourceRoot(resources.path().string());
        engine::Files::instance().setDataRoot(data.path().string());
        host::DesktopServices::replace(std::make_unique<RecordingServices>(services));
        host::DesktopLibActivity::setProjectAddress(kPage);
    }
    void TearDown() override {
        host::DesktopLibActivity::setProjectAddress(POPCOMB_HOME_URL);
        // Drops the recorder while the record it refers to still exists; the fixture's members are
        // destroyed only after TearDown.
        host::DesktopServices::replace(nullptr);
        methods.clear();
        engine::Files::instance().setResourceRoot("");
        engine::Files::instance().setDataRoot("");
    }

    // An empty optional is not equal to 0, so a call that gives no result fails the checks that
    // expect 0 coins.
    std::optional<int> awardCoins() { return methods.callInt(kLib, "getAwardCoins"); }

    HostMethods& methods = HostMethods::instance();
    RecordingServices::Record services;
    TempFolder resources;
    TempFolder data;
};

// The signatures are in JNI form: "()V" takes nothing and returns nothing, "()I" returns an int,
// and "(II)V" takes two ints.
TEST_F(DesktopHostTest, EveryHostMethodIsRegisteredWithItsSignature) {
    for (const char* name : {"showLeaderboard", "setAdBannerAtTop", "setAdBannerHidden",
                             "setAdBannerAtBottom", "share", "rate", "showChartBoost", "showApplist"}) {
        EXPECT_TRUE(methods.has(kLib, name, "()V")) << name;
    }
    EXPECT_TRUE(methods.has(kLib, "getAwardCoins", "()I"));
    EXPECT_TRUE(methods.has(kLib, "hasRating", "()I"));
    EXPECT_TRUE(methods.has(kLib, "shareReplay", "(Ljava/lang/String;)V"));
    EXPECT_TRUE(methods.has(kApp, "submitScore", "(II)V"));
    EXPECT_TRUE(methods.has(kSqlite, "copySqlite", "()V"));

    testsupport::CapturedLog log;
    for (const char* name : {"setAdBannerAtTop", "setAdBannerHidden", "setAdBannerAtBottom", "showChartBoost",
                             "rate", "showApplist", "share"}) {
        EXPECT_TRUE(methods.callVoid(kLib, name));
    }
    // Seven calls, seven lines in total: methods with little to do on a desktop still leave a
    // trace in the log.
    EXPECT_EQ(log.lines().size(), 7u);
    EXPECT_TRUE(log.contains(kPage));
}

TEST_F(DesktopHostTest, CopySqlitePlacesThePackagedDatabaseOnceAndNeverOverwrites) {
    testsupport::writeFile(resources / "bub", "packaged database v1");
    const std::string target = data / "databases/bub";

    // The databases folder does not exist yet, so the call has to create it as well as the file.
    EXPECT_TRUE(methods.callVoid(kSqlite, "copySqlite"));
    EXPECT_EQ(testsupport::readFile(target), "packaged database v1");

    // The player's database has changed since; a new package must not replace it.
    testsupport::writeFile(target, "player progress");
    testsupport::writeFile(resources / "bub", "packaged database v2");
    EXPECT_TRUE(methods.callVoid(kSqlite, "copySqlite"));
    EXPECT_TRUE(methods.callVoid(kSqlite, "copySqlite"));
    EXPECT_EQ(testsupport::readFile(target), "player progress");
    // No temporary file may stay beside the database, whether the call copied it or found one
    // already there.
    EXPECT_TRUE(testsupport::filesStartingWith(data / "databases", "bub.tmp").empty());
}

TEST_F(DesktopHostTest, MissingPackagedDatabaseIsLoggedAndNothingIsCreated) {
    testsupport::CapturedLog log;
    // True says that the method was found and run, not that a database was copied.
    EXPECT_TRUE(methods.callVoid(kSqlite, "copySqlite"));
    EXPECT_TRUE(log.contains("packaged database"));
    EXPECT_FALSE(std::filesystem::exists(data / "databases/bub"));
}

TEST_F(DesktopHostTest, FoldersInPlaceOfTheHostFilesAreLoggedNotThrown) {
    std::filesystem::create_directories(resources / "bub");
    testsupport::CapturedLog log;
    EXPECT_TRUE(methods.callVoid(kSqlite, "copySqlite"));
    EXPECT_TRUE(log.contains("it is a folder"));
    EXPECT_FALSE(std::filesystem::exists(data / "databases/bub"));

    // A folder in place of the award file is renamed aside and not deleted, which frees the name
    // so that the 7 written next can be read.
    std::filesystem::create_directories(data / "award_coins");
    EXPECT_EQ(awardCoins(), 0);
    EXPECT_FALSE(std::filesystem::exists(data / "award_coins"));
    EXPECT_EQ(testsupport::filesStartingWith(data.path(), "award_coins.invalid-").size(), 1u);
    testsupport::writeFile(data / "award_coins", "7\n");
    EXPECT_EQ(awardCoins(), 7);
}

// Reading an award renames its file to a claimed name, so the coins cannot be given out twice. The
// claim stays on disk until the game reports the result.
TEST_F(DesktopHostTest, AwardedCoinsAreReportedExactlyOnce) {
    EXPECT_EQ(awardCoins(), 0);
    testsupport::writeFile(data / "award_coins", "25\n");
    EXPECT_EQ(awardCoins(), 25);
    EXPECT_EQ(awardCoins(), 0) << "held until the game says it saved them";
    EXPECT_FALSE(std::filesystem::exists(data / "award_coins"));
    EXPECT_EQ(testsupport::filesStartingWith(data.path(), "award_coins.claimed-").size(), 1u);

    testsupport::writeFile(data / "award_coins", "10\n-3 40\n");
    // The numbers are separated by spaces or line ends and added up, negative ones included: 10 -
    // 3 + 40 = 47.
    EXPECT_EQ(awardCoins(), 47);
    // Settles the claim of 47 and removes its file. The earlier claim of 25 is not covered by this
    // call.
    EXPECT_TRUE(methods.callVoid(kLib, "awardCoinsSaved"));
    EXPECT_EQ(awardCoins(), 0);
    // The first claim was never settled (its coins may be unsaved): it stays for the next start.
    EXPECT_EQ(testsupport::filesStartingWith(data.path(), "award_coins").size(), 1u);
}

// A refused claim is renamed with its content unchanged, and later calls do not collect it again.
TEST_F(DesktopHostTest, ARefusedAwardIsKeptAside) {
    testsupport::writeFile(data / "award_coins", "2000000");
    EXPECT_EQ(awardCoins(), 2000000);
    testsupport::CapturedLog log;
    EXPECT_TRUE(methods.callVoid(kLib, "awardCoinsRefused"));
    const auto refused = testsupport::filesStartingWith(data.path(), "award_coins.refused-");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(testsupport::readFile(data / refused.front()), "2000000");
    EXPECT_TRUE(log.contains("the refused award is kept as"));
    EXPECT_EQ(awardCoins(), 0);
}

TEST_F(DesktopHostTest, AnAwardClaimLeftBehindIsCollectedOnTheNextCall) {
    // A claim renamed away by a process that ended before it settled; a live process's claim is its own.
    testsupport::writeFile(data / "award_coins.claimed-999999999-1-1", "7");
    testsupport::writeFile(data / "award_coins.claimed-1-1-1", "3");
    testsupport::writeFile(data / "award_coins", "5");
    // 7 from the abandoned claim and 5 from the new file make 12. The 3 is left out because the
    // first number in a claim's name is its process, and process 1 is running.
    EXPECT_EQ(awardCoins(), 12);
    EXPECT_TRUE(methods.callVoid(kLib, "awardCoinsSaved"));
    EXPECT_EQ(awardCoins(), 0);
    EXPECT_EQ(testsupport::filesStartingWith(data.path(), "award_coins"),
              (std::vector<std::string>{"award_coins.claimed-1-1-1"}));
    // Removed by hand, so the name searches below find only the files of the next part.
    std::filesystem::remove(data / "award_coins.claimed-1-1-1");

    // A file just created and not yet written waits for its writer.
    testsupport::writeFile(data / "award_coins", "");
    // The empty file is already renamed to a claim here, although it yields no coins yet.
    EXPECT_EQ(awardCoins(), 0);
    const auto pending = testsupport::filesStartingWith(data.path(), "award_coins.claimed-");
    ASSERT_EQ(pending.size(), 1u);
    testsupport::writeFile(data / pending.front(), "9");
    // A claim that was still empty is read again on the next call, even by the process that made
    // it. The claim of 25 in the test above had already been counted, so it was not.
    EXPECT_EQ(awardCoins(), 9);
    EXPECT_TRUE(methods.callVoid(kLib, "awardCoinsSaved"));
    EXPECT_EQ(awardCoins(), 0);
    EXPECT_TRUE(testsupport::filesStartingWith(data.path(), "award_coins").empty());
}

// Unreadable text is moved aside whole, so nothing is lost and the next call does not stumble over
// it again.
TEST_F(DesktopHostTest, AnAwardFileThatIsNotANumberIsKeptAside) {
    testsupport::writeFile(data / "award_coins", "lots of coins");
    testsupport::CapturedLog log;
    EXPECT_EQ(awardCoins(), 0);
    EXPECT_TRUE(log.contains("is not a number of coins"));
    const auto aside = testsupport::filesStartingWith(data.path(), "award_coins.invalid-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(testsupport::readFile(data / aside.front()), "lots of coins");
    EXPECT_EQ(awardCoins(), 0);
}

// The log quotes a short excerpt of what it could not read, and never a file a link points to.
TEST_F(DesktopHostTest, AnAwardFileIsQuotedShortAndNeverFollowedOutOfTheDataFolder) {
    testsupport::writeFile(data / "secret", "root:x:0:0\n");
    std::filesystem::create_symlink(data / "secret", data / "award_coins");
    testsupport::CapturedLog log;
    // The link is recognised and not opened: its target's text must not reach the log, and the
    // target must stay unchanged.
    EXPECT_EQ(awardCoins(), 0);
    EXPECT_TRUE(log.contains("symbolic link"));
    EXPECT_FALSE(log.contains("root:x"));
    EXPECT_EQ(testsupport::readFile(data / "secret"), "root:x:0:0\n");

    // 1 << 20 nines and one letter make 1048577 bytes. The log gives that size, while each line
    // stays under 400 characters.
    testsupport::writeFile(data / "award_coins", std::string(1 << 20, '9') + "x");
    EXPECT_EQ(awardCoins(), 0);
    EXPECT_TRUE(log.contains("(1048577 bytes)"));
    for (const std::string& line : log.lines())
        EXPECT_LT(line.size(), 400u);
}

// The first argument is the total and the second the board. 900 does not replace 1200 on board 0,
// while 1500 replaces 300 on board 1.
TEST_F(DesktopHostTest, LeaderboardKeepsTheBestTotalPerBoard) {
    EXPECT_TRUE(methods.callVoid(kApp, "submitScore", 1200, 0));
    EXPECT_TRUE(methods.callVoid(kApp, "submitScore", 900, 0));
    EXPECT_TRUE(methods.callVoid(kApp, "submitScore", 300, 1));
    EXPECT_TRUE(methods.callVoid(kApp, "submitScore", 1500, 1));

    // Captured only after the scores are submitted, so the exact comparison sees just the two
    // lines of the leaderboard.
    testsupport::CapturedLog log;
    EXPECT_TRUE(methods.callVoid(kLib, "showLeaderboard"));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Leaderboard: board 0 best total 1200",
                                                     "Leaderboard: board 1 best total 1500"}));
    // One line per board: the board number, then its best total.
    EXPECT_EQ(testsupport::readFile(data / "leaderboard"), "0 1200\n1 1500\n");
}

// A new best never costs the file it would replace: one that cannot be read is left as it is, a
// damaged one is copied aside first, a folder is left alone.
TEST_F(DesktopHostTest, ALeaderboardThatCannotBeReadOrIsDamagedIsNeverLost) {
    const std::string best = "0 99999999\n";
    const std::filesystem::path board = data / "leaderboard";
    // One way for the leaderboard file to be unusable. When kept is empty, the original is
    // expected in a copy set aside, not at a fixed path.
    struct Case {
        const char* fault;
        std::function<void()> make;
        std::string kept; // where the original is afterwards
    };
    const Case cases[] = {
        {"a symbolic link",
         [&] {
             testsupport::writeFile(data / "elsewhere", best);
             std::filesystem::create_symlink(data / "elsewhere", board);
         },
         "elsewhere"},
        {"no permission",
         [&] {
             testsupport::writeFile(board, best);
             // Takes away the owner's read right too, so the file exists but cannot be opened.
             std::filesystem::permissions(board, std::filesystem::perms::none);
         },
         "leaderboard"},
        {"a folder", [&] { testsupport::writeFile(board / "inside", best); }, "leaderboard/inside"},
        {"damaged",
         [&] {
             // One valid line, then a line of 100000 control characters and 10000 lines without a
             // total. The valid line must survive, and the log must not grow with the damage.
             std::string garbage = best + std::string(100000, '\x01') + "\n";
             for (int i = 0; i < 10000; ++i)
                 garbage += "no total\n";
             testsupport::writeFile(board, garbage);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        if (::geteuid() == 0 && std::string(c.fault) == "no permission")
            continue; // root reads it anyway; the program tests drop that power to show it
        // Clears what the previous case left under this name. For a link it removes the link
        // itself and not the file it points to.
        std::filesystem::remove_all(board);
        c.make();
        // Read before the submit, which rewrites a damaged file. In the other cases the content is
        // known to be best.
        const std::string before = c.kept.empty() ? testsupport::readFile(board) : "";
        testsupport::CapturedLog log;
        // The score goes to board 1 while the file holds board 0, so a careless rewrite would show
        // up as a missing board 0 line.
        EXPECT_TRUE(methods.callVoid(kApp, "submitScore", 5, 1));
        for (const std::string& line : log.lines())
            EXPECT_LT(line.size(), 600u);
        // At most four lines for a file with 10000 bad ones, so the damage is summed up and not
        // listed line by line.
        EXPECT_LE(log.lines().size(), 4u);
        if (c.kept.empty()) {
            const auto aside = testsupport::filesStartingWith(data.path(), "leaderboard.corrupt-");
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(testsupport::readFile(data / aside.front()), before);
            // The readable total of board 0 is carried over into the new file, next to the new
            // score.
            EXPECT_EQ(testsupport::readFile(board), "0 99999999\n1 5\n");
            std::filesystem::remove(data / aside.front());
        } else {
            // Gives the read right back for the "no permission" case, as the check below could not
            // open the file otherwise.
            std::filesystem::permissions(data / c.kept, std::filesystem::perms::owner_read,
                                         std::filesystem::perm_options::add);
            EXPECT_EQ(testsupport::readFile(data / c.kept), best);
        }
    }
}

// The dialog lists both game types even when neither has a score, while the log says it in one
// message.
TEST_F(DesktopHostTest, EmptyLeaderboardSaysSo) {
    testsupport::CapturedLog log;
    methods.callVoid(kLib, "showLeaderboard");
    EXPECT_TRUE(log.contains("no scores yet"));
    EXPECT_EQ(services.messages,
              (std::vector<std::string>{"Popcomb",
                                        "Best totals\n\nClassic: no score yet\nKey Hunt: no score yet"}));
}

TEST_F(DesktopHostTest, RankShowsTheBestTotalsOfBothGameTypesInADialog) {
    methods.callVoid(kApp, "submitScore", 4200, 1); // the second game type
    methods.callVoid(kLib, "showLeaderboard");
    EXPECT_EQ(
        services.messages,
        (std::vector<std::string>{"Popcomb", "Best totals\n\nClassic: no score yet\nKey Hunt: 4200 points"}));
    methods.callVoid(kApp, "submitScore", 800, 0);
    // The recorder only appends, so the first dialog is cleared before the second one is compared.
    services.messages.clear();
    methods.callVoid(kLib, "showLeaderboard");
    EXPECT_EQ(
        services.messages,
        (std::vector<std::string>{"Popcomb", "Best totals\n\nClassic: 800 points\nKey Hunt: 4200 points"}));
}

// Without a score the shared line is an invitation; with scores it names a total.
TEST_F(DesktopHostTest, ShareCopiesTheBestTotalAndTheAddressAndSaysSo) {
    const std::string address = kPage;
    methods.callVoid(kLib, "share");
    ASSERT_EQ(services.copied.size(), 1u);
    EXPECT_EQ(services.copied[0], "I'm popping bubbles in Popcomb. Come and play! " + address);

    methods.callVoid(kApp, "submitScore", 900, 0);
    methods.callVoid(kApp, "submitScore", 2500, 1);
    services.messages.clear();
    methods.callVoid(kLib, "share");
    // 2500 is the higher of the two boards, not their sum of 3400.
    const std::string line = "My best total in Popcomb is 2500 points. Can you beat it? " + address;
    EXPECT_EQ(services.copied.back(), line);
    EXPECT_EQ(services.messages,
              (std::vector<std::string>{"Popcomb", "Copied to the clipboard, ready to paste:\n\n" + line}));

    // Without a clipboard the dialog shows the line itself.
    services.clipboardWorks = false;
    services.messages.clear();
    methods.callVoid(kLib, "share");
    // The dialog must not claim that the line was copied when the clipboard reports failure.
    EXPECT_EQ(services.messages, (std::vector<std::string>{"Popcomb", "Share this line:\n\n" + line}));
}

TEST_F(DesktopHostTest, RateOpensTheProjectPageOrSaysWhereItIs) {
    const std::string address = kPage;
    EXPECT_EQ(methods.callInt(kLib, "hasRating"), 1);
    methods.callVoid(kLib, "rate");
    EXPECT_EQ(services.opened, (std::vector<std::string>{address}));
    // No dialog when the page opens; it is only the fallback for an opener that fails.
    EXPECT_TRUE(services.messages.empty());

    services.urlOpenerWorks = false;
    methods.callVoid(kLib, "rate");
    EXPECT_EQ(services.messages,
              (std::vector<std::string>{"Popcomb", "Rate Popcomb on its page:\n\n" + address}));
}

TEST_F(DesktopHostTest, WithoutAProjectPageShareLeavesTheAddressOutAndThereIsNoRating) {
    host::DesktopLibActivity::setProjectAddress("");
    methods.callVoid(kLib, "share");
    EXPECT_EQ(services.copied, (std::vector<std::string>{"I'm popping bubbles in Popcomb. Come and play!"}));
    // 0 tells the game that there is nothing to rate, and a call to rate in that state must not
    // open anything.
    EXPECT_EQ(methods.callInt(kLib, "hasRating"), 0);
    methods.callVoid(kLib, "rate");
    EXPECT_TRUE(services.opened.empty());
}

TEST_F(DesktopHostTest, AWinIsSharedAsTheProjectPagesLinkOrElseAsAFileReplayOpens) {
    // Passed as std::string to match the "(Ljava/lang/String;)V" signature the method is
    // registered with.
    methods.callVoid(kLib, "shareReplay", std::string("AbC-_9"));
    EXPECT_EQ(services.copied, (std::vector<std::string>{std::string(kPage) + "#replay=AbC-_9"}));
    EXPECT_EQ(services.messages,
              (std::vector<std::string>{"Popcomb", "Copied to the clipboard, ready to paste:\n\n" +
                                                       std::string(kPage) + "#replay=AbC-_9"}));

    // With the page gone there is no link to build, so the same replay must end up in a file under
    // the data folder and not on the clipboard.
    host::DesktopLibActivity::setProjectAddress("");
    services.copied.clear();
    services.messages.clear();
    methods.callVoid(kLib, "shareReplay", std::string("AbC-_9"));
    EXPECT_TRUE(services.copied.empty());
    const std::filesystem::path folder = data.path() / "replays";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    // Takes the first entry of the folder; the test's own data folder is new, so this is the
    // replay just written.
    const auto file = std::filesystem::directory_iterator(folder)->path();
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    // The file's first line is the same "#replay=" text that ends the link.
    EXPECT_EQ(text, "#replay=AbC-_9");
    // Asserted before the text at index 1 is used. The dialog has to name the file and the command
    // that opens it.
    ASSERT_EQ(services.messages.size(), 2u);
    EXPECT_NE(services.messages[1].find(file.string()), std::string::npos);
    EXPECT_NE(services.messages[1].find("popcomb --replay"), std::string::npos);
}

} // namespace
