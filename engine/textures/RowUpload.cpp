// RowUpload: fills a texture from a container's rows, a band at a time, over as many frames as it takes.
#include "engine/textures/RowUpload.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/textures/Texture.h"

namespace engine {
namespace {

// Moves rows from a TextureRows source into a Texture across repeated advance() calls. The first
// call makes the texture, and each band is then read into mBand and uploaded at the row where
// reading had stopped. A failure sets mFailed, which ends the work and hides the texture from
// getTexture().
constexpr size_t kBandBytes = 256 * 1024;

} // namespace

// mRows is declared before mBandRows, so it is already set when the width is asked for. A width of
// 1024 gives 262144 / 4096 = 64 rows a band; a row longer than the band size still gives one.
RowUpload::RowUpload(std::unique_ptr<TextureRows> rows, std::string file)
    : mRows(std::move(rows)), mFile(std::move(file)),
      mBandRows(std::max(1, int(kBandBytes / (size_t(mRows->getWidth()) * 4)))) {}

RowUpload::~RowUpload() {
    if (mTexture)
        mTexture->release();
}

bool RowUpload::advance(Renderer* renderer, std::chrono::steady_clock::time_point deadline) {
    if (!mTexture && !mFailed) {
        mTexture = Texture::createForRows(mRows->getWidth(), mRows->getHeight());
        if (!mTexture) {
            failWith("no texture of its size can be made");
            return true;
        }
        // This reference is the one the destructor releases, also after a failure.
        mTexture->retain();
    }
    while (!mFailed && !mRows->isComplete()) {
        if (!renderer) {
            readRest();
            break;
        }
        if (!fillBand(*renderer))
            break;
        // The clock is read after a band, so a call whose deadline has already passed still makes
        // progress. A texture completed by that band falls through and reports done at once.
        if (std::chrono::steady_clock::now() >= deadline && !mRows->isComplete())
            return false;
    }
    // Swapping with an empty buffer frees the memory, which clear() would keep as capacity.
    PixelBuffer().swap(mBand);
    return true;
}

bool RowUpload::fillBand(Renderer& renderer) {
    // Taken before read() moves the row count on, since the band belongs at this row.
    const int top = mRows->getRowsRead();
    mBand.resize(size_t(mBandRows) * size_t(mRows->getWidth()) * 4);
    std::string error;
    const int count = mRows->read(mBand.data(), mBandRows, &error);
    if (count == 0) {
        failWith(error);
        return false;
    }
    if (!mTexture->uploadRows(renderer, top, count, mBand.data())) {
        failWith("the renderer refused its rows");
        return false;
    }
    return true;
}

// Without a renderer to fill, the rest decodes into memory and uploads when the texture is drawn.
void RowUpload::readRest() {
    const int width = mRows->getWidth();
    const int height = mRows->getHeight();
    PixelBuffer pixels(size_t(width) * size_t(height) * 4);
    const int top = mRows->getRowsRead();
    std::string error;
    // Rows already uploaded are not kept in memory, so a whole picture can be built only when none
    // has been read yet.
    if (top != 0 || mRows->read(pixels.data(), height, &error) != height) {
        failWith(top != 0 ? "its renderer went away while it was filled" : error);
        return;
    }
    Texture* whole = Texture::createWithPixels(std::move(pixels), width, height);
    if (!whole) {
        failWith("no texture of its size can be made");
        return;
    }
    whole->retain();
    // The texture made for rows gives way to the one holding all the pixels, whose reference is
    // now ours.
    mTexture->release();
    mTexture = whole;
}

void RowUpload::failWith(const std::string& why) {
    log("Image: cannot decode texture \"%s\": %s", mFile.c_str(), why.c_str());
    mFailed = true;
}

} // namespace engine
