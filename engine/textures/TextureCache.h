// TextureCache: every loaded texture by its key (the file name it was loaded from), sync and async.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/textures/Image.h"
#include "engine/textures/TextureKey.h"

namespace engine {

class Texture;

// Main-thread API. Async loads decode on one worker thread; the upload and the callback run on the
// main thread inside the frame loop. Every async request ends in exactly one callback, with null
// when the file could not be read or decoded.
class TextureCache {
public:
    static TextureCache& instance();

    Texture* addImage(const std::string& file);
    void addImageAsync(const std::string& file, std::function<void(Texture*)> callback);
    Texture* getTextureForKey(const std::string& key) const;
    void addTexture(Texture* texture, const std::string& key);
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();

    // One 32-bit part (0..3) of the key of enciphered textures. Until a part is set the key comes
    // from POPCOMB_TEXTURE_KEY; with neither, enciphered textures fail to load.
    void setTextureKeyPart(int part, uint32_t value);

    // Uploads what the worker has decoded and runs those callbacks; the frame loop calls it. On the
    // simulated clock it first waits for every decode requested so far, so a headless run answers
    // its loads on the same frame every time.
    void processAsyncResults();
    // Requests not yet answered by a callback.
    size_t pendingAsyncCount() const;

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

private:
    struct Request {
        std::string file;
        std::optional<TextureKey> key;
        std::function<void(Texture*)> callback;
        Image image;
        bool decoded = false;
    };

    TextureCache();
    ~TextureCache();
    Texture* upload(Image& image, const std::string& file);
    void uploadToWindow(Texture* texture);
    void workerLoop(std::stop_token stop);
    void ensureWorker();
    void ensureFramePump();
    void waitForDecodes();
    std::optional<TextureKey> currentKey() const;

    std::map<std::string, Texture*> mTextures;
    mutable std::mutex mKeyMutex;
    std::optional<TextureKey> mKey;

    mutable std::mutex mQueueMutex;
    std::condition_variable_any mWake;
    std::condition_variable mIdle;
    bool mDecoding = false;
    std::deque<Request> mWaiting;
    std::deque<Request> mDone;
    size_t mPending = 0;
    std::jthread mWorker;
};

} // namespace engine
