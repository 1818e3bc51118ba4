// FramePolledTextureDecoder: decodes on the main thread, a slice of time in each frame.
#pragma once

#include <deque>

#include "engine/textures/TextureDecoder.h"

namespace engine {

// For targets without threads. Each advance() decodes at least one job, then more while the
// frame's slice lasts, so a long queue spreads over frames instead of stalling one.
class FramePolledTextureDecoder : public TextureDecoder {
public:
    explicit FramePolledTextureDecoder(double sliceSeconds = kDefaultSliceSeconds);

    void submit(std::shared_ptr<DecodeJob> job) override;
    void advance(bool finishAll) override;

    static constexpr double kDefaultSliceSeconds = 0.008;

private:
    double mSliceSeconds;
    std::deque<std::shared_ptr<DecodeJob>> mQueue;
};

} // namespace engine
