// RowUpload: fills a texture from a container's rows, a band at a time, over as many frames as it takes.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/textures/PixelBuffer.h"
#include "engine/textures/TextureRows.h"

namespace engine {

class Renderer;
class Texture;

// Rows go straight from the inflater into the device copy through one small band, so a big atlas
// never sits in memory twice (decoded and uploaded) as a whole decode would have it.
class RowUpload {
public:
    RowUpload(std::unique_ptr<TextureRows> rows, std::string file);
    ~RowUpload();

    // Fills bands until the texture is whole or has failed, or `deadline` has passed after a band;
    // true once it is done either way. Without a renderer, the rest of the rows decode into memory
    // and the texture uploads later, as a whole decode's would.
    bool advance(Renderer* renderer, std::chrono::steady_clock::time_point deadline);
    // The whole texture once advance has returned true; null when it failed (logged).
    Texture* getTexture() const { return mFailed ? nullptr : mTexture; }

    RowUpload(const RowUpload&) = delete;
    RowUpload& operator=(const RowUpload&) = delete;

private:
    bool fillBand(Renderer& renderer);
    void readRest();
    void failWith(const std::string& why);

    std::unique_ptr<TextureRows> mRows;
    std::string mFile;
    Texture* mTexture = nullptr;
    PixelBuffer mBand;
    int mBandRows;
    bool mFailed = false;
};

} // namespace engine
