// GLContextAttrs: the colour, depth and stencil sizes a window asks its drawing context for.
#pragma once

namespace engine {

// The defaults are SDL's own.
struct GLContextAttrs {
    int redBits = 3;
    int greenBits = 3;
    int blueBits = 2;
    int alphaBits = 0;
    int depthBits = 16;
    int stencilBits = 0;

    bool operator==(const GLContextAttrs&) const = default;
};

} // namespace engine
