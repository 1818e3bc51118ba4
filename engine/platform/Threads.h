// Threads: whether this target can run work on threads of its own.
#pragma once

namespace engine::platform {

// The browser build has no threads; a desktop build can opt out with POPCOMB_NO_THREADS to exercise
// the same single-threaded paths.
#if defined(__EMSCRIPTEN__) || defined(POPCOMB_NO_THREADS)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

} // namespace engine::platform
