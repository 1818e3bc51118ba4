// DecodeJob: one texture file to decode for an asynchronous load.
#include "engine/textures/DecodeJob.h"

#include <utility>

namespace engine {

DecodeJob::DecodeJob(std::string file, std::optional<TextureKey> key) : mFile(std::move(file)), mKey(key) {}

void DecodeJob::run() {
    mDecoded = mImage.initWithFile(mFile, mKey ? &*mKey : nullptr);
    mFinished.store(true, std::memory_order_release);
}

} // namespace engine
