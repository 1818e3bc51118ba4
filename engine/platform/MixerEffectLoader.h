// MixerEffectLoader: decodes preloaded effects away from the main thread, in request order.
#pragma once

#include <SDL_mixer.h>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

struct MixChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using MixChunk = std::unique_ptr<Mix_Chunk, MixChunkDeleter>;

// Decoding an effect whole (MP3 to the mixer's format) is most of a preload; a worker thread does
// it while the caller goes on, and the first play of the effect waits for its decode. A decode that
// fails logs its line from the worker. The mixer must stay open while the loader lives.
class MixerEffectLoader {
public:
    MixerEffectLoader() = default;
    // Finishes the decode under way; requests still queued are dropped.
    ~MixerEffectLoader();

    // Queues `path` unless it is already requested.
    void request(const std::string& path);
    bool isRequested(const std::string& path) const;
    // Waits for the decode of a requested `path` and hands its chunk over (null when it failed);
    // the path is no longer requested afterwards.
    MixChunk take(const std::string& path);

    // Decodes on the calling thread; null and a log line when it fails.
    static MixChunk load(const std::string& path);

    MixerEffectLoader(const MixerEffectLoader&) = delete;
    MixerEffectLoader& operator=(const MixerEffectLoader&) = delete;

private:
    void workerLoop();

    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    std::deque<std::string> mQueue;
    // Every requested path; empty until its decode has ended.
    std::map<std::string, std::optional<MixChunk>> mResults;
    bool mStopping = false;
    std::thread mWorker;
};

} // namespace engine
