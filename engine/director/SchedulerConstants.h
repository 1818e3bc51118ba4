// Constants shared by the scheduler and its callers.
#pragma once

#include <climits>

namespace engine {

// Repeat count of a timer that never ends.
inline constexpr unsigned kRepeatForever = UINT_MAX - 1;

} // namespace engine
