// ResolutionPolicy: how the design area is fitted into the view's frame.
#pragma once

namespace engine {

enum class ResolutionPolicy {
    ShowAll,  // uniform scale, the whole design area visible, letterboxed
    ExactFit, // independent x and y scales, the design area fills the frame
};

} // namespace engine
