// DecodeJob: one texture file to decode for an asynchronous load.
#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "engine/textures/Image.h"
#include "engine/textures/TextureKey.h"

namespace engine {

// Filled in by whichever decoder runs it. The image and `decoded` may be read only once
// isFinished() is true; run() publishes them.
class DecodeJob {
public:
    DecodeJob(std::string file, std::optional<TextureKey> key);

    void run();
    bool isFinished() const { return mFinished.load(std::memory_order_acquire); }
    bool isDecoded() const { return mDecoded; }
    const Image& getImage() const { return mImage; }
    // The finished image for whoever answers the request, which may take its pixels.
    Image& getImage() { return mImage; }
    const std::string& getFile() const { return mFile; }
    const std::optional<TextureKey>& getKey() const { return mKey; }

private:
    const std::string mFile;
    const std::optional<TextureKey> mKey;
    Image mImage;
    bool mDecoded = false;
    std::atomic<bool> mFinished{false};
};

} // namespace engine
