// The timed bars' fraction and end.
#include "toolkit/BarTiming.h"

BarStep timedBarStep(bool increasing, float elapsed, float duration) {
    if (increasing) {
        const float ratio = elapsed / duration;
        return {ratio, ratio > 1.0f};
    }
    const float ratio = 1.0f - elapsed / duration;
    return {ratio, ratio < 0.0f};
}
