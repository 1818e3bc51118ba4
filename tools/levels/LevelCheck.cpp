/*
 * Spreads the jobs over forked workers that share one memory mapping, which holds two counters and
 * a record for each job. run() fills the table, forks the workers and polls until they have all
 * ended. Each worker takes the next free index and forks once more to play it, and that child
 * writes its result straight into the table. A record keeps its job's index, so the order does not
 * depend on who played it.
 */
#include "levels/LevelCheck.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <new>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "levels/BotSession.h"
#include "levels/ProgressBar.h"

namespace {

// Shared between the workers: the next job to take and how many are done.
struct Counters {
    std::atomic<int> next{0};
    std::atomic<int> done{0};
};

constexpr auto kPollInterval = std::chrono::milliseconds(100);

} // namespace

LevelCheck::LevelCheck(std::string resources, int workers, PlayerProfile player)
    : mResources(std::move(resources)), mWorkers(std::max(1, workers)), mPlayer(std::move(player)) {}

// Levels 1 to 25 with `every` 10 give levels 1, 11 and 21, and only level 1 gets openingRuns.
// `every` must be at least 1, or the loop would not advance.
std::vector<CheckJob> LevelCheck::plan(const std::vector<int>& worlds, int firstLevel, int lastLevel,
                                       int every, int runs, int openingRuns) {
    std::vector<CheckJob> jobs;
    for (int world : worlds) {
        for (int level = firstLevel; level <= lastLevel; level += every) {
            const int count = level <= kOpeningLevels ? openingRuns : runs;
            for (int run = 0; run < count; ++run) {
                jobs.push_back(CheckJob{world, level, run, seedFor(world, level, run)});
            }
        }
    }
    return jobs;
}

uint64_t LevelCheck::seedFor(int world, int level, int run, uint64_t base) {
    // splitmix64 of the run's coordinates: neighbouring runs get unrelated seeds.
    uint64_t z = base + static_cast<uint64_t>(world) * 1000003u + static_cast<uint64_t>(level) * 1009u +
                 static_cast<uint64_t>(run);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    // Keeps 31 bits, so the seed also fits a signed 32-bit value.
    return (z ^ (z >> 31)) & 0x7fffffffull;
}

bool LevelCheck::run(const std::vector<CheckJob>& jobs, std::vector<RunRecord>& records,
                     bool showProgress) const {
    const int count = static_cast<int>(jobs.size());
    const size_t bytes = sizeof(Counters) + sizeof(RunRecord) * std::max(count, 1);
    // Mapped before the forks and shared, so that what the children write reaches this process.
    void* shared = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        std::perror("popcomb-levels: mmap");
        return false;
    }
    auto* counters = new (shared) Counters();
    // The records must hold plain values only: a pointer into a child's heap would mean nothing
    // here.
    auto* table = reinterpret_cast<RunRecord*>(static_cast<char*>(shared) + sizeof(Counters));
    for (int i = 0; i < count; ++i) {
        new (&table[i]) RunRecord{jobs[i], false, PlayResult{}};
    }
    // Text still buffered would be copied into each child and could be printed more than once.
    std::fflush(nullptr);
    std::vector<pid_t> children;
    const int workers = std::min(mWorkers, std::max(count, 1));
    for (int w = 0; w < workers; ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Does not return: it ends the process, so a worker never goes on to fork workers
            // itself.
            work(*this, table, count, counters);
        }
        // A failed fork only leaves fewer workers to share the jobs; having none at all is a
        // failure.
        if (pid > 0) {
            children.push_back(pid);
        }
    }
    ProgressBar bar(count, stderr);
    bool allWell = !children.empty();
    size_t running = children.size();
    while (running > 0) {
        std::this_thread::sleep_for(kPollInterval);
        if (showProgress) {
            bar.show(counters->done.load());
        }
        for (pid_t& pid : children) {
            int status = 0;
            if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) {
                allWell = allWell && WIFEXITED(status) && WEXITSTATUS(status) == 0;
                // Marks the worker as reaped, so that it is neither waited for nor counted again.
                pid = 0;
                --running;
            }
        }
    }
    if (showProgress) {
        bar.show(counters->done.load());
        bar.finish();
    }
    // Copied out before the mapping goes away.
    records.assign(table, table + count);
    ::munmap(shared, bytes);
    return allWell &&
           std::all_of(records.begin(), records.end(), [](const RunRecord& r) { return r.finished; });
}

// If the fork fails or the child crashes, the record stays unfinished and the worker goes on to
// the next job; run() then returns false.
void LevelCheck::playApart(BotSession& session, LevelBot& bot, RunRecord& record, const std::string& drafts) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const CheckJob& job = record.job;
        if (job.draft >= 0) {
            // Set in the child, so the preference ends with this run. Draft 3 is read from the
            // folder's draft_3.
            session.preferLevelsFrom(drafts + "/draft_" + std::to_string(job.draft));
        }
        record.result = bot.play(job.world == 2 ? World2 : World1, job.level, job.seed);
        // Set last, so a run that dies while playing is not taken for a result.
        record.finished = true;
        ::_exit(0);
    }
    int status = 0;
    if (pid > 0) {
        ::waitpid(pid, &status, 0);
    }
}

void LevelCheck::work(const LevelCheck& check, RunRecord* records, int count, void* claim) {
    auto* counters = static_cast<Counters*>(claim);
    int exitCode = 0;
    {
        // The block destroys the session before _exit, which runs no destructors.
        BotSession session(check.mResources);
        if (!session.start()) {
            exitCode = 3;
        } else {
            LevelBot bot(session, check.mPlayer);
            bot.setReplaysLinks(check.mReplayLinks);
            // Each index is handed out once. The counter runs past the end, as every worker needs
            // one index too high to stop.
            for (int i = counters->next.fetch_add(1); i < count; i = counters->next.fetch_add(1)) {
                playApart(session, bot, records[i], check.mDrafts);
                // Counted for failed runs too, so the progress bar still fills up.
                counters->done.fetch_add(1);
            }
        }
    }
    std::fflush(nullptr);
    ::_exit(exitCode);
}
