// Arc-and-spin move used by flying coins and the aim-assist animation.
#include "toolkit/KxAnimationLib.h"

#include "engine/actions/BezierTo.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Spawn.h"

// Runs the curved flight and the turn side by side over one shared duration, so both end together;
// from (100, 100) the doubled control point is (30, 170), which bends the path before `to`.
engine::FiniteTimeAction* KxAnimationLib::createBezierMove(const engine::Vec2& from, const engine::Vec2& to,
                                                           float duration) {
    const engine::Vec2 control{from.x - 70.0f, from.y + 70.0f};
    const engine::BezierConfig arc{control, control, to};
    return engine::Spawn::create(engine::BezierTo::create(duration, arc),
                                 engine::RotateTo::create(duration, -720.0f));
}
