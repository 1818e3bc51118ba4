// ThreadedTextureDecoder: decodes on one worker thread, started by the first job.
#include "engine/textures/ThreadedTextureDecoder.h"

#include "engine/textures/DecodeJob.h"

namespace engine {

ThreadedTextureDecoder::~ThreadedTextureDecoder() {
    {
        // Setting the flag under the mutex keeps the worker from missing the wake between testing
        // its condition and going to sleep.
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    if (mWorker.joinable())
        mWorker.join();
}

void ThreadedTextureDecoder::submit(std::shared_ptr<DecodeJob> job) {
    {
        std::lock_guard lock(mMutex);
        mQueue.push_back(std::move(job));
    }
    mWake.notify_one();
    // The first notify finds no thread waiting. The job is already queued, though, and the new
    // worker tests the queue before it sleeps.
    if (!mWorker.joinable())
        mWorker = std::thread([this] { workerLoop(); });
}

void ThreadedTextureDecoder::advance(bool finishAll) {
    if (!finishAll)
        return;
    std::unique_lock lock(mMutex);
    // An empty queue is not enough: the last job leaves it before it runs, and mBusy covers that
    // gap.
    mIdle.wait(lock, [this] { return mQueue.empty() && !mBusy; });
}

void ThreadedTextureDecoder::workerLoop() {
    std::unique_lock lock(mMutex);
    while (true) {
        mWake.wait(lock, [this] { return mStopping || !mQueue.empty(); });
        if (mStopping)
            return;
        std::shared_ptr<DecodeJob> job = std::move(mQueue.front());
        mQueue.pop_front();
        mBusy = true;
        // Decoding runs unlocked so that submit() does not block the main thread meanwhile.
        lock.unlock();
        job->run();
        lock.lock();
        mBusy = false;
        mIdle.notify_all();
    }
}

} // namespace engine
