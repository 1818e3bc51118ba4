// FrameStats: per-second frame statistics for --stats.
#include "host/desktop/FrameStats.h"

#include <algorithm>
#include <ctime>

namespace host {

namespace {

// Processor time of every thread of the process, in milliseconds.
double processCpuMs() {
    // Gathers frame timings into running figures for the current second and writes them as a row
    // once a frame ends in a later one. open() sets time zero, frameStarted() and frameEnded()
    // bracket each frame, and finish() writes the last, partial second and closes the file.
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return double(used.tv_sec) * 1e3 + double(used.tv_nsec) * 1e-6;
}

} // namespace

bool FrameStats::open(const std::string& file) {
    mFile.reset(std::fopen(file.c_str(), "w"));
    if (!mFile) {
        std::fprintf(stderr, "popcomb: cannot write the frame statistics to \"%s\"\n", file.c_str());
        return false;
    }
    std::fputs("second\tframes\tbusy_mean_ms\tbusy_max_ms\tdraw_calls\tquads\tscene_changes\tslowest_cpu_"
               "ms\tpixels\n",
               mFile.get());
    mStart = Clock::now();
    return true;
}

void FrameStats::frameStarted() {
    mFrameStart = Clock::now();
    mFrameStartCpu = processCpuMs();
}

void FrameStats::frameEnded(int drawCalls, int quads, long long pixels, const void* runningScene) {
    if (!mFile)
        return;
    const Clock::time_point now = Clock::now();
    const long second = long(std::chrono::duration<double>(now - mStart).count());
    // Seconds without a frame get rows of zeros: if row 2 is in progress and a frame ends at 5.1
    // s, rows 2, 3 and 4 are written first.
    while (mSecond < second)
        writeSecond();
    const double busy = std::chrono::duration<double, std::milli>(now - mFrameStart).count();
    if (runningScene != mScene) {
        mScene = runningScene;
        ++mSceneChanges;
        timespec wall{};
        clock_gettime(CLOCK_REALTIME, &wall);
        std::fprintf(mFile.get(), "scene %d at %.6f second %ld busy %.3f\n", ++mScenes,
                     double(wall.tv_sec) + double(wall.tv_nsec) * 1e-9, second, busy);
    }
    ++mFrames;
    mBusySum += busy;
    // The >= lets even a frame of 0 ms record its processor time.
    if (busy >= mBusyMax) {
        mBusyMax = busy;
        mSlowestCpu = processCpuMs() - mFrameStartCpu;
    }
    // Each maximum is kept separately, so one row's figures may come from different frames.
    mDrawCalls = std::max(mDrawCalls, drawCalls);
    mQuads = std::max(mQuads, quads);
    mPixels = std::max(mPixels, pixels);
}

void FrameStats::finish() {
    if (mFile && mFrames > 0)
        writeSecond();
    mFile.reset();
}

void FrameStats::writeSecond() {
    std::fprintf(mFile.get(), "%ld\t%d\t%.3f\t%.3f\t%d\t%d\t%d\t%.3f\t%lld\n", mSecond, mFrames,
                 mFrames ? mBusySum / mFrames : 0.0, mBusyMax, mDrawCalls, mQuads, mSceneChanges, mSlowestCpu,
                 mPixels);
    // Flushed each second, so finished rows survive a run that is killed.
    std::fflush(mFile.get());
    ++mSecond;
    mFrames = 0;
    mBusySum = mBusyMax = mSlowestCpu = 0.0;
    mDrawCalls = mQuads = mSceneChanges = 0;
    mPixels = 0;
}

} // namespace host
