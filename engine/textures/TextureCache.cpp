// TextureCache: the cache map, the decode worker and the main-thread hand-over.
#include "engine/textures/TextureCache.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/platform/View.h"
#include "engine/textures/DecodeJob.h"
#include "engine/textures/RowUpload.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureDecoder.h"

namespace engine {

namespace {
// Loads textures by file name and holds a reference for each key it stores. addImage finishes
// within the call, while addImageAsync queues a Request that a scheduled pump answers from the
// front through processAsyncResults. Both look in mTextures first, then claim a job left by
// prefetch, and otherwise make a new DecodeJob. A decoded picture arrives either as a whole Image,
// which upload turns into a texture, or as rows, which RowUpload writes to the window's renderer.
constexpr const char* kPumpKey = "engine.TextureCache.async";
// Of each frame, the time rows may take to fill textures (a loading screen keeps animating).
constexpr std::chrono::milliseconds kRowsPerFrame{4};
} // namespace

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

TextureCache::TextureCache()
    : mKey(TextureKey::fromEnvironment()), mDecoder(TextureDecoder::createForPlatform()) {}

TextureCache::~TextureCache() {
    mDecoder.reset();
    // A texture still uploaded is left alone: its renderer may already be gone behind SDL's back at
    // exit. Once the view has been purged none is, and everything is released.
    for (auto& [key, texture] : mTextures) {
        if (!texture->hasDeviceTexture())
            texture->release();
    }
}

std::optional<TextureKey> TextureCache::currentKey() const {
    // Returns a copy made under the lock, so a job gets the key as it stood when the job was
    // created.
    std::lock_guard lock(mKeyMutex);
    return mKey;
}

void TextureCache::setTextureKeyPart(int part, uint32_t value) {
    if (part < 0 || part > 3) {
        log("TextureCache: texture key part %d is out of range 0..3", part);
        return;
    }
    std::lock_guard lock(mKeyMutex);
    // The first part set creates the key if the environment gave none; otherwise the other parts
    // keep their values.
    if (!mKey)
        mKey = TextureKey{};
    mKey->parts[static_cast<size_t>(part)] = value;
}

Texture* TextureCache::upload(Image& image, const std::string& file) {
    // Size and opacity are read first because takePixels hands the image's pixels away.
    const int width = image.getWidth();
    const int height = image.getHeight();
    const bool opaque = image.isOpaque();
    Texture* texture = Texture::createWithPixels(image.takePixels(), width, height);
    if (!texture) {
        log("TextureCache: cannot create a texture for \"%s\"", file.c_str());
        return nullptr;
    }
    texture->setOpaque(opaque);
    addTexture(texture, file);
    // The result is not checked here: if SDL refuses the device copy, the texture stays cached
    // with its pixels and a later draw tries again.
    uploadToWindow(texture);
    return texture;
}

// A window draws every frame: uploading now, while a loading screen shows, spares the first frame
// that draws the texture. A headless view draws only on demand and uploads then.
void TextureCache::uploadToWindow(Texture* texture) {
    if (Renderer* renderer = windowRenderer())
        texture->getDeviceTexture(*renderer);
}

Renderer* TextureCache::windowRenderer() const {
    View* view = Director::getInstance()->getOpenGLView();
    return view && view->drawsEveryFrame() ? &view->getRenderer() : nullptr;
}

void TextureCache::prefetch(const std::string& file, const std::string& path) {
    // A second prefetch of the same name is ignored, even with another path.
    if (getTextureForKey(file) || mPrefetched.count(file))
        return;
    auto job = std::make_shared<DecodeJob>(path, currentKey());
    mDecoder->submit(job);
    mPrefetched.emplace(file, std::move(job));
}

// A prefetched decode stands for a load of the same file under the same key.
std::shared_ptr<DecodeJob> TextureCache::takePrefetched(const std::string& file) {
    auto found = mPrefetched.find(file);
    if (found == mPrefetched.end())
        return nullptr;
    std::shared_ptr<DecodeJob> job = std::move(found->second);
    // The entry leaves the map even when the keys differ. A setTextureKeyPart call since the
    // prefetch can cause that; the caller then gets null and decodes afresh.
    mPrefetched.erase(found);
    return job->getKey() == currentKey() ? job : nullptr;
}

Texture* TextureCache::addImage(const std::string& file) {
    if (Texture* cached = getTextureForKey(file)) {
        return cached;
    }
    if (std::shared_ptr<DecodeJob> job = takePrefetched(file)) {
        // The claimed job may still be decoding, and this call has to return a texture, so the
        // decoder is told to finish its work now.
        if (!job->isFinished())
            mDecoder->advance(true);
        // A prefetched decode that failed is final for this call: it returns null without a second
        // attempt.
        return job->isDecoded() ? upload(job->getImage(), file) : nullptr;
    }
    // Rows are asked for only when there is a renderer to write them to, and the same pointer is
    // passed to rows.advance below.
    Renderer* renderer = windowRenderer();
    DecodeJob job(file, currentKey(),
                  renderer ? DecodeJob::Output::RowsWherePossible : DecodeJob::Output::Image);
    job.run();
    if (!job.isDecoded())
        return nullptr;
    if (!job.hasRows())
        return upload(job.getImage(), file);
    RowUpload rows(job.takeRows(), file);
    // The latest possible deadline sets no time limit, unlike the bands of a few milliseconds used
    // for async loads.
    rows.advance(renderer, std::chrono::steady_clock::time_point::max());
    Texture* texture = rows.getTexture();
    // addTexture ignores null, so a failed fill leaves the cache as it was and null is returned.
    addTexture(texture, file);
    return texture;
}

void TextureCache::addImageAsync(const std::string& file, std::function<void(Texture*)> callback) {
    Request request{file, std::move(callback), nullptr, nullptr};
    // A texture already cached needs no decoding; it is still answered from the frame loop.
    if (!getTextureForKey(file)) {
        request.job = takePrefetched(file);
        if (!request.job) {
            const auto output =
                windowRenderer() ? DecodeJob::Output::RowsWherePossible : DecodeJob::Output::Image;
            // Two requests for one file made before either is answered can each get a job; the
            // later one then finds the first one's texture in the cache when its turn comes.
            request.job = std::make_shared<DecodeJob>(file, currentKey(), output);
            mDecoder->submit(request.job);
        }
    }
    mRequests.push_back(std::move(request));
    ensureFramePump();
}

void TextureCache::setDecoder(std::unique_ptr<TextureDecoder> decoder) {
    // Pending loads rely on jobs already submitted to the current decoder.
    if (!mRequests.empty() || !mPrefetched.empty()) {
        log("TextureCache: the decoder cannot change while %zu loads are pending",
            mRequests.size() + mPrefetched.size());
        return;
    }
    mDecoder = std::move(decoder);
}

void TextureCache::ensureFramePump() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // The check keeps a single pump however many requests arrive. It repeats until answerInOrder
    // finds the queue empty and unschedules it.
    if (scheduler && !scheduler->isScheduled(kPumpKey, this)) {
        scheduler->schedule([this](float) { processAsyncResults(); }, this, 0.0f, kRepeatForever, 0.0f, false,
                            kPumpKey);
    }
}

void TextureCache::processAsyncResults() {
    const bool finishAll = Clock::isSimulated();
    mDecoder->advance(finishAll);
    // In real time the rows get until 4 ms from now; on the simulated clock there is no limit, so
    // the outcome does not depend on the machine's speed.
    answerInOrder(finishAll ? std::chrono::steady_clock::time_point::max()
                            : std::chrono::steady_clock::now() + kRowsPerFrame);
}

void TextureCache::answerDecoded() {
    if (!Clock::isSimulated())
        answerInOrder(std::chrono::steady_clock::now() + kRowsPerFrame);
}

void TextureCache::answerInOrder(std::chrono::steady_clock::time_point deadline) {
    // Answers in request order: a finished load waits for the ones requested before it. Requests a
    // callback makes now wait for the next frame.
    for (size_t due = mRequests.size(); due > 0; --due) {
        if (mRequests.front().job && !mRequests.front().job->isFinished())
            break;
        // When time runs out the request stays at the front with its RowUpload, and the next call
        // goes on from there.
        if (!fillFromRows(mRequests.front(), deadline))
            break;
        // The request is moved out and popped before its callback runs, so the callback can queue
        // new loads and pendingAsyncCount no longer includes this one.
        Request request = std::move(mRequests.front());
        mRequests.pop_front();
        answer(request);
    }
    if (mRequests.empty()) {
        if (Scheduler* scheduler = Director::getInstance()->getScheduler())
            scheduler->unschedule(kPumpKey, this);
    }
}

// True once the request's texture is whole (or there are no rows to fill it from).
bool TextureCache::fillFromRows(Request& request, std::chrono::steady_clock::time_point deadline) {
    // The rows are taken from the job once. If an earlier request has already cached this file,
    // they are left alone and answer uses the cached texture.
    if (!request.rows && request.job && request.job->hasRows() && !getTextureForKey(request.file))
        request.rows = std::make_shared<RowUpload>(request.job->takeRows(), request.file);
    if (!request.rows)
        return true;
    if (!request.rows->advance(windowRenderer(), deadline))
        return false;
    // A failed fill yields no texture, so nothing is cached and answer passes null to the
    // callback.
    if (Texture* filled = request.rows->getTexture())
        addTexture(filled, request.file);
    request.rows.reset();
    return true;
}

void TextureCache::answer(Request& request) {
    Texture* texture = getTextureForKey(request.file);
    // The isEmpty test covers a decoded job that has no whole image to upload, such as one whose
    // rows could not be filled.
    if (!texture && request.job && request.job->isDecoded() && !request.job->getImage().isEmpty())
        texture = upload(request.job->getImage(), request.file);
    if (request.callback)
        request.callback(texture);
}

size_t TextureCache::pendingAsyncCount() const {
    return mRequests.size();
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    // The pointer is borrowed: the cache keeps its reference and the caller must retain the
    // texture to outlast a removal.
    auto found = mTextures.find(key);
    return found == mTextures.end() ? nullptr : found->second;
}

void TextureCache::addTexture(Texture* texture, const std::string& key) {
    if (!texture)
        return;
    auto found = mTextures.find(key);
    if (found != mTextures.end()) {
        // Without this return, adding the same texture again could release its last reference
        // before retain is reached.
        if (found->second == texture)
            return;
        found->second->release();
    }
    texture->retain();
    // A texture stored under several keys keeps the first as its own key.
    if (texture->getKey().empty())
        texture->setKey(key);
    mTextures[key] = texture;
}

void TextureCache::removeTexture(Texture* texture) {
    // The whole map is searched because one texture may sit under several keys, each with its own
    // reference to release.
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
    // Unclaimed prefetches go too, but queued async requests stay and still get their callbacks.
    mPrefetched.clear();
}

} // namespace engine
