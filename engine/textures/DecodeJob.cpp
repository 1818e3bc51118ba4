// DecodeJob: one texture file to decode for an asynchronous load.
#include "engine/textures/DecodeJob.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/textures/TextureContainer.h"

namespace engine {

DecodeJob::DecodeJob(std::string file, std::optional<TextureKey> key, Output output)
    : mFile(std::move(file)), mKey(key), mOutput(output) {}

void DecodeJob::run() {
    const TextureKey* key = mKey ? &*mKey : nullptr;
    if (mOutput == Output::Image)
        mDecoded = mImage.initWithFile(mFile, key);
    else
        decodeForRows(key);
    // Stored last and with release order, so a thread that sees isFinished() also sees the results
    // written above. It is set after a failed decode too, so isDecoded() must be checked as well.
    mFinished.store(true, std::memory_order_release);
}

void DecodeJob::decodeForRows(const TextureKey* key) {
    const auto bytes = Files::instance().readBytes(mFile);
    // PNG files have no rows to open, so they decode whole from the bytes already read.
    if (!bytes || bytes->empty() || Image::isPng(bytes->data(), bytes->size())) {
        mDecoded = bytes ? mImage.initWithData(bytes->data(), bytes->size(), mFile, key)
                         : mImage.initWithFile(mFile, key); // says why it cannot be read
        return;
    }
    std::string error;
    mRows = TextureContainer::openRows(bytes->data(), bytes->size(), key, &error);
    if (mRows) {
        // Without rows, an empty error means the file can still be decoded whole; an error text is
        // logged and mDecoded stays false.
        mDecoded = true;
    } else if (error.empty()) {
        mDecoded = mImage.initWithData(bytes->data(), bytes->size(), mFile, key);
    } else {
        log("Image: cannot decode texture \"%s\": %s", mFile.c_str(), error.c_str());
    }
}

} // namespace engine
