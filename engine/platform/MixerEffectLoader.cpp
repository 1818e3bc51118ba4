// MixerEffectLoader: decodes preloaded effects away from the main thread, in request order.
#include "engine/platform/MixerEffectLoader.h"

#include "engine/base/Log.h"

#include <SDL.h>

namespace engine {

// Hands effect decoding to one worker thread, started by the first new request and fed through a
// first-in, first-out queue. An entry in mResults lives from request() to take(): it has no value
// while the decode is pending and a null chunk when it failed. mMutex guards the queue, the
// results and the stop flag, and is released during the decode itself.
MixerEffectLoader::~MixerEffectLoader() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    if (mWorker.joinable())
        mWorker.join();
}

MixChunk MixerEffectLoader::load(const std::string& path) {
    MixChunk loaded(Mix_LoadWAV(path.c_str()));
    if (!loaded)
        log("AudioService: cannot load the effect \"%s\": %s", path.c_str(), Mix_GetError());
    return loaded;
}

void MixerEffectLoader::request(const std::string& path) {
    {
        std::lock_guard lock(mMutex);
        if (!mResults.emplace(path, std::nullopt).second)
            return;
        mQueue.push_back(path);
    }
    mWake.notify_one();
    // mWorker is not guarded by mMutex, so requests must not overlap. The notify above may precede
    // the thread: the worker tests the queue before it sleeps.
    if (!mWorker.joinable()) {
        mWorker = std::thread([this] {
            workerLoop();
            // SDL keeps a failed load's error text per thread; a thread it did not start hands it back.
            SDL_TLSCleanup();
        });
    }
}

bool MixerEffectLoader::isRequested(const std::string& path) const {
    std::lock_guard lock(mMutex);
    return mResults.count(path) != 0;
}

MixChunk MixerEffectLoader::take(const std::string& path) {
    std::unique_lock lock(mMutex);
    const auto found = mResults.find(path);
    if (found == mResults.end())
        return nullptr;
    // The wait releases the lock; `found` stays valid because map insertions move no entries.
    mDone.wait(lock, [&found] { return found->second.has_value(); });
    MixChunk chunk = std::move(*found->second);
    mResults.erase(found);
    return chunk;
}

void MixerEffectLoader::workerLoop() {
    std::unique_lock lock(mMutex);
    while (true) {
        mWake.wait(lock, [this] { return mStopping || !mQueue.empty(); });
        if (mStopping)
            return;
        const std::string path = std::move(mQueue.front());
        mQueue.pop_front();
        lock.unlock();
        MixChunk loaded = load(path);
        lock.lock();
        mResults[path] = std::move(loaded);
        mDone.notify_all();
    }
}

} // namespace engine
