// FramePolledTextureDecoder: decodes on the main thread, a slice of time in each frame.
#include "engine/textures/FramePolledTextureDecoder.h"

#include <chrono>

#include "engine/textures/DecodeJob.h"

namespace engine {

// Runs queued decode jobs in the order they were submitted, on whichever thread calls advance().
// submit() only stores the job; the decoding happens inside advance(), which checks the clock
// between jobs.
FramePolledTextureDecoder::FramePolledTextureDecoder(double sliceSeconds) : mSliceSeconds(sliceSeconds) {}

void FramePolledTextureDecoder::submit(std::shared_ptr<DecodeJob> job) {
    mQueue.push_back(std::move(job));
}

void FramePolledTextureDecoder::advance(bool finishAll) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto slice = std::chrono::duration<double>(mSliceSeconds);
    while (!mQueue.empty()) {
        std::shared_ptr<DecodeJob> job = std::move(mQueue.front());
        mQueue.pop_front();
        job->run();
        // A job is not interrupted, so the last one may overrun the slice: with 8 ms and jobs of 5
        // ms each, two run and the call ends after about 10 ms. With finishAll the clock is
        // ignored and the queue is emptied.
        if (!finishAll && Clock::now() - start >= slice)
            return;
    }
}

} // namespace engine
