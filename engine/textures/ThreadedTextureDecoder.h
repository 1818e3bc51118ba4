// ThreadedTextureDecoder: decodes on one worker thread, started by the first job.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/textures/TextureDecoder.h"

namespace engine {

class ThreadedTextureDecoder : public TextureDecoder {
public:
    ThreadedTextureDecoder() = default;
    // Stops the worker after the job it is decoding; jobs still queued are dropped.
    ~ThreadedTextureDecoder() override;

    void submit(std::shared_ptr<DecodeJob> job) override;
    void advance(bool finishAll) override;

    ThreadedTextureDecoder(const ThreadedTextureDecoder&) = delete;
    ThreadedTextureDecoder& operator=(const ThreadedTextureDecoder&) = delete;

private:
    void workerLoop();

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::deque<std::shared_ptr<DecodeJob>> mQueue;
    bool mBusy = false;
    bool mStopping = false;
    std::thread mWorker;
};

} // namespace engine
