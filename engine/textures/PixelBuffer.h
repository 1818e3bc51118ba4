// PixelBuffer: a byte vector for decoded pixels that is not zero-filled when it grows.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace engine {

// An allocator whose value-less construct leaves bytes as they are: a decoder that fills the
// whole buffer anyway (inflate, a surface copy) writes each page once instead of twice.
template <typename T> struct UninitialisedAllocator : std::allocator<T> {
    template <typename U> struct rebind { using other = UninitialisedAllocator<U>; };
    UninitialisedAllocator() = default;
    template <typename U> UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}

    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Rows top to bottom, 4 bytes per pixel in R, G, B, A order, straight alpha.
using PixelBuffer = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;

} // namespace engine
