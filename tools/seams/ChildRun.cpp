// ChildRun: forking a run, and reading back what it wrote.
#include "seams/ChildRun.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "app/AppDelegate.h"
#include "app/SceneFlow.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "host/common/ProgramSetup.h"
#include "seams/SeamPlayer.h"

namespace {

// Plays a seeded run in a forked child and carries its outcome back to the parent through two
// files named by the run's index. The child sends its streams away, plays, and writes
// tab-separated records as it goes; the parent later turns those records, the error file and the
// wait status into one outcome. A run has to be started, waited for and then collected with the
// same folder and index, since both sides build the file names from them.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        parts.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos)
            return parts;
        start = tab + 1;
    }
}

} // namespace

std::string ChildRun::outcomePath(const std::string& folder, long index) {
    return folder + "/run-" + std::to_string(index) + ".txt";
}

std::string ChildRun::errorPath(const std::string& folder, long index) {
    return folder + "/run-" + std::to_string(index) + ".err";
}

// Services are configured first, then the start level is set, then the delegate launches. A
// failure at any of these stages comes back as a fault at frame 0, so the caller reports it like a
// break found in play.
RunOutcome ChildRun::runHere(const RunPlan& plan, std::FILE* lines) {
    RunOutcome outcome;
    std::string data = (std::filesystem::temp_directory_path() / "popcomb-seams-data-XXXXXX").string();
    // mkdtemp replaces the X's in place, so from here on the string holds the real folder name.
    if (::mkdtemp(data.data()) == nullptr) {
        outcome.fault = Fault{"the run starts", "no data folder could be made", 0};
        return outcome;
    }
    host::Options program;
    program.headless = true;
    program.seed = plan.seed;
    program.dataDir = data;
    program.resources = plan.resources;
    if (!host::ProgramSetup::configure(program, plan.resources)) {
        outcome.fault = Fault{"the run starts", "the program's services did not start", 0};
        return outcome;
    }
    // Level 0 leaves the start level alone, which makes the run begin at the main menu.
    if (plan.level > 0)
        SceneFlow::setStartLevel(plan.world == 2 ? World2 : World1, plan.level);
    {
        // The same start as popcomb --headless: the delegate launches on a headless view.
        engine::testing::HeadlessHarness harness;
        // Declared after the harness, so the delegate is destroyed before the harness it launched
        // on.
        AppDelegate delegate;
        delegate.initGLContextAttrs();
        if (delegate.applicationDidFinishLaunching()) {
            SeamPlayer player(harness, plan, lines);
            outcome = player.play();
        } else {
            outcome.fault = Fault{"the run starts", "the game did not start", 0};
        }
    }
    // The caches are singletons that outlive the block above, so they are emptied by hand, once
    // the player, the delegate and the harness are gone.
    engine::SpriteFrameCache::instance().removeAllSpriteFrames();
    engine::TextureCache::instance().removeAllTextures();
    std::error_code ignored;
    // The error_code overload does not throw, so a folder that cannot be removed does not change
    // the outcome.
    std::filesystem::remove_all(data, ignored);
    return outcome;
}

pid_t ChildRun::start(const RunPlan& plan, const std::string& folder, long index) {
    // Text still buffered at the fork would be copied into the child and written a second time
    // from there.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    // Covers both the parent, which gets the child's pid, and a failed fork, which gives -1. What
    // follows runs in the child and does not return.
    if (child != 0)
        return child;
    // The game's own output is not the hunt's; the sanitizers' reports go to the error file.
    const int quiet = ::open("/dev/null", O_WRONLY);
    // Truncating drops what an earlier run with the same index left, which would otherwise be read
    // as this run's report.
    const int errors = ::open(errorPath(folder, index).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (quiet >= 0)
        ::dup2(quiet, STDOUT_FILENO);
    if (errors >= 0)
        ::dup2(errors, STDERR_FILENO);
    std::FILE* out = std::fopen(outcomePath(folder, index).c_str(), "w");
    // With no outcome file there is nowhere to report to, so the child leaves at once without exit
    // handlers; collect then sees exit status 3 and no "run" record.
    if (out == nullptr)
        std::_Exit(3);
    const RunOutcome outcome = runHere(plan, out);
    if (outcome.fault) {
        std::fprintf(out, "fault\t%s\t%s\t%ld\n", outcome.fault->invariant.c_str(),
                     outcome.fault->detail.c_str(), outcome.fault->frame);
    }
    // Written after a fault too: this record is how collect knows that play came to its end.
    std::fprintf(out, "run\t%ld\t%d\n", outcome.frames, outcome.shots);
    outcome.coverage.write(out);
    std::fclose(out);
    // A full exit, unlike _Exit, runs the exit handlers, which is when LeakSanitizer makes its
    // check.
    std::exit(0);
}

std::string ChildRun::sanitizerReport(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    std::string report;
    while (std::getline(in, line)) {
        const bool starts = line.find("ERROR: AddressSanitizer") != std::string::npos ||
                            line.find("ERROR: LeakSanitizer") != std::string::npos ||
                            line.find("runtime error:") != std::string::npos;
        // Keeps the first matching line, since later reports often follow from the first error.
        if (starts && report.empty())
            report = line;
    }
    return report;
}

// Call it once the child has been waited for. It removes the files it read, so a second call for
// the same run would find no "run" record and report a crash.
RunOutcome ChildRun::collect(const std::string& folder, long index, int status) {
    RunOutcome outcome;
    std::ifstream in(outcomePath(folder, index));
    std::string line;
    bool finished = false;
    while (std::getline(in, line)) {
        // An empty line still gives one empty part, so parts[0] exists; "run\t900\t12" gives
        // "run", "900" and "12".
        const std::vector<std::string> parts = splitTabs(line);
        if (parts[0] == "line" && parts.size() >= 2) {
            outcome.script.push_back(parts[1]);
        } else if (parts[0] == "fault" && parts.size() >= 4) {
            outcome.fault = Fault{parts[1], parts[2], std::atol(parts[3].c_str())};
        } else if (parts[0] == "run" && parts.size() >= 3) {
            outcome.frames = std::atol(parts[1].c_str());
            outcome.shots = std::atoi(parts[2].c_str());
            finished = true;
        } else {
            // Whatever is not a complete record of the three kinds above is offered to the
            // coverage, whose lines follow the "run" record.
            outcome.coverage.readLine(line);
        }
    }
    const std::string report = sanitizerReport(errorPath(folder, index));
    const bool cleanExit = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Any one of these is enough: a report can come with exit status 0, and a child can die after
    // its "run" record. The fault set here replaces one read from the file.
    if (!report.empty() || !cleanExit || !finished) {
        // Script lines begin with their frame number, where strtol stops: "412 down 10.00 20.00"
        // gives 412. It is the last input known before the crash, not the frame of the crash
        // itself.
        const long lastFrame =
            outcome.script.empty() ? 0 : std::strtol(outcome.script.back().c_str(), nullptr, 10);
        std::string detail = report;
        if (detail.empty())
            detail = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                         : "exit status " + std::to_string(WEXITSTATUS(status));
        outcome.fault = Fault{"no crash, no sanitizer report", detail, lastFrame};
    }
    std::error_code ignored;
    std::filesystem::remove(outcomePath(folder, index), ignored);
    // The error file stays on disk when it holds a report, because the outcome carries just one
    // line of it.
    if (report.empty())
        std::filesystem::remove(errorPath(folder, index), ignored);
    return outcome;
}
