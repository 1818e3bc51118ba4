// The popcomb program as a user starts it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <sys/wait.h>

#include "support/TempFolder.h"

namespace {

struct Outcome {
    int exitCode;
    std::string output; // stdout and stderr
};

Outcome runPopcomb(const std::string& arguments) {
    const std::string command = std::string(POPCOMB_TEST_BINARY_DIR) + "/popcomb " + arguments + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    Outcome outcome{-1, {}};
    if (!pipe)
        return outcome;
    std::array<char, 4096> buffer;
    size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        outcome.output.append(buffer.data(), got);
    const int status = ::pclose(pipe.release());
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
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
    EXPECT_NE(menuPicture, testsupport::readFile(folder / "loading.png"));
}

// Headless loads finish on the same frame every run, however fast the machine decodes.
TEST(ProgramTest, HeadlessRunsReachTheMenuOrTheChosenLevelTheSameWayEveryTime) {
    testsupport::TempFolder folder;
    const std::string data = " --data-dir " + (folder / "data");
    const Outcome menu = runPopcomb("--headless --frames 5" + data);
    EXPECT_NE(menu.output.find("check...."), std::string::npos) << menu.output;
    const Outcome first = runPopcomb("--headless --frames 120 --seed 7 --level 2:5" + data);
    const Outcome second = runPopcomb("--headless --frames 120 --seed 7 --level 2:5" + data);
    EXPECT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("mBubbles.size"), std::string::npos) << first.output;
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
        if (line.rfind("scene ", 0) == 0) {
            ++scenes;
            continue;
        }
        std::istringstream row(line);
        long second = 0;
        int count = 0, drawCalls = 0, quads = 0, changes = 0;
        double mean = 0, max = 0, slowestCpu = -1;
        ASSERT_TRUE(row >> second >> count >> mean >> max >> drawCalls >> quads >> changes >> slowestCpu)
            << line;
        EXPECT_LE(mean, max) << line;
        EXPECT_GE(slowestCpu, 0.0) << line;
        frames += count;
        sceneChanges += changes;
    }
    EXPECT_EQ(frames, 150);
    EXPECT_EQ(scenes, 2) << "the loading screen, then the main menu";
    EXPECT_EQ(sceneChanges, scenes);

    const Outcome unwritable = runPopcomb("--headless --frames 1 --data-dir " + (folder / "data") +
                                          " --stats " + (folder / "missing/stats.tsv"));
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.output.find("cannot write the frame statistics"), std::string::npos)
        << unwritable.output;
}

TEST(ProgramTest, BadFlagsAndScriptsStopWithAMessage) {
    testsupport::TempFolder folder;
    testsupport::writeFile(folder / "input.txt", "0 down 10 10\n4 tap 10 10\n");
    const Outcome script = runPopcomb("--headless --frames 5 --data-dir " + (folder / "d") + " --input " +
                                      (folder / "input.txt"));
    EXPECT_EQ(script.exitCode, 2);
    EXPECT_NE(script.output.find("line 2: \"4 tap 10 10\""), std::string::npos) << script.output;

    const Outcome resources = runPopcomb("--headless --frames 5 --data-dir " + (folder / "d") +
                                         " --resources " + (folder / "no-such-folder"));
    EXPECT_EQ(resources.exitCode, 1);
    EXPECT_NE(resources.output.find("the resource folder"), std::string::npos) << resources.output;

    const Outcome flag = runPopcomb("--frames=x");
    EXPECT_EQ(flag.exitCode, 2);
    EXPECT_NE(flag.output.find("--frames"), std::string::npos) << flag.output;
}

} // namespace
