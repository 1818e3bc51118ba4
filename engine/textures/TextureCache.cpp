// TextureCache: the cache map, the decode worker and the main-thread hand-over.
#include "engine/textures/TextureCache.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/platform/View.h"
#include "engine/textures/Texture.h"

namespace engine {

namespace {
constexpr const char* kPumpKey = "engine.TextureCache.async";
}

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

TextureCache::TextureCache() : mKey(TextureKey::fromEnvironment()) {}

TextureCache::~TextureCache() {
    if (mWorker.joinable()) {
        mWorker.request_stop();
        mWake.notify_all();
        mWorker.join();
    }
    // A texture still uploaded is left alone: its renderer may already be gone behind SDL's back at
    // exit. Once the view has been purged none is, and everything is released.
    for (auto& [key, texture] : mTextures) {
        if (!texture->hasDeviceTexture())
            texture->release();
    }
}

std::optional<TextureKey> TextureCache::currentKey() const {
    std::lock_guard lock(mKeyMutex);
    return mKey;
}

void TextureCache::setTextureKeyPart(int part, uint32_t value) {
    if (part < 0 || part > 3) {
        log("TextureCache: texture key part %d is out of range 0..3", part);
        return;
    }
    std::lock_guard lock(mKeyMutex);
    if (!mKey)
        mKey = TextureKey{};
    mKey->parts[static_cast<size_t>(part)] = value;
}

Texture* TextureCache::upload(Image& image, const std::string& file) {
    const int width = image.getWidth();
    const int height = image.getHeight();
    Texture* texture = Texture::createWithPixels(image.takePixels(), width, height);
    if (!texture) {
        log("TextureCache: cannot create a texture for \"%s\"", file.c_str());
        return nullptr;
    }
    addTexture(texture, file);
    uploadToWindow(texture);
    return texture;
}

// A window draws every frame: uploading now, while a loading screen shows, spares the first frame
// that draws the texture. A headless view draws only on demand and uploads then.
void TextureCache::uploadToWindow(Texture* texture) {
    View* view = Director::getInstance()->getOpenGLView();
    if (view && view->drawsEveryFrame())
        texture->getDeviceTexture(view->getRenderer());
}

Texture* TextureCache::addImage(const std::string& file) {
    if (Texture* cached = getTextureForKey(file)) {
        return cached;
    }
    const auto key = currentKey();
    Image image;
    if (!image.initWithFile(file, key ? &*key : nullptr)) {
        return nullptr;
    }
    return upload(image, file);
}

void TextureCache::addImageAsync(const std::string& file, std::function<void(Texture*)> callback) {
    Request request{file, currentKey(), std::move(callback), {}, false};
    {
        std::lock_guard lock(mQueueMutex);
        ++mPending;
        // A texture already cached needs no decoding; it is still answered from the frame loop.
        const bool cached = getTextureForKey(file) != nullptr;
        (cached ? mDone : mWaiting).push_back(std::move(request));
    }
    mWake.notify_one();
    ensureWorker();
    ensureFramePump();
}

void TextureCache::ensureWorker() {
    if (!mWorker.joinable()) {
        mWorker = std::jthread([this](std::stop_token stop) { workerLoop(stop); });
    }
}

void TextureCache::ensureFramePump() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (scheduler && !scheduler->isScheduled(kPumpKey, this)) {
        scheduler->schedule([this](float) { processAsyncResults(); }, this, 0.0f, kRepeatForever, 0.0f, false,
                            kPumpKey);
    }
}

void TextureCache::workerLoop(std::stop_token stop) {
    std::unique_lock lock(mQueueMutex);
    while (!stop.stop_requested()) {
        if (!mWake.wait(lock, stop, [this] { return !mWaiting.empty(); })) {
            return;
        }
        Request request = std::move(mWaiting.front());
        mWaiting.pop_front();
        mDecoding = true;
        lock.unlock();
        request.decoded = request.image.initWithFile(request.file, request.key ? &*request.key : nullptr);
        lock.lock();
        mDone.push_back(std::move(request));
        mDecoding = false;
        mIdle.notify_all();
    }
}

void TextureCache::waitForDecodes() {
    std::unique_lock lock(mQueueMutex);
    mIdle.wait(lock, [this] { return mWaiting.empty() && !mDecoding; });
}

void TextureCache::processAsyncResults() {
    if (Clock::isSimulated())
        waitForDecodes();
    std::deque<Request> finished;
    {
        std::lock_guard lock(mQueueMutex);
        finished.swap(mDone);
    }
    for (Request& request : finished) {
        Texture* texture = getTextureForKey(request.file);
        if (!texture && request.decoded) {
            texture = upload(request.image, request.file);
        }
        {
            std::lock_guard lock(mQueueMutex);
            --mPending;
        }
        if (request.callback)
            request.callback(texture);
    }
    if (pendingAsyncCount() == 0) {
        if (Scheduler* scheduler = Director::getInstance()->getScheduler())
            scheduler->unschedule(kPumpKey, this);
    }
}

size_t TextureCache::pendingAsyncCount() const {
    std::lock_guard lock(mQueueMutex);
    return mPending;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = mTextures.find(key);
    return found == mTextures.end() ? nullptr : found->second;
}

void TextureCache::addTexture(Texture* texture, const std::string& key) {
    if (!texture)
        return;
    auto found = mTextures.find(key);
    if (found != mTextures.end()) {
        if (found->second == texture)
            return;
        found->second->release();
    }
    texture->retain();
    if (texture->getKey().empty())
        texture->setKey(key);
    mTextures[key] = texture;
}

void TextureCache::removeTexture(Texture* texture) {
    for (auto it = mTextures.begin(); it != mTextures.end();) {
        if (it->second == texture) {
            it->second->release();
            it = mTextures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto found = mTextures.find(key);
    if (found != mTextures.end()) {
        found->second->release();
        mTextures.erase(found);
    }
}

void TextureCache::removeAllTextures() {
    for (auto& [key, texture] : mTextures)
        texture->release();
    mTextures.clear();
}

} // namespace engine
