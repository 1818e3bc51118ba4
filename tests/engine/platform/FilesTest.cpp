// Resource look-up through search paths, whole-file reads and the writable path.
#include "engine/platform/Files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/platform/WholeFile.h"
#include "support/CapturedLog.h"
#include "support/TempFolder.h"

namespace {

using engine::Files;
using testsupport::TempFolder;

// Checks how names become paths, how files are read, and where player data goes. Every test shares
// the one Files instance, so SetUp fills a temporary root and TearDown clears the roots and search
// paths again. The look-up tests rename files or change settings to show when an earlier result is
// kept and when it is dropped. The reading tests cover missing files, folders, pipes and links,
// which must come back as answers with a logged reason.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each file holds its own relative path as content, so a read shows which file was opened.
        // The name number.png exists in two folders to make the order of search paths matter.
        for (const char* name : {"images/number.png", "images/public/public.plist",
                                 "levels/world1/level_1.xml", "sounds/shoot.mp3", "menu/number.png", "bub"}) {
            testsupport::writeFile(root / name, name);
        }
        files.setResourceRoot(root.path().string());
    }
    void TearDown() override {
        files.setSearchPaths({});
        files.setResourceRoot("");
        files.setDataRoot("");
    }

    TempFolder root;
    // A reference to the shared instance, so whatever a test changes here outlives the test unless
    // TearDown resets it.
    Files& files = Files::instance();
};

TEST_F(FilesTest, SearchPathsResolveBareNamesAndLeaveRootPathsAlone) {
    files.setSearchPaths({"images"});
    const struct {
        std::string name;
        std::string expected; // relative to the root; "" = not found
    } cases[] = {
        {"number.png", "images/number.png"},
        {"images/public/public.plist", "images/public/public.plist"},
        {"public/public.plist", "images/public/public.plist"},
        {"levels/world1/level_1.xml", "levels/world1/level_1.xml"},
        {"sounds/shoot.mp3", "sounds/shoot.mp3"},
        {"bub", "bub"},
        {"missing.png", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        // Joining an empty name to the root would give the folder itself, so the not-found case is
        // kept apart.
        const std::string expected = c.expected.empty() ? "" : root / c.expected;
        EXPECT_EQ(files.fullPath(c.name), expected) << c.name;
        // `exists` has to agree with `fullPath` for every name, the empty one included.
        EXPECT_EQ(files.exists(c.name), !c.expected.empty()) << c.name;
    }
}

// A found name is resolved once; a change of root or search paths resolves it anew, and a name not
// found is looked for again.
TEST_F(FilesTest, FoundNamesAreRememberedUntilTheRootOrSearchPathsChange) {
    files.setSearchPaths({"images"});
    ASSERT_EQ(files.fullPath("number.png"), root / "images/number.png");
    // The file goes away behind the look-up's back, so an unchanged answer can only come from
    // memory.
    std::filesystem::rename(root / "images/number.png", root / "images/moved.png");
    EXPECT_EQ(files.fullPath("number.png"), root / "images/number.png") << "remembered, not looked up";

    files.setSearchPaths({"menu", "images"});
    EXPECT_EQ(files.fullPath("number.png"), root / "menu/number.png");
    files.setSearchPaths({"images"});
    // The same list as at the start, yet the old answer must not come back: the change dropped it,
    // and the file has since been renamed.
    EXPECT_EQ(files.fullPath("number.png"), "");

    testsupport::writeFile(root / "images/number.png", "back");
    EXPECT_EQ(files.fullPath("number.png"), root / "images/number.png") << "a miss is not remembered";

    TempFolder other;
    testsupport::writeFile(other / "images/number.png", "other");
    // The search paths stay the same and only the root changes; that alone must discard the path
    // found under the old root.
    files.setResourceRoot(other.path().string());
    EXPECT_EQ(files.fullPath("number.png"), other / "images/number.png");
}

TEST_F(FilesTest, EarlierSearchPathsWinAndAbsolutePathsStay) {
    files.setSearchPaths({"menu", "images"});
    EXPECT_EQ(files.fullPath("number.png"), root / "menu/number.png");
    files.setSearchPaths({"images", "menu"});
    EXPECT_EQ(files.fullPath("number.png"), root / "images/number.png");

    EXPECT_EQ(files.fullPath(root / "bub"), root / "bub");
    // An absolute path skips the search but is still checked for existence.
    EXPECT_EQ(files.fullPath(root / "nothing"), "");
}

TEST_F(FilesTest, ReadsWholeFilesAndLogsMissingOnes) {
    files.setSearchPaths({"images"});
    // The length is given because the text contains a zero byte, where a plain C string would end.
    // Together with 0xff it shows that bytes pass through unaltered.
    const std::string binary("a\0b\xff", 4);
    testsupport::writeFile(root / "images/data.bin", binary);

    const auto bytes = files.readBytes("data.bin");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), binary);
    EXPECT_EQ(files.readText("levels/world1/level_1.xml"), "levels/world1/level_1.xml");

    testsupport::CapturedLog log;
    EXPECT_FALSE(files.readBytes("nope.png").has_value());
    EXPECT_FALSE(files.readText("nope.xml").has_value());
    EXPECT_TRUE(log.contains("\"nope.png\" not found"));
    EXPECT_TRUE(log.contains("\"nope.xml\" not found"));
}

TEST_F(FilesTest, WhatCannotBeReadIsAnswerNotAnException) {
    std::filesystem::create_directories(root / "levels/world1/level_2.xml");
    // A plain open of a pipe with no writer would block for good, so the reader has to recognise
    // it without waiting on it.
    ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0600), 0);
    testsupport::CapturedLog log;
    EXPECT_FALSE(files.readText("levels/world1/level_2.xml").has_value());
    EXPECT_FALSE(files.readBytes("pipe").has_value());
    EXPECT_TRUE(log.contains("level_2.xml\": it is a folder"));
    EXPECT_TRUE(log.contains("pipe\": it is not a regular file"));

    struct Case {
        std::string path;
        engine::WholeFile::Status status;
    };
    testsupport::writeFile(root / "empty", "");
    // An empty file is a successful read with no data, so callers must go by the status and not by
    // the size. A path that runs through the regular file `bub` counts as missing, the same as an
    // absent one.
    for (const Case& c : {Case{root / "empty", engine::WholeFile::Status::Read},
                          Case{root / "absent", engine::WholeFile::Status::Missing},
                          Case{root / "bub/inside", engine::WholeFile::Status::Missing},
                          Case{root / "levels", engine::WholeFile::Status::NotAFile},
                          Case{root / "pipe", engine::WholeFile::Status::NotAFile}}) {
        const engine::WholeFile::Result read = engine::WholeFile::read(c.path);
        EXPECT_EQ(read.status, c.status) << c.path;
        EXPECT_TRUE(read.data.empty()) << c.path;
        // The reason text is present exactly when the read did not succeed.
        EXPECT_EQ(read.failure.empty(), c.status == engine::WholeFile::Status::Read) << c.path;
    }
    // A data file is never read through a symbolic link.
    std::filesystem::create_symlink(root / "empty", root / "link");
    // Links are followed by default; refusing them must be asked for, as the next check does.
    EXPECT_TRUE(engine::WholeFile::read(root / "link").ok());
    EXPECT_EQ(engine::WholeFile::read(root / "link", engine::WholeFile::Links::NotFollowed).status,
              engine::WholeFile::Status::Unreadable);
}

TEST_F(FilesTest, WritablePathIsCreatedUnderTheDataRoot) {
    TempFolder data;
    // The folder `player` does not exist yet, so the call has to create more than the last level.
    files.setDataRoot(data / "player");
    const std::string writable = files.writablePath();
    // The path ends with a slash, so a file name can be appended directly.
    EXPECT_EQ(writable, data / "player/files/");
    EXPECT_TRUE(std::filesystem::is_directory(writable));
}

TEST_F(FilesTest, DefaultDataRootFollowsXdgThenHome) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // Copied into a string because changing the environment below may invalidate the pointer.
    const std::string saved = savedXdg ? savedXdg : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";

    ::setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    // No data root is set here, so the default applies. It is worked out on every call, since the
    // changes to the environment below take effect without a reset.
    EXPECT_EQ(files.dataRoot(), "/tmp/xdg-data/popcomb");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative XDG path is ignored and the folder under HOME is used, the same as when the
    // variable is unset.
    EXPECT_EQ(files.dataRoot(), home + "/.local/share/popcomb");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(files.dataRoot(), home + "/.local/share/popcomb");

    // If the variable was not set before, the unset above has already restored that state.
    if (savedXdg)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

} // namespace
