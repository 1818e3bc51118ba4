// TextureCache: every loaded texture by its key (the file name it was loaded from), sync and async.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/textures/Image.h"
#include "engine/textures/TextureKey.h"

namespace engine {

class DecodeJob;
class RowUpload;
class Renderer;
class Texture;
class TextureDecoder;

// Main-thread API. Async loads decode through the target's TextureDecoder (a worker thread, or
// slices of the frame where there are no threads); the upload and the callback run on the main
// thread inside the frame loop (or in answerDecoded), never within the request. Every async request ends in exactly one
// callback, in the order of the requests, with null when the file could not be read or decoded.
class TextureCache {
public:
    static TextureCache& instance();

    // In a window an RGBA container goes to the device a band of rows at a time, as async loads do.
    Texture* addImage(const std::string& file);
    void addImageAsync(const std::string& file, std::function<void(Texture*)> callback);
    // Starts decoding a file that is about to be loaded before anything asks for it (a host does
    // this while its window opens). `file` is the name the load will use, `path` the resource to
    // read (search paths may not be set yet). The next addImage or addImageAsync of `file` takes
    // the outcome, logs included, instead of decoding again, unless the texture key has changed
    // since. Only for files that will be loaded: an unclaimed one is kept until removeAllTextures.
    void prefetch(const std::string& file, const std::string& path);
    Texture* getTextureForKey(const std::string& key) const;
    void addTexture(Texture* texture, const std::string& key);
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();

    // One 32-bit part (0..3) of the key of enciphered textures. Until a part is set the key comes
    // from POPCOMB_TEXTURE_KEY; with neither, enciphered textures fail to load.
    void setTextureKeyPart(int part, uint32_t value);

    // Uploads what has been decoded and runs those callbacks; the frame loop calls it. On the
    // simulated clock it first finishes every decode requested so far, so a headless run answers
    // its loads on the same frame every time, whichever decoder runs them. In a window, an RGBA
    // container's rows go to the device a band at a time, a few milliseconds of each frame, so a
    // picture is never held whole in memory beside its device copy.
    void processAsyncResults();
    // On the real-time clock, answers now what the frame loop's next call would without waiting
    // for a decode: the loads already decoded, in request order, up to the first one still
    // decoding (a screen that shows while its loads finish can so give way before it is drawn).
    // On the simulated clock it does nothing, so a headless run answers its loads on the same frame
    // every time.
    void answerDecoded();
    // Requests not yet answered by a callback.
    size_t pendingAsyncCount() const;
    // Replaces the decoder (tests run both kinds); only while no request is pending.
    void setDecoder(std::unique_ptr<TextureDecoder> decoder);

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

private:
    void answerInOrder(std::chrono::steady_clock::time_point deadline);
    struct Request {
        std::string file;
        std::function<void(Texture*)> callback;
        std::shared_ptr<DecodeJob> job;  // null when the texture was cached at request time
        std::shared_ptr<RowUpload> rows; // while an RGBA container fills its texture
    };

    TextureCache();
    ~TextureCache();
    Texture* upload(Image& image, const std::string& file);
    void uploadToWindow(Texture* texture);
    void ensureFramePump();
    bool fillFromRows(Request& request, std::chrono::steady_clock::time_point deadline);
    void answer(Request& request);
    Renderer* windowRenderer() const;
    std::optional<TextureKey> currentKey() const;
    std::shared_ptr<DecodeJob> takePrefetched(const std::string& file);

    std::map<std::string, Texture*> mTextures;
    mutable std::mutex mKeyMutex;
    std::optional<TextureKey> mKey;

    std::deque<Request> mRequests;
    std::map<std::string, std::shared_ptr<DecodeJob>> mPrefetched;
    std::unique_ptr<TextureDecoder> mDecoder;
};

} // namespace engine
