// Whole-file replacement and creation that never leave half a file or overwrite by accident.
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataWrites.h"

#include <gtest/gtest.h>

#include "support/CapturedLog.h"
#include "support/TempFolder.h"

namespace {

using engine::AtomicFile;
using testsupport::TempFolder;

// Exercises replacing a whole file and creating one only where none exists, each time in a fresh
// temporary folder. Counting the names that start with the target's name shows whether a temporary
// file was left beside it. The last test counts announcements through a listener shared by the
// whole process, so it removes that listener at the end.
TEST(AtomicFileTest, ReplaceWritesAndReplacesLeavingNoTemporaryFile) {
    TempFolder folder;
    const std::string path = folder / "scores";
    ASSERT_TRUE(AtomicFile::replace(path, "first"));
    ASSERT_TRUE(AtomicFile::replace(path, "second, longer"));
    EXPECT_EQ(testsupport::readFile(path), "second, longer");
    EXPECT_EQ(testsupport::filesStartingWith(folder.path(), "scores").size(), 1u);
}

TEST(AtomicFileTest, CreateNewNeverOverwrites) {
    TempFolder folder;
    const std::string path = folder / "bub";
    ASSERT_TRUE(AtomicFile::createNew(path, "packaged"));
    testsupport::CapturedLog log;
    EXPECT_FALSE(AtomicFile::createNew(path, "another copy"));
    EXPECT_EQ(testsupport::readFile(path), "packaged");
    EXPECT_EQ(testsupport::filesStartingWith(folder.path(), "bub").size(), 1u);
    // An existing file is an expected answer for createNew, so it returns false without logging.
    EXPECT_TRUE(log.lines().empty());
}

TEST(AtomicFileTest, FailuresAreLoggedAndLeaveNothingBehind) {
    TempFolder folder;
    testsupport::CapturedLog log;
    // The parent folders do not exist, and replace does not create them.
    EXPECT_FALSE(AtomicFile::replace(folder / "missing/folder/file", "data"));
    EXPECT_FALSE(log.lines().empty());

    // Renaming over a folder fails; the folder and its content stay.
    testsupport::writeFile(folder / "taken/inside", "kept");
    EXPECT_FALSE(AtomicFile::replace(folder / "taken", "data"));
    EXPECT_EQ(testsupport::readFile(folder / "taken/inside"), "kept");
    // The one match is the folder itself, so the failed rename left no temporary file next to it.
    EXPECT_EQ(testsupport::filesStartingWith(folder.path(), "taken").size(), 1u);
}

// The browser host copies its data folder to persistent storage when told a file was written.
TEST(AtomicFileTest, WrittenFilesAreAnnouncedFailuresAreNot) {
    TempFolder folder;
    int announced = 0;
    engine::DataWrites::setListener([&announced] { ++announced; });
    testsupport::CapturedLog log;
    EXPECT_TRUE(AtomicFile::replace(folder / "preferences", "sound=1"));
    EXPECT_TRUE(AtomicFile::createNew(folder / "bub", "packaged"));
    EXPECT_EQ(announced, 2);
    EXPECT_FALSE(AtomicFile::createNew(folder / "bub", "another copy"));
    EXPECT_FALSE(AtomicFile::replace(folder / "missing/folder/file", "data"));
    EXPECT_EQ(announced, 2);
    // The listener refers to the local counter, so it has to go before the test returns.
    engine::DataWrites::setListener({});
}

} // namespace
