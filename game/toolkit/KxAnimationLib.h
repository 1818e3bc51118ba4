// Ready-made actions shared by the effects.
#pragma once

#include "engine/base/Vec2.h"

namespace engine {
class FiniteTimeAction;
}

class KxAnimationLib {
public:
    // Arc to `to` (both control points at from + (-70, 70)) while turning once anticlockwise.
    // The caller places the node at `from` first. Returns an autoreleased action.
    static engine::FiniteTimeAction* createBezierMove(const engine::Vec2& from, const engine::Vec2& to,
                                                      float duration);
};
