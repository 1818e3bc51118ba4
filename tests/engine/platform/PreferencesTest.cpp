// The preference store: typed values with defaults, atomic flushes, corrupt files kept aside.
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

#include "engine/platform/Files.h"
#include "support/CapturedLog.h"
#include "support/TempFolder.h"

namespace {

using engine::Preferences;
using testsupport::TempFolder;

// Checks that settings survive on disk and that a damaged or interrupted store never costs more
// than it must. A test loads a path into the shared Preferences instance, changes values in
// memory, flushes them, and loads again to see what really reached the disk. Flushing writes a
// temporary file and then puts it in place of the old one; a hook between these two steps lets
// tests break off there as a crash would. Unusable stores are moved aside, while unreadable ones
// are left untouched and block saving.
class PreferencesTest : public ::testing::Test {
protected:
    // A hook may refer to a test's local variables, so it must be removed from the shared instance
    // before the next test flushes.
    void TearDown() override {
        prefs.setBeforeReplaceHook({});
        engine::Files::instance().setDataRoot("");
    }

    std::string file() const { return folder / "preferences.xml"; }

    TempFolder folder;
    // The shared instance still holds the values of the test before; a load replaces them, which
    // is why tests begin with one.
    Preferences& prefs = Preferences::instance();
};

TEST_F(PreferencesTest, MissingFileGivesDefaults) {
    prefs.load(file());
    EXPECT_TRUE(prefs.getBool("kPreference_sound", true));
    EXPECT_FALSE(prefs.getBool("kPreference_music", false));
    EXPECT_EQ(prefs.getInt("kPreference_coin", 200), 200);
    // Loading alone must not create the file; only a flush writes.
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(PreferencesTest, FlushedValuesSurviveAReload) {
    prefs.load(file());
    prefs.setBool("kPreference_sound", false);
    prefs.setBool("kPreference_music", true);
    prefs.setInt("kPreference_coin", -35);
    // The largest 32-bit value, to show that nothing is lost on the way through text.
    prefs.setInt("kPerference_destory_bubble_count", 2147483647);
    // The key contains characters with a meaning in XML, so it comes back intact only if they are
    // escaped on writing.
    prefs.setInt("key with <xml> & \"quotes\"", 7);
    ASSERT_TRUE(prefs.flush());

    // Loading again throws away the values in memory, so the checks below see only what was
    // written.
    prefs.load(file());
    EXPECT_FALSE(prefs.getBool("kPreference_sound", true));
    EXPECT_TRUE(prefs.getBool("kPreference_music", false));
    EXPECT_EQ(prefs.getInt("kPreference_coin", 200), -35);
    EXPECT_EQ(prefs.getInt("kPerference_destory_bubble_count", 0), 2147483647);
    EXPECT_EQ(prefs.getInt("key with <xml> & \"quotes\"", 0), 7);
    // A value of the other kind counts as absent.
    EXPECT_EQ(prefs.getInt("kPreference_music", 5), 5);
    // The coin value is stored as an integer, so asking for it as a bool gives the default.
    EXPECT_TRUE(prefs.getBool("kPreference_coin", true));

    const std::string text = testsupport::readFile(file());
    EXPECT_NE(text.find("kPreference_coin"), std::string::npos) << text;
    // A successful flush leaves no temporary file behind.
    EXPECT_TRUE(testsupport::filesStartingWith(folder.path(), "preferences.xml.tmp").empty());
}

TEST_F(PreferencesTest, UnflushedChangesAreNotOnDisk) {
    prefs.load(file());
    prefs.setInt("kPreference_coin", 10);
    ASSERT_TRUE(prefs.flush());
    prefs.setInt("kPreference_coin", 99);
    // The load drops the unsaved 99 and brings back the flushed 10.
    prefs.load(file());
    EXPECT_EQ(prefs.getInt("kPreference_coin", 200), 10);
}

TEST_F(PreferencesTest, CorruptFilesAreKeptAsideAndTheStoreStartsFromDefaults) {
    // No XML at all, a wrong root element, and a root that is never closed.
    const std::string cases[] = {
        "this is not xml <<<",
        "<other><int key=\"a\" value=\"1\"/></other>",
        "<preferences><int key=\"kPreference_coin\" value=\"850\"/>",
    };
    for (const std::string& content : cases) {
        TempFolder local;
        const std::string path = local / "preferences.xml";
        testsupport::writeFile(path, content);

        testsupport::CapturedLog log;
        prefs.load(path);
        // In the last case a coin value of 850 is there to be read, but a broken document is
        // refused as a whole, so the default of 200 applies.
        EXPECT_EQ(prefs.getInt("kPreference_coin", 200), 200) << content;
        EXPECT_TRUE(log.contains("cannot be used")) << content;

        const auto aside = testsupport::filesStartingWith(local.path(), "preferences.xml.corrupt-");
        ASSERT_EQ(aside.size(), 1u) << content;
        // The file set aside keeps its exact content, so nothing in it is lost for good.
        EXPECT_EQ(testsupport::readFile(local / aside.front()), content);
        EXPECT_FALSE(std::filesystem::exists(path));

        // With the bad file out of the way, the same path must accept a new store.
        prefs.setInt("kPreference_coin", 5);
        EXPECT_TRUE(prefs.flush());
        prefs.load(path);
        EXPECT_EQ(prefs.getInt("kPreference_coin", 200), 5);
    }
}

TEST_F(PreferencesTest, ABadEntryCostsOnlyItself) {
    // `entry` is the faulty element and `named` is the text the log must quote so that it can be
    // found.
    struct Case {
        std::string entry;
        std::string named;
    };
    // A number too large for an int, words, digits followed by letters, a wrong bool, a missing
    // key and an unknown element. None may be cut down to something usable: "12abc" must not
    // become 12.
    const Case cases[] = {
        {"<int key=\"kPerference_IOSOpenCount\" value=\"99999999999\"/>", "99999999999"},
        {"<int key=\"kPerference_IOSOpenCount\" value=\"many\"/>", "many"},
        {"<int key=\"kPerference_IOSOpenCount\" value=\"12abc\"/>", "12abc"},
        // A huge value is quoted by its start and its size only.
        {"<int key=\"kPerference_IOSOpenCount\" value=\"" + std::string(100000, '7') + "x\"/>",
         std::string(80, '7') + "...\" (100001 bytes)"},
        {"<bool key=\"kPreference_music\" value=\"yes\"/>", "yes"},
        {"<int value=\"3\"/>", "no key"},
        {"<float key=\"kPreference_music\" value=\"1.5\"/>", "<float"},
    };
    for (const Case& c : cases) {
        TempFolder local;
        const std::string path = local / "preferences.xml";
        // The bad entry stands between two good ones, hence "entry 2 of" in the log. The good one
        // after it shows that reading goes on past the fault.
        const std::string content = "<preferences><int key=\"kPreference_coin\" value=\"850\"/>" + c.entry +
                                    "<bool key=\"kPreference_sound\" value=\"false\"/></preferences>";
        testsupport::writeFile(path, content);

        testsupport::CapturedLog log;
        prefs.load(path);
        EXPECT_EQ(prefs.getInt("kPreference_coin", 200), 850) << c.entry;
        EXPECT_FALSE(prefs.getBool("kPreference_sound", true)) << c.entry;
        EXPECT_TRUE(log.contains("entry 2 of")) << c.entry;
        EXPECT_TRUE(log.contains(c.named)) << c.entry;
        // Holds even for the value of 100001 bytes, which must not flood the log.
        for (const std::string& line : log.lines())
            EXPECT_LT(line.size(), 400u) << c.entry;

        // Although most of the file was used, the full original is kept, since the dropped entry
        // is gone from the new store.
        const auto aside = testsupport::filesStartingWith(local.path(), "preferences.xml.corrupt-");
        ASSERT_EQ(aside.size(), 1u) << c.entry;
        EXPECT_EQ(testsupport::readFile(local / aside.front()), content);
        // The store on disk no longer holds the bad entry, so the next start drops nothing.
        testsupport::CapturedLog again;
        // The second load reads the file as the first one left it, with no flush by the test in
        // between.
        prefs.load(path);
        EXPECT_EQ(prefs.getInt("kPreference_coin", 200), 850) << c.entry;
        EXPECT_FALSE(again.contains("dropped")) << c.entry;
    }
}

TEST_F(PreferencesTest, AFolderInPlaceOfTheStoreIsMovedAsideAndSavingWorksAgain) {
    // Makes a folder at the very path where the store belongs.
    std::filesystem::create_directories(file());
    testsupport::CapturedLog log;
    prefs.load(file());
    EXPECT_EQ(prefs.getInt("kPreference_coin", 200), 200);
    EXPECT_TRUE(log.contains("it is a folder"));
    EXPECT_EQ(testsupport::filesStartingWith(folder.path(), "preferences.xml.corrupt-").size(), 1u);
    prefs.setInt("kPreference_coin", 9);
    // Works only because the folder was moved away, which left its name free for a file.
    ASSERT_TRUE(prefs.flush());
    prefs.load(file());
    EXPECT_EQ(prefs.getInt("kPreference_coin", 200), 9);
}

// A file that is there but cannot be read may hold a player's coins: it is never written over.
TEST_F(PreferencesTest, AFileThatCannotBeReadIsLeftAloneAndNeverWrittenOver) {
    const std::string saved = "<preferences><int key=\"kPreference_coin\" value=\"5000\"/></preferences>";
    // `fault` is the text expected in the log, and `make` brings about the situation at the given
    // path.
    struct Case {
        const char* fault;
        std::function<void(const std::string& path, const std::string& elsewhere)> make;
    };
    const Case cases[] = {
        {"symbolic link",
         [](const std::string& path, const std::string& elsewhere) {
             // The link leads to a perfectly readable store, yet its values must not be used and
             // its target must not change.
             std::filesystem::create_symlink(elsewhere, path);
         }},
        {"Permission denied",
         [&](const std::string& path, const std::string&) {
             // The content is valid; only the permission to read it is taken away.
             testsupport::writeFile(path, saved);
             std::filesystem::permissions(path, std::filesystem::perms::none);
         }},
    };
    for (const Case& c : cases) {
        if (::geteuid() == 0 && std::string(c.fault) == "Permission denied")
            continue; // root reads it anyway; the program tests drop that power to show it
        TempFolder local;
        const std::string path = local / "preferences.xml";
        const std::string elsewhere = local / "elsewhere.xml";
        testsupport::writeFile(elsewhere, saved);
        c.make(path, elsewhere);

        testsupport::CapturedLog log;
        prefs.load(path);
        // The default, not the saved 5000: nothing may be taken from a store that could not be
        // read properly.
        EXPECT_EQ(prefs.getInt("kPreference_coin", 200), 200) << c.fault;
        EXPECT_TRUE(log.contains(c.fault)) << c.fault;
        EXPECT_TRUE(log.contains("without saving over it")) << c.fault;
        prefs.setInt("kPreference_coin", 210);
        // There is a changed value to save, and the flush must still refuse. Writing now would
        // replace coins that were never loaded.
        EXPECT_FALSE(prefs.flush()) << c.fault;
        // Gives the owner read access again so that the test itself can compare the content. In
        // the link case this acts on the target.
        std::filesystem::permissions(path, std::filesystem::perms::owner_read,
                                     std::filesystem::perm_options::add);
        EXPECT_EQ(testsupport::readFile(path), saved) << c.fault;
        EXPECT_EQ(testsupport::readFile(elsewhere), saved) << c.fault;
        // The trailing dot makes the prefix match set-aside and temporary files but not the store
        // itself, so this shows that nothing was moved or left over.
        EXPECT_TRUE(testsupport::filesStartingWith(local.path(), "preferences.xml.").empty()) << c.fault;
    }
}

TEST_F(PreferencesTest, AStoreWhoseFolderIsASymbolicLinkIsNeitherReadNorWritten) {
    const std::string saved = "<preferences><int key=\"kPreference_coin\" value=\"5000\"/></preferences>";
    testsupport::writeFile(folder / "elsewhere/preferences.xml", saved);
    // Here the store file is ordinary and only the folder on the way to it is a link.
    std::filesystem::create_symlink(folder / "elsewhere", folder / "files");
    testsupport::CapturedLog log;
    prefs.load(folder / "files/preferences.xml");
    EXPECT_EQ(prefs.getInt("kPreference_coin", 200), 200);
    EXPECT_TRUE(log.contains("its folder is a symbolic link"));
    // No value was changed beforehand, so the refusal depends on where the store lies and not on
    // what is to be saved.
    EXPECT_FALSE(prefs.flush());
    EXPECT_EQ(testsupport::readFile(folder / "elsewhere/preferences.xml"), saved);
}

TEST_F(PreferencesTest, TemporariesOfInterruptedFlushesAreRemovedAtLoad) {
    prefs.load(file());
    prefs.setInt("kPreference_coin", 42);
    ASSERT_TRUE(prefs.flush());
    // Returning false ends the flush before the old file is replaced and leaves the temporary file
    // in place, as a crash at that point would.
    prefs.setBeforeReplaceHook([] { return false; });
    prefs.setInt("kPreference_coin", 1);
    EXPECT_FALSE(prefs.flush());
    // The second try leaves a file of its own, so temporary names must differ; two are counted
    // below.
    EXPECT_FALSE(prefs.flush());
    prefs.setBeforeReplaceHook({});
    // Has a similar name but not the store's prefix, so the clean-up must leave it alone.
    testsupport::writeFile(folder / "other.tmp-x", "not ours");
    ASSERT_EQ(testsupport::filesStartingWith(folder.path(), "preferences.xml.tmp-").size(), 2u);

    prefs.load(file());
    EXPECT_TRUE(testsupport::filesStartingWith(folder.path(), "preferences.xml.tmp-").empty());
    EXPECT_TRUE(std::filesystem::exists(folder / "other.tmp-x"));
    // The last completed flush wins; the value 1 got only as far as the temporary files.
    EXPECT_EQ(prefs.getInt("kPreference_coin", 200), 42);
}

TEST_F(PreferencesTest, FlushInterruptedBeforeTheRenameLeavesThePreviousFile) {
    prefs.load(file());
    prefs.setInt("kPreference_coin", 300);
    ASSERT_TRUE(prefs.flush());
    const std::string before = testsupport::readFile(file());

    prefs.setInt("kPreference_coin", 1);
    prefs.setBool("kPreference_sound", false);
    // Starts false and is set only inside the hook, so the later check also proves that the hook
    // ran.
    bool synced = false;
    prefs.setBeforeReplaceHook([&] {
        // The new content is complete on disk beside the old file at this moment.
        const auto temporaries = testsupport::filesStartingWith(folder.path(), "preferences.xml.tmp");
        // The count is tested first, so the first element is never asked of an empty list. The
        // text searched for is the new coin value of 1.
        synced = temporaries.size() == 1 &&
                 testsupport::readFile(folder / temporaries.front()).find("value=\"1\"") != std::string::npos;
        return false;
    });
    testsupport::CapturedLog log;
    EXPECT_FALSE(prefs.flush());
    EXPECT_TRUE(synced);
    EXPECT_TRUE(log.contains("previous file is unchanged"));
    // Compared byte for byte: an interrupted flush may not alter the old file at all.
    EXPECT_EQ(testsupport::readFile(file()), before);

    prefs.setBeforeReplaceHook({});
    prefs.load(file());
    EXPECT_EQ(prefs.getInt("kPreference_coin", 200), 300);
    // The unsaved false is gone and the earlier flush never stored this key, so the default
    // applies.
    EXPECT_TRUE(prefs.getBool("kPreference_sound", true));
}

TEST_F(PreferencesTest, DefaultFileLivesInTheWritablePath) {
    engine::Files::instance().setDataRoot(folder / "data");
    // Without a path, the store goes into the writable folder under the data root, so the root has
    // to be set before this call.
    prefs.load();
    prefs.setBool("kPreference_music", true);
    ASSERT_TRUE(prefs.flush());
    EXPECT_EQ(prefs.path(), folder / "data/files/preferences.xml");
    EXPECT_TRUE(std::filesystem::exists(prefs.path()));
}

} // namespace
