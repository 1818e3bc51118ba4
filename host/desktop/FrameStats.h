// FrameStats: per-second statistics of the frames a run draws, written to a file (--stats).
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace host {

// One line per second of run time, tab-separated after a header line:
//   second  frames  busy_mean_ms  busy_max_ms  draw_calls  quads  scene_changes  slowest_cpu_ms  pixels
// "busy" is the time one frame took from the start of its input handling to the end of its present;
// draw calls, quads and pixels (the triangles' area the renderer asked to fill) are the largest
// count of one frame in that second. slowest_cpu_ms is the
// processor time all the program's threads spent during the slowest frame: far below its busy time,
// the frame waited for a processor (a loaded machine) rather than working. Each switch of the
// running scene is also written on its own line when the new scene's first frame has been drawn,
// "scene <n> at <wall clock seconds> second <s> busy <ms>": the wall clock is CLOCK_REALTIME, so a
// script can compare it with the moment it started the program; <s> is the row that frame counts
// in and <ms> its busy time.
class FrameStats {
public:
    // Opens `file` for writing; false (and a message on stderr) when it cannot.
    bool open(const std::string& file);
    bool isOpen() const { return mFile != nullptr; }

    // Brackets one drawn frame.
    void frameStarted();
    void frameEnded(int drawCalls, int quads, long long pixels, const void* runningScene);
    // Writes the second in progress.
    void finish();

private:
    using Clock = std::chrono::steady_clock;
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    void writeSecond();

    std::unique_ptr<std::FILE, FileCloser> mFile;
    Clock::time_point mStart;
    Clock::time_point mFrameStart;
    double mFrameStartCpu = 0.0;
    long mSecond = 0;
    int mFrames = 0;
    double mBusySum = 0.0;
    double mBusyMax = 0.0;
    double mSlowestCpu = 0.0;
    int mDrawCalls = 0;
    int mQuads = 0;
    long long mPixels = 0;
    int mSceneChanges = 0;
    int mScenes = 0;
    const void* mScene = nullptr;
};

} // namespace host
