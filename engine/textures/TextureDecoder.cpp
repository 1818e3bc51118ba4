// TextureDecoder: the choice of decoder for this target.
#include "engine/textures/TextureDecoder.h"

#include "engine/platform/Threads.h"
#include "engine/textures/FramePolledTextureDecoder.h"
#include "engine/textures/ThreadedTextureDecoder.h"

namespace engine {

std::unique_ptr<TextureDecoder> TextureDecoder::createForPlatform() {
    if constexpr (platform::kHasThreads)
        return std::make_unique<ThreadedTextureDecoder>();
    else
        return std::make_unique<FramePolledTextureDecoder>();
}

} // namespace engine
