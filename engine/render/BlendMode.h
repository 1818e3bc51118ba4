// BlendMode: how a drawn quad combines with what is already in the frame.
#pragma once

namespace engine {

enum class BlendMode {
    Alpha,    // straight alpha: dst = src * a + dst * (1 - a)
    Additive, // dst = src * a + dst
    Opaque,   // dst = src: what Alpha gives for pixels of full alpha, without reading the frame
};

} // namespace engine
