// The popcomb program as a user starts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

#include "support/RunCommand.h"
#include "support/TempFolder.h"

namespace {

using Outcome = testsupport::CommandOutcome;

// `prefix` goes before the program's path in the shell command (say, a time limit).
Outcome runPopcomb(const std::string& arguments, const std::string& prefix = "") {
    // The string goes through a shell as it stands: a prefix has to end with a space, and paths in
    // `arguments` are not quoted, so they must not contain spaces or shell characters.
    return testsupport::runCommand(prefix + POPCOMB_TEST_BINARY_DIR + "/popcomb " + arguments);
}

TEST(ProgramTest, HeadlessRunCreatesTheWritablePath) {
    testsupport::TempFolder folder;
    const Outcome outcome = runPopcomb("--headless --frames 10 --data-dir " + (folder / "data"));
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_TRUE(std::filesystem::is_directory(folder / "data/files"));
}

TEST(ProgramTest, FirstRunLoadsPlacesTheDatabaseAndShowsTheMainMenu) {
    testsupport::TempFolder folder;
    const std::string data = folder / "data";
    const Outcome loading =
        runPopcomb("--headless --frames 1 --data-dir " + data + " --screenshot " + (folder / "loading.png"));
    // The one-frame run above may have filled the folder; with it gone, the longer run is a first
    // run again and has to place the database by itself.
    std::filesystem::remove_all(data);
    const Outcome menu =
        runPopcomb("--headless --frames 240 --data-dir " + data + " --screenshot " + (folder / "menu.png"));
    EXPECT_EQ(menu.exitCode, 0) << menu.output;
    for (const char* line : {"public load complete\n", "out_games load complete\n", "check....\n",
                             "banner at the bottom"}) { // the main menu asks for its banner
        EXPECT_NE(menu.output.find(line), std::string::npos) << line << menu.output;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(data + "/databases/bub"));
    const std::string menuPicture = testsupport::readFile(folder / "menu.png");
    EXPECT_EQ(menuPicture.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // Frame 1 still shows the loading screen; a different picture at frame 240 shows that the
    // program moved on from it.
    EXPECT_NE(menuPicture, testsupport::readFile(folder / "loading.png"));
}

// Headless loads finish on the same frame every run, however fast the machine decodes.
TEST(ProgramTest, HeadlessRunsReachTheMenuOrTheChosenLevelTheSameWayEveryTime) {
    testsupport::TempFolder folder;
    const std::string data = " --data-dir " + (folder / "data");
    // This run comes first on the shared folder, so neither of the two compared runs is the one
    // that meets an empty folder. Five frames must be enough to get to the menu.
    const Outcome menu = runPopcomb("--headless --frames 5" + data);
    EXPECT_NE(menu.output.find("check...."), std::string::npos) << menu.output;
    const Outcome first = runPopcomb("--headless --frames 120 --seed 7 --level 2:5" + data);
    const Outcome second = runPopcomb("--headless --frames 120 --seed 7 --level 2:5" + data);
    EXPECT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("mBubbles.size"), std::string::npos) << first.output;
    // The outputs must match to the byte, so nothing that varies between runs, such as a time or
    // the order in which loads finish, may be printed.
    EXPECT_EQ(first.output, second.output);
}

TEST(ProgramTest, HelpListsEveryFlagAndVersionAnswers) {
    const Outcome help = runPopcomb("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* flag :
         {"--headless", "--frames", "--screenshot", "--size", "--data-dir", "--resources", "--level",
          "--input", "--seed", "--language", "--stats", "--help", "--version"}) {
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
    }
    const Outcome version = runPopcomb("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output.rfind("popcomb ", 0), 0u) << version.output;
}

// The frame statistics account for every frame run and note each scene the program shows.
TEST(ProgramTest, StatsFileCountsEveryFrameAndTheSceneChanges) {
    testsupport::TempFolder folder;
    const std::string stats = folder / "stats.tsv";
    const Outcome run =
        runPopcomb("--headless --frames 150 --data-dir " + (folder / "data") + " --stats " + stats);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::istringstream lines(testsupport::readFile(stats));
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "second\tframes\tbusy_mean_ms\tbusy_max_ms\tdraw_calls\tquads\tscene_changes\tslowest_"
                    "cpu_ms\tpixels");
    int frames = 0, scenes = 0, sceneChanges = 0;
    while (std::getline(lines, line)) {
        // Rows of two kinds are mixed: those for scenes, told by their prefix, and those for
        // seconds, which are parsed as numbers.
        if (line.rfind("scene ", 0) == 0) {
            ++scenes;
            continue;
        }
        std::istringstream row(line);
        long second = 0;
        int count = 0, drawCalls = 0, quads = 0, changes = 0;
        double mean = 0, max = 0, slowestCpu = -1;
        // Eight of the nine columns are read; the last, pixels, is left alone.
        ASSERT_TRUE(row >> second >> count >> mean >> max >> drawCalls >> quads >> changes >> slowestCpu)
            << line;
        EXPECT_LE(mean, max) << line;
        EXPECT_GE(slowestCpu, 0.0) << line;
        frames += count;
        sceneChanges += changes;
    }
    // The counts add up to the full run only if a last, partly filled second is written out too.
    EXPECT_EQ(frames, 150);
    EXPECT_EQ(scenes, 2) << "the loading screen, then the main menu";
    EXPECT_EQ(sceneChanges, scenes);

    const Outcome unwritable = runPopcomb("--headless --frames 1 --data-dir " + (folder / "data") +
                                          " --stats " + (folder / "missing/stats.tsv"));
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.output.find("cannot write the frame statistics"), std::string::npos)
        << unwritable.output;
}

// A copy of the built resources (hard links) in which single files can be replaced.
std::string linkResources(const testsupport::TempFolder& folder) {
    // Hard links share their bytes with the built files, so a file here must be replaced with
    // replaceFile() and not written in place. They also need this folder to be on the same file
    // system as the build folder.
    const std::string copy = folder / "resources";
    std::filesystem::copy(std::string(POPCOMB_TEST_BINARY_DIR) + "/resources", copy,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::create_hard_links);
    return copy;
}

// Removing the file first breaks the link; writing straight into it would change the built
// resource for the other tests too.
void replaceFile(const std::string& path, const std::string& content) {
    std::filesystem::remove(path);
    testsupport::writeFile(path, content);
}

// The loading screen's picture with an ancillary chunk whose length runs far past the end of the
// file, between the header and the image data: the PNG decoder alone reads on for ever.
TEST(ProgramTest, APictureWhoseChunkLengthsLieFailsFastAndTheGameGoesOn) {
    testsupport::TempFolder folder;
    const std::string resources = linkResources(folder);
    const std::string picture = resources + "/images/loading.png";
    const std::string png = testsupport::readFile(picture);
    // The PNG signature has 8 bytes and the header chunk, which must come first, has 25: length 4,
    // type 4, data 13, CRC 4. The new chunk goes in at byte 33.
    constexpr size_t kAfterHeader = 8 + 25;
    // Length, type, 13 bytes of text, and a CRC.
    const std::string lyingChunk = std::string("\x00\x7f\xff\xff"
                                               "tEXt"
                                               "Comment\0hello",
                                               21) +
                                   std::string(4, '\0');
    // The length bytes 00 7f ff ff are big-endian 8388607, the number the error below names. The
    // explicit 21 counts length 4, type 4 and text 13; it is needed because the literal starts
    // with a zero byte, where a plain conversion to a string would stop.
    replaceFile(picture, png.substr(0, kAfterHeader) + lyingChunk + png.substr(kAfterHeader));

    // A decoder that never ends would hang the test; the time limit turns that into a failing exit
    // code after 60 seconds.
    const Outcome run =
        runPopcomb("--headless --frames 240 --data-dir " + (folder / "data") + " --resources " + resources,
                   "timeout -s KILL 60 ");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Image: cannot decode PNG \"loading.png\": a chunk of 8388607 bytes"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("check...."), std::string::npos) << "the main menu shows" << run.output;
}

// Every byte string found in the files under `folder`, by path.
std::vector<std::string> contentsUnder(const std::filesystem::path& folder) {
    std::vector<std::string> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Adds owner rights before an entry is read or entered, since the caller may have taken
        // them away. The change stays on disk, so later checks can read the files as well.
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        if (entry.is_regular_file())
            contents.push_back(testsupport::readFile(entry.path().string()));
    }
    return contents;
}

// Each data file the game keeps, unreadable, a folder in its place, or damaged: the game plays a
// level (an award in the folder makes it save the preferences) and no original is lost.
TEST(ProgramTest, DataFilesThatCannotBeReadOrAreDamagedAreNeverLost) {
    struct File {
        const char* name;
        std::string original;
        std::string damaged;
    };
    const std::string packaged =
        testsupport::readFile(std::string(POPCOMB_TEST_BINARY_DIR) + "/resources/bub");
    const File files[] = {
        {"files/preferences.xml",
         "<?xml version=\"1.0\"?>\n<preferences><int key=\"kPreference_coin\" "
         "value=\"5000\"/></preferences>\n",
         "<preferences><int key="},
        {"databases/bub", packaged, "SQLite format 3" + std::string(4000, 'x')},
        {"leaderboard", "0 99999999\n1 12345\n", "0 99999999 and some\n\x01\x02"},
        {"award_coins", "500\n", "five hundred"},
    };
    // Root reads any file; without that power the program meets the permission as a player would.
    const std::string unprivileged =
        ::geteuid() == 0 ? "setpriv --bounding-set -dac_override,-dac_read_search " : "";
    // Four files with three faults each make twelve runs, each in a folder of its own. For root,
    // setpriv drops the two capabilities that let it pass file permissions, and the programs
    // started behind it inherit that.
    for (const File& file : files) {
        for (const std::string fault : {"unreadable", "folder", "damaged"}) {
            SCOPED_TRACE(std::string(file.name) + " " + fault);
            testsupport::TempFolder folder;
            const std::filesystem::path data = folder.path() / "data";
            const std::string path = (data / file.name).string();
            std::string original = fault == "damaged" ? file.damaged : file.original;
            if (fault == "folder") {
                // Here the path itself becomes a folder, so what must survive is the file in it.
                original = "a file in the folder";
                testsupport::writeFile(path + "/inside", original);
            } else {
                testsupport::writeFile(path, original);
            }
            // When the award file is the one under test, a second write here would overwrite its
            // fault.
            if (std::string(file.name) != "award_coins")
                testsupport::writeFile((data / "award_coins").string(), "7\n");
            if (fault == "unreadable")
                std::filesystem::permissions(path, std::filesystem::perms::none);

            const Outcome run = runPopcomb("--headless --level 1:2 --frames 150 --data-dir " + data.string(),
                                           unprivileged + "timeout -s KILL 60 ");
            EXPECT_EQ(run.exitCode, 0) << run.output;
            EXPECT_NE(run.output.find("mBubbles.size"), std::string::npos) << "the level plays" << run.output;
            // The content is looked for in any file, under any name, so the program is free to
            // move a file aside but not to drop or overwrite its only copy.
            const std::vector<std::string> kept = contentsUnder(data);
            EXPECT_NE(std::find(kept.begin(), kept.end(), original), kept.end()) << run.output;
            // What could not be read stays where it is (the award file is always claimed away).
            if (fault == "unreadable" && std::string(file.name) != "award_coins") {
                // The file can be read again because contentsUnder() gave the owner's rights back.
                EXPECT_EQ(testsupport::readFile(path), original);
            }
        }
    }
}

// Two instances on one data folder, an award dropped before they start: it is paid and saved once.
TEST(ProgramTest, TwoInstancesOnOneDataFolderPayAnAwardOnceAndSaveIt) {
    // Which instance gets to the award first depends on timing, so the race is run five times.
    for (int round = 0; round < 5; ++round) {
        testsupport::TempFolder folder;
        testsupport::writeFile(folder / "data/award_coins", "500\n");
        const std::string one = std::string(POPCOMB_TEST_BINARY_DIR) +
                                "/popcomb --headless --level 1:2 --frames 150 --data-dir " +
                                (folder / "data");
        // The shell starts both in the background and waits for them. Its status comes from wait,
        // which gives 0 without operands, so the runs are judged by the files they leave.
        const std::string both = "(" + one + " >" + (folder / "a.log") + " 2>&1 & " + one + " >" +
                                 (folder / "b.log") + " 2>&1 & wait)";
        ASSERT_EQ(std::system(both.c_str()), 0);
        const std::string saved = testsupport::readFile(folder / "data/files/preferences.xml");
        // 500 of the 700 coins are the award: paid twice it would make 1200, and lost it would
        // leave 200.
        EXPECT_NE(saved.find("<int key=\"kPreference_coin\" value=\"700\"/>"), std::string::npos)
            << "round " << round << ": " << saved;
        // Matching by the start of the name also catches an award file that was renamed and left
        // behind.
        EXPECT_TRUE(testsupport::filesStartingWith(folder.path() / "data", "award_coins").empty()) << round;
    }
}

TEST(ProgramTest, BadFlagsAndScriptsStopWithAMessage) {
    testsupport::TempFolder folder;
    testsupport::writeFile(folder / "input.txt", "0 down 10 10\n4 tap 10 10\n");
    // The first line is well formed, so the message has to point at the second. Errors in the
    // script, here, and in the flags below give 2; a missing resource folder gives 1.
    const Outcome script = runPopcomb("--headless --frames 5 --data-dir " + (folder / "d") + " --input " +
                                      (folder / "input.txt"));
    EXPECT_EQ(script.exitCode, 2);
    EXPECT_NE(script.output.find("line 2: \"4 tap 10 10\""), std::string::npos) << script.output;

    const Outcome resources = runPopcomb("--headless --frames 5 --data-dir " + (folder / "d") +
                                         " --resources " + (folder / "no-such-folder"));
    EXPECT_EQ(resources.exitCode, 1);
    EXPECT_NE(resources.output.find("the resource folder"), std::string::npos) << resources.output;

    // Frames the renderer cannot draw stop before any frame is drawn; the largest it can are drawn.
    for (const char* size : {"4096x8192", "7528x7528", "2048x16384", "8192x4096"}) {
        // Each size is over 4096 on at least one side, even 2048x16384 with its narrow width,
        // while 4096x4096 below is drawn. The refusal gives the same exit code as a bad flag, 2.
        const Outcome tooLarge =
            runPopcomb("--headless --frames 2 --size " + std::string(size) + " --data-dir " + (folder / "d") +
                       " --screenshot " + (folder / "big.png"));
        EXPECT_EQ(tooLarge.exitCode, 2) << size << tooLarge.output;
        EXPECT_NE(tooLarge.output.find("is larger than the renderer draws"), std::string::npos) << size;
    }
    const Outcome largest = runPopcomb("--headless --frames 2 --size 4096x4096 --data-dir " + (folder / "d") +
                                       " --screenshot " + (folder / "big.png"));
    EXPECT_EQ(largest.exitCode, 0) << largest.output;

    const Outcome flag = runPopcomb("--frames=x");
    EXPECT_EQ(flag.exitCode, 2);
    EXPECT_NE(flag.output.find("--frames"), std::string::npos) << flag.output;
}

} // namespace
