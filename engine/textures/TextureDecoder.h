// TextureDecoder: where the texture cache's asynchronous decodes run.
#pragma once

#include <memory>

namespace engine {

class DecodeJob;

// Jobs are finished in the order they were submitted. Both calls come from the main thread.
class TextureDecoder {
public:
    virtual ~TextureDecoder() = default;

    // The decoder for this target: a worker thread where threads exist, decodes polled from the
    // frame loop where they do not.
    static std::unique_ptr<TextureDecoder> createForPlatform();

    virtual void submit(std::shared_ptr<DecodeJob> job) = 0;
    // Called once per frame before finished jobs are collected. With `finishAll`, every job
    // submitted so far is finished on return.
    virtual void advance(bool finishAll) = 0;
};

} // namespace engine
