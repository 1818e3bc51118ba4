// popcomb-levels: plays the levels with the bot and draws them (see LevelsCommand.h).
#include <algorithm>
#include <cairo.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Files.h"
#include "levels/BoardPreview.h"
#include "levels/BotSession.h"
#include "levels/CurveChart.h"
#include "levels/CurveGoals.h"
#include "levels/DraftTuner.h"
#include "levels/LevelCheck.h"
#include "levels/LevelSheet.h"
#include "levels/LevelSummary.h"
#include "levels/LevelsCommand.h"
#include "levels/PlayerProfile.h"

namespace {

// The root is made absolute and normalised, so it no longer depends on the working directory. Of
// the commands here, links, check, tune and sheet call this before anything else; preview hands
// the folder to its session instead.
void useResources(const std::string& resources) {
    engine::Files::instance().setResourceRoot(
        std::filesystem::absolute(resources).lexically_normal().string());
    engine::Files::instance().setSearchPaths({});
}

// How the runs that were not won ended.
void printEndings(const std::vector<RunRecord>& records) {
    // Indexed by the numeric value of PlayResult::End, so the array has to grow with that enum.
    // Won runs are counted as well but left out of the printed line.
    int counts[6] = {};
    for (const RunRecord& record : records) {
        ++counts[static_cast<int>(record.result.end)];
        // A run that broke off is reported with its seed so that it can be played again. It has
        // already been counted above, under whatever end its result holds.
        if (!record.finished) {
            std::printf("stopped early (the game failed): world %d level %d run %d seed %llu\n",
                        record.job.world, record.job.level, record.job.run,
                        static_cast<unsigned long long>(record.job.seed));
        } else if (record.result.end == PlayResult::End::NotStarted) {
            std::printf("not started: world %d level %d run %d\n", record.job.world, record.job.level,
                        record.job.run);
        }
    }
    std::printf("not won: %d sank, %d lost their key, %d hit the shot limit, %d stuck, %d not started or "
                "stopped early\n",
                counts[static_cast<int>(PlayResult::End::Lost)],
                counts[static_cast<int>(PlayResult::End::KeyGone)],
                counts[static_cast<int>(PlayResult::End::ShotLimit)],
                counts[static_cast<int>(PlayResult::End::Stuck)],
                counts[static_cast<int>(PlayResult::End::NotStarted)]);
}

// An empty goal text means that the level meets its goals; a filled one names what it misses, and
// only those rows get a line of their own before the totals.
void printSummary(const std::vector<LevelRow>& rows, double seconds, int workers) {
    int runs = 0;
    int wins = 0;
    for (const LevelRow& row : rows) {
        runs += row.runs;
        wins += row.wins;
        if (!row.goal.empty()) {
            std::printf("%s: world %d level %d, %d of %d won (%s)\n", row.goal.c_str(), row.world, row.level,
                        row.wins, row.runs, row.kinds.c_str());
        }
    }
    const long missed =
        std::count_if(rows.begin(), rows.end(), [](const LevelRow& row) { return !row.goal.empty(); });
    // The guard avoids dividing by zero when there are no runs. Multiplying by 100.0 first keeps
    // the division in floating point: 3 wins of 8 print as 37.5%.
    std::printf("%zu levels, %d runs, %d won (%.1f%%), %ld levels miss the goals, %.0f s on %d workers\n",
                rows.size(), runs, wins, runs > 0 ? 100.0 * wins / runs : 0.0, missed, seconds, workers);
}

// A positive job count from the options wins. Otherwise one worker per hardware thread is used,
// and at least one, since hardware_concurrency() may return 0 when the number is unknown.
int workersFor(const LevelsOptions& options) {
    return options.jobs > 0 ? options.jobs
                            : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// The links of every win: their lengths, and whether each played back to its total.
int links(const LevelsOptions& options) {
    useResources(options.resources);
    // The run count is passed twice because check() can give a separate number as the last
    // argument, while here the two are the same.
    const std::vector<CheckJob> jobs = LevelCheck::plan(options.worlds, options.firstLevel, options.lastLevel,
                                                        options.every, options.runs, options.runs);
    // A name that PlayerProfile does not know falls back to the expert instead of stopping the
    // command.
    const PlayerProfile player = PlayerProfile::named(options.player).value_or(PlayerProfile::expert());
    LevelCheck check(options.resources, workersFor(options), player);
    // Has to be set before run(), because the loop below compares the replayed score of each win
    // with the score it was won with.
    check.replayLinks(true);
    std::vector<RunRecord> records;
    const bool complete = check.run(jobs, records, !options.quiet);
    std::vector<int> lengths;
    int differing = 0;
    for (const RunRecord& record : records) {
        // Runs that were not won are skipped, so the lengths, the median and the count of
        // differing links cover wins only.
        if (!record.result.won()) {
            continue;
        }
        lengths.push_back(record.result.linkLength);
        std::printf("%d,%d,%d,%d,%d,%d\n", record.job.world, record.job.level, record.job.run,
                    record.result.linkLength, record.result.score, record.result.replayedScore);
        if (record.result.replayedScore != record.result.score) {
            ++differing;
            std::printf("differs: world %d level %d run %d: won with %d, the link plays back to %d\n",
                        record.job.world, record.job.level, record.job.run, record.result.score,
                        record.result.replayedScore);
        }
    }
    std::sort(lengths.begin(), lengths.end());
    // For an even count this takes the upper of the two middle values: with 4 lengths it is index
    // 2, the third shortest. Without any win both figures are 0, which also keeps back() off an
    // empty vector.
    const int median = lengths.empty() ? 0 : lengths[lengths.size() / 2];
    const int longest = lengths.empty() ? 0 : lengths.back();
    std::printf("%zu wins of %zu runs; the \"#replay=\" value: median %d, longest %d characters; %d links "
                "do not play back to their total\n",
                lengths.size(), records.size(), median, longest, differing);
    // The condition covers both parts: 0 needs every job finished and no differing link.
    return complete && differing == 0 ? 0 : 1;
}

int check(const LevelsOptions& options) {
    useResources(options.resources);
    const int workers = workersFor(options);
    const auto start = std::chrono::steady_clock::now();
    // Opening runs fall back to the ordinary run count when the option is not positive, so runs 20
    // and openingRuns 0 pass 20 for both.
    const std::vector<CheckJob> jobs =
        LevelCheck::plan(options.worlds, options.firstLevel, options.lastLevel, options.every, options.runs,
                         options.openingRuns > 0 ? options.openingRuns : options.runs);
    const PlayerProfile player = PlayerProfile::named(options.player).value_or(PlayerProfile::expert());
    std::vector<RunRecord> records;
    const bool complete = LevelCheck(options.resources, workers, player).run(jobs, records, !options.quiet);
    std::vector<LevelRow> rows = LevelSummary::summarise(records);
    // The rows come from the records alone, so the player's name is added here. It is the resolved
    // profile's name, which reads expert after a fallback even if the option said something else.
    for (LevelRow& row : rows) {
        row.player = player.name;
    }
    // Fills in the goal texts that the summary and the exit code read further down, so it must
    // come before them.
    CurveGoals::judge(rows, player.name);
    bool written = true;
    if (!options.csv.empty()) {
        const std::filesystem::path folder = std::filesystem::path(options.csv).parent_path();
        // With an error code the call reports failure without throwing. The code is not looked at;
        // the result of writeCsv() decides whether the output counts as written.
        std::error_code ignored;
        // A bare file name has no parent path, so there is no folder to make.
        if (!folder.empty()) {
            std::filesystem::create_directories(folder, ignored);
        }
        written = LevelSummary::writeCsv(rows, options.csv) && written;
    }
    if (!options.charts.empty()) {
        std::filesystem::create_directories(options.charts);
        for (int world : options.worlds) {
            const std::string chart = options.charts + "/world" + std::to_string(world) + "_curve.png";
            // The write stands on the left of && so that it still happens after an earlier
            // failure; the other way round, one failed file would skip all later charts. For world
            // 2 in folder out the name is out/world2_curve.png.
            written = CurveChart::write(rows, world, chart) && written;
        }
    }
    printEndings(records);
    printSummary(rows, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                 workers);
    if (!complete) {
        std::fprintf(stderr, "popcomb-levels: some runs did not finish (a worker failed)\n");
    }
    if (!written) {
        std::fprintf(stderr, "popcomb-levels: could not write the CSV or a chart\n");
    }
    // A row with a goal text makes the command fail even when all files were written, so a script
    // can use the exit code as a check of the level curve. With no rows at all this is true.
    const bool goalsMet =
        std::all_of(rows.begin(), rows.end(), [](const LevelRow& row) { return row.goal.empty(); });
    return complete && written && goalsMet ? 0 : 1;
}

// Tuning plays as the novice whatever player the options name. The tuner works through the same
// LevelCheck, so that object is pointed at the drafts folder first, by an absolute path.
int tune(const LevelsOptions& options) {
    useResources(options.resources);
    const int workers = workersFor(options);
    const auto start = std::chrono::steady_clock::now();
    LevelCheck check(options.resources, workers, PlayerProfile::novice());
    check.playDraftsFrom(std::filesystem::absolute(options.drafts).lexically_normal().string());
    DraftTuner tuner(check, options.drafts);
    DraftTuner::Settings settings;
    settings.worlds = options.worlds;
    settings.firstLevel = options.firstLevel;
    settings.lastLevel = options.lastLevel;
    settings.runs = options.runs;
    settings.rounds = options.rounds;
    if (!tuner.tune(settings, !options.quiet)) {
        return 1;
    }
    if (!tuner.writeTable(options.file)) {
        std::fprintf(stderr, "popcomb-levels: could not write %s\n", options.file.c_str());
        return 1;
    }
    std::printf("%d levels outside the tuner's bounds, table written to %s, %.0f s on %d workers\n",
                tuner.missed(), options.file.c_str(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), workers);
    // Levels left outside the bounds are only reported. The exit code is 1 when tuning or writing
    // the table fails, unlike check(), where a missed goal is a failure too.
    return 0;
}

// The only command here that starts a BotSession itself, and it has to be started before the
// preview is drawn from it.
int preview(const LevelsOptions& options) {
    BotSession session(options.resources);
    if (!session.start()) {
        return 1;
    }
    if (!BoardPreview::write(session, options.world, options.level, options.file)) {
        std::fprintf(stderr, "popcomb-levels: no preview of %d:%d written to %s\n", options.world,
                     options.level, options.file.c_str());
        return 1;
    }
    return 0;
}

int sheet(const LevelsOptions& options) {
    useResources(options.resources);
    if (!LevelSheet::write(options.world, 1, LevelsCommand::kLevels, options.file)) {
        std::fprintf(stderr, "popcomb-levels: could not write %s\n", options.file.c_str());
        return 1;
    }
    return 0;
}

// Cairo keeps its font caches for the life of the process; they go at exit so that leak checkers
// see a clean run.
struct FontCaches {
    // Cairo requires that no Cairo object is in use any more when its static data is reset, so
    // this must run after the drawing code has let go of everything.
    ~FontCaches() { cairo_debug_reset_static_data(); }
};

} // namespace

int main(int argc, char** argv) {
    // Declared first so that it is destroyed last, after the parsed options and whatever the
    // chosen command created.
    FontCaches caches;
    auto parsed = LevelsCommand::parse(std::vector<std::string>(argv + 1, argv + argc));
    // The parser returns either an error text or the options. A text means a usage error, which
    // exits with 2 to set it apart from the 1 of a command that ran and failed.
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "popcomb-levels: %s\n%s", error->c_str(), LevelsCommand::usage().c_str());
        return 2;
    }
    LevelsOptions options = std::get<LevelsOptions>(parsed);
    // The built-in folder is filled in here, before the switch, so that no command has to deal
    // with an empty path.
    if (options.resources.empty()) {
        options.resources = POPCOMB_DEFAULT_RESOURCES;
    }
    switch (options.command) {
    case LevelsOptions::Command::Check:
        return check(options);
    case LevelsOptions::Command::Links:
        return links(options);
    case LevelsOptions::Command::Preview:
        return preview(options);
    case LevelsOptions::Command::Sheet:
        return sheet(options);
    case LevelsOptions::Command::Tune:
        return tune(options);
    }
    return 2;
}
