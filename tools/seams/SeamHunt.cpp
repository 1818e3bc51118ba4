// SeamHunt: the runs, their children, the report and the shrinking of breaks.
#include "seams/SeamHunt.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "seams/ChildRun.h"
#include "seams/ScriptShrinker.h"

namespace {

// Plays seeded runs in child processes, batch by batch, and turns the first break of each
// invariant into a short script. run() makes the plans, runAll() fills one outcome per plan, and
// run() then merges the coverage and hands new breaks to report(). report() calls shrink(), which
// sends its candidate scripts through runAll() again, so a batch must be finished before its
// breaks are reported. The work folder, the child counter and the start times are shared by both
// uses. replay() stands apart: it plays one script file in this process.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A replay of a shrinking candidate may break a little later than the original did.
constexpr long kReplaySlackFrames = 600;
// A child past these is stopped, and its run is a break.
constexpr long kMemoryLimitBytes = 3L << 30;
constexpr double kRunTimeLimitSeconds = 900.0;
constexpr useconds_t kWatchMicroseconds = 5000;

// The second field of statm is the resident size in pages, hence the page size: with 4096-byte
// pages the 3 GB limit is 786432 pages. If the file cannot be read, the result is 0, which never
// passes the limit.
long residentBytes(pid_t child) {
    std::ifstream statm("/proc/" + std::to_string(child) + "/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// Runs handed to the children together: enough to keep every job busy while the longest runs end.
constexpr int kRunsPerJobInBatch = 4;

// Only the invariant is compared, not the detail or the frame, since both may change as lines are
// taken out. A break of another invariant does not count, so shrinking cannot wander off to a
// different fault.
bool sameBreak(const RunOutcome& outcome, const std::string& invariant) {
    return outcome.fault && outcome.fault->invariant == invariant;
}

} // namespace

SeamHunt::SeamHunt(HuntOptions options) : mOptions(std::move(options)) {}

// The plan follows from the index and the options alone, so a run can be made again from its
// number. Levels are taken in turn: with 5 levels and seed 1, run 7 gets level entry 2 and seed 8.
// mLevels must not be empty.
RunPlan SeamHunt::planFor(long index) const {
    const HuntLevel& level = mLevels[static_cast<size_t>(index) % mLevels.size()];
    RunPlan plan;
    plan.seed = mOptions.seed + index;
    plan.world = level.world;
    plan.level = level.level;
    plan.frames = mOptions.frames;
    plan.resources = mOptions.resources;
    return plan;
}

// Outcomes are stored by the position of their plan, whatever order the children end in;
// `children` maps a pid to that position and to the child's number in the work folder. The call
// returns once no plan or child is left.
void SeamHunt::runAll(const std::vector<RunPlan>& plans, std::vector<RunOutcome>& outcomes) {
    outcomes.assign(plans.size(), RunOutcome{});
    std::map<pid_t, std::pair<size_t, long>> children;
    size_t next = 0;
    while (next < plans.size() || !children.empty()) {
        while (next < plans.size() && children.size() < static_cast<size_t>(mOptions.jobs)) {
            // This counter goes on over all batches and shrinking replays, so that no two children
            // share a number in mWork. It is not the run index that picks seed and level.
            const long index = mNextIndex++;
            const pid_t child = ChildRun::start(plans[next], mWork, index);
            if (child < 0) {
                outcomes[next].fault = Fault{"the run starts", "no child process could be made", 0};
            } else {
                children[child] = {next, index};
                mStarted[child] = std::chrono::steady_clock::now();
            }
            ++next;
        }
        int status = 0;
        const pid_t done = ::waitpid(-1, &status, WNOHANG);
        // With no child left to wait for, as when none of the last plans could be started, waitpid
        // gives -1 and the loop ends here.
        if (done < 0)
            break;
        if (done == 0) {
            watchChildren(children, outcomes);
            ::usleep(kWatchMicroseconds);
            continue;
        }
        const auto found = children.find(done);
        if (found == children.end())
            continue;
        RunOutcome& outcome = outcomes[found->second.first];
        // collect() replaces the whole outcome, so the fault noted by watchChildren() is saved
        // first. It then wins over whatever the killed child left behind, which only lends its
        // frame.
        const std::optional<Fault> watched = outcome.fault;
        outcome = ChildRun::collect(mWork, found->second.second, status);
        if (watched) {
            const long frame = outcome.fault ? outcome.fault->frame : 0;
            outcome.fault = Fault{watched->invariant, watched->detail, frame};
        }
        children.erase(found);
        // The system may give the same pid to a later child, so both entries go as soon as this
        // one is reaped.
        mStarted.erase(done);
    }
}

void SeamHunt::watchChildren(const std::map<pid_t, std::pair<size_t, long>>& children,
                             std::vector<RunOutcome>& outcomes) {
    for (const auto& [child, run] : children) {
        RunOutcome& outcome = outcomes[run.first];
        // This child was already killed and only waits to be reaped; its first reason stands.
        if (outcome.fault)
            continue;
        if (residentBytes(child) > kMemoryLimitBytes) {
            outcome.fault = Fault{"memory stays bounded", "the game took more than 3 GB", 0};
        } else if (secondsSince(mStarted[child]) > kRunTimeLimitSeconds) {
            outcome.fault = Fault{"the game never hangs", "the run took more than 15 minutes", 0};
        } else {
            continue;
        }
        ::kill(child, SIGKILL);
    }
}

std::string SeamHunt::writeScript(const RunPlan& plan, long frames, const std::vector<std::string>& lines,
                                  const std::string& name) const {
    const std::string path = (std::filesystem::path(mOptions.out) / name).string();
    std::ofstream out(path);
    out << plan.header(frames);
    for (const std::string& line : lines)
        out << line << "\n";
    return path;
}

SeamHunt::Shrunk SeamHunt::shrink(const Break& found) {
    const std::string invariant = found.outcome.fault->invariant;
    const long breakFrame = found.outcome.fault->frame;
    std::vector<std::string> lines;
    for (const std::string& line : found.outcome.script) {
        // Input after the break cannot have caused it. A line's leading number is its frame: for a
        // break at frame 200, a line starting with 250 is dropped.
        if (std::strtol(line.c_str(), nullptr, 10) <= breakFrame)
            lines.push_back(line);
    }
    const auto test = [&](const std::vector<std::vector<std::string>>& candidates) {
        std::vector<RunPlan> plans;
        for (const auto& candidate : candidates) {
            RunPlan plan = found.plan;
            plan.replay = true;
            plan.script = candidate;
            plan.frames = breakFrame + kReplaySlackFrames;
            plans.push_back(plan);
        }
        std::vector<RunOutcome> outcomes;
        runAll(plans, outcomes);
        // The scan goes by candidate order, not by which child ended first, so the same outcomes
        // give the same choice.
        for (size_t i = 0; i < outcomes.size(); ++i) {
            if (sameBreak(outcomes[i], invariant))
                return ScriptShrinker::Verdict{static_cast<int>(i), outcomes[i].fault->frame};
        }
        return ScriptShrinker::Verdict{};
    };
    // The unshrunk script must break again, or the run did not depend on its script alone.
    const ScriptShrinker::Verdict again = test({lines});
    // Without a repeatable break there is nothing to measure candidates against, so the full
    // script is kept, and -1 tells report() to say so.
    if (again.index != 0)
        return Shrunk{found.outcome.script, -1, breakFrame};
    ScriptShrinker shrinker(test, mOptions.shrinkSeconds);
    std::vector<std::string> shrunk = shrinker.shrink(lines, again.frame);
    return Shrunk{std::move(shrunk), shrinker.tests(), shrinker.breakFrame()};
}

void SeamHunt::report(Break& found) {
    const Fault& fault = *found.outcome.fault;
    // The temporary level text lives until printf returns, so its c_str() may be passed here but
    // not kept. Level 0 stands for a run that starts from the menu.
    std::printf("\nBREAK: %s: %s, at frame %ld (run %ld, seed %ld, world %d, %s)\n", fault.invariant.c_str(),
                fault.detail.c_str(), fault.frame, found.index, found.plan.seed, found.plan.world,
                found.plan.level > 0 ? ("level " + std::to_string(found.plan.level)).c_str()
                                     : "from the menu");
    const std::string tag = std::to_string(found.plan.seed);
    // The full script is written before shrinking starts, so it is on disk even if shrinking is
    // cut short.
    writeScript(found.plan, found.outcome.frames + 1, found.outcome.script, "break-" + tag + "-full.txt");
    // Shrinking may take minutes, so the break is shown first.
    std::fflush(stdout);
    const Shrunk result = shrink(found);
    const std::vector<std::string>& shrunk = result.lines;
    // Fewer lines may move the break a few frames: the script plays up to where its own break is.
    const long frames = result.breakFrame + 2;
    const std::string path = writeScript(found.plan, frames, shrunk, "break-" + tag + ".txt");
    if (result.tests < 0)
        std::printf("  the script alone does not break it again (%zu lines kept unshrunk)\n", shrunk.size());
    else
        std::printf("  shrunk from %zu to %zu lines in %d replays, breaking at frame %ld\n",
                    found.outcome.script.size(), shrunk.size(), result.tests, result.breakFrame);
    std::printf("  script: %s\n  replay: %s --frames %ld\n  check:  popcomb-seams --replay %s\n",
                path.c_str(), found.plan.popcombCommand(mOptions.popcomb, path).c_str(), frames,
                path.c_str());
    std::printf("--- %s ---\n", path.c_str());
    std::fputs(found.plan.header(frames).c_str(), stdout);
    for (const std::string& line : shrunk)
        std::printf("%s\n", line.c_str());
    std::printf("---\n");
    std::fflush(stdout);
}

bool SeamHunt::mayStart(long started, double elapsed) const {
    if (mOptions.runs > 0 && started >= mOptions.runs)
        return false;
    if (mOptions.seconds > 0.0 && elapsed >= mOptions.seconds)
        return false;
    // With no limit set at all nothing starts, instead of a hunt without end. The shot limit
    // itself is checked in run(), which knows the coverage.
    return mOptions.runs > 0 || mOptions.seconds > 0.0 || mOptions.shots > 0;
}

int SeamHunt::run() {
    mLevels = LevelPicker::pick(mOptions.resources, mOptions.worlds, mOptions.perKind);
    std::string work = (std::filesystem::temp_directory_path() / "popcomb-seams-XXXXXX").string();
    // mkdtemp writes the folder's real name over the XXXXXX in place, so it needs the string's own
    // buffer. With no levels it is not called, and no folder is left behind.
    if (mLevels.empty() || ::mkdtemp(work.data()) == nullptr) {
        std::fprintf(stderr, "popcomb-seams: no levels under \"%s\", or no work folder\n",
                     mOptions.resources.c_str());
        return 2;
    }
    mWork = work;
    std::filesystem::create_directories(mOptions.out);
    std::printf("popcomb-seams: seed %ld, %zu level starts over world(s)", mOptions.seed, mLevels.size());
    for (int world : mOptions.worlds)
        std::printf(" %d", world);
    std::printf(", %d jobs\n", mOptions.jobs);
    for (const auto& [world, kinds] : LevelPicker::kindsOf(mOptions.resources, mLevels)) {
        std::printf("  world %d kinds:", world);
        for (const std::string& kind : kinds)
            std::printf(" %s;", kind.c_str());
        std::printf("\n");
    }
    std::fflush(stdout);

    const auto started = std::chrono::steady_clock::now();
    SeamCoverage coverage;
    std::vector<Break> breaks;
    std::set<std::string> brokenInvariants;
    long runs = 0;
    double lastNote = 0.0;
    // Runs go in batches of `jobs`; a batch's outcomes are taken in run order, so that a hunt with
    // the same options finds the same first break.
    while (mayStart(runs, secondsSince(started)) &&
           (mOptions.shots == 0 || coverage.shots() < mOptions.shots) &&
           (breaks.empty() || mOptions.keepGoing)) {
        std::vector<RunPlan> plans;
        std::vector<long> indexes;
        // With 2 jobs a batch holds up to 8 runs. Run and time limits are checked for each plan,
        // but shots are only known after the batch, so a hunt may fire more than asked.
        for (int j = 0; j < mOptions.jobs * kRunsPerJobInBatch && mayStart(runs, secondsSince(started));
             ++j, ++runs) {
            plans.push_back(planFor(runs));
            indexes.push_back(runs);
        }
        std::vector<RunOutcome> outcomes;
        runAll(plans, outcomes);
        const size_t known = breaks.size();
        for (size_t i = 0; i < outcomes.size(); ++i) {
            coverage.merge(outcomes[i].coverage);
            // Only the first break of an invariant is kept; later ones add their coverage but are
            // not shrunk or reported.
            if (outcomes[i].fault && brokenInvariants.insert(outcomes[i].fault->invariant).second)
                breaks.push_back(Break{indexes[i], plans[i], outcomes[i]});
        }
        // One batch may break several invariants, and each new one is reported, even without
        // keepGoing.
        for (size_t b = known; b < breaks.size(); ++b)
            report(breaks[b]);
        const double elapsed = secondsSince(started);
        if (elapsed - lastNote >= 60.0) {
            lastNote = elapsed;
            std::printf("  %.0f s: %ld runs, %ld shots, %ld frames, %zu break(s)\n", elapsed, coverage.runs(),
                        coverage.shots(), coverage.frames(), breaks.size());
            std::fflush(stdout);
        }
    }
    std::printf("\n%.0f s, seeds %ld to %ld\n", secondsSince(started), mOptions.seed,
                mOptions.seed + runs - 1);
    coverage.report(stdout, mOptions.detailed);
    std::printf("%zu invariant(s) broken\n", breaks.size());
    std::error_code ignored;
    // The error_code overload does not throw, so a folder that cannot be removed does not change
    // the hunt's result.
    std::filesystem::remove_all(mWork, ignored);
    return breaks.empty() ? 0 : 1;
}

int SeamHunt::replay(const HuntOptions& options, const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> all;
    std::string line;
    while (std::getline(in, line))
        all.push_back(line);
    RunPlan plan;
    // Reading to the end sets eof; a file that could not be opened never gets there and is refused
    // too.
    if (!in.eof() || !RunPlan::fromHeader(all, plan)) {
        std::fprintf(stderr, "popcomb-seams: %s has no \"# seams:\" header line\n", file.c_str());
        return 2;
    }
    plan.replay = true;
    plan.resources = options.resources;
    for (const std::string& text : all) {
        // Header and comment lines start with #, so the plan's script gets only the input lines.
        if (!text.empty() && text.front() != '#')
            plan.script.push_back(text);
    }
    const RunOutcome outcome = ChildRun::runHere(plan, nullptr);
    if (!outcome.fault) {
        std::printf("%s: %ld frames, no invariant broken\n", file.c_str(), outcome.frames);
        return 0;
    }
    std::printf("%s: BREAK: %s: %s, at frame %ld\n", file.c_str(), outcome.fault->invariant.c_str(),
                outcome.fault->detail.c_str(), outcome.fault->frame);
    return 1;
}
