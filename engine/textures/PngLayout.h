// PngLayout: the chunk structure of a PNG file, checked before the decoder reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// The decoder trusts chunk lengths: one that runs past the end of the file makes it read on
// for ever. Every chunk must lie within the file, IHDR must come first with a picture of at
// most kMaxSide on either side, an IDAT must follow and IEND must close the chunks.
class PngLayout {
public:
    static constexpr uint32_t kMaxSide = 4096;

    // Empty when the layout is sound, else why it is not.
    static std::string check(const uint8_t* data, size_t size);
};

} // namespace engine
