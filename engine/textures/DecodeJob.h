// DecodeJob: one texture file to decode for an asynchronous load.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "engine/textures/Image.h"
#include "engine/textures/TextureKey.h"
#include "engine/textures/TextureRows.h"

namespace engine {

// Filled in by whichever decoder runs it. The image, the rows and `decoded` may be read only once
// isFinished() is true; run() publishes them.
class DecodeJob {
public:
    enum class Output {
        Image,
        // RGBA containers are only opened, for their rows to be read later; other files decode whole.
        RowsWherePossible,
    };
    DecodeJob(std::string file, std::optional<TextureKey> key, Output output = Output::Image);

    void run();
    bool isFinished() const { return mFinished.load(std::memory_order_acquire); }
    bool isDecoded() const { return mDecoded; }
    const Image& getImage() const { return mImage; }
    // The finished image for whoever answers the request, which may take its pixels.
    Image& getImage() { return mImage; }
    // The opened rows of a decoded RGBA container (Output::RowsWherePossible), or null.
    std::unique_ptr<TextureRows> takeRows() { return std::move(mRows); }
    bool hasRows() const { return mRows != nullptr; }
    const std::string& getFile() const { return mFile; }
    const std::optional<TextureKey>& getKey() const { return mKey; }

private:
    void decodeForRows(const TextureKey* key);

    const std::string mFile;
    const std::optional<TextureKey> mKey;
    const Output mOutput;
    Image mImage;
    std::unique_ptr<TextureRows> mRows;
    bool mDecoded = false;
    std::atomic<bool> mFinished{false};
};

} // namespace engine
