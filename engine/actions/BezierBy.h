// BezierBy: moves the target along a cubic Bezier path given by offsets.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/BezierConfig.h"

namespace engine {

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);

    BezierBy* clone() const override;
    // Runs the same curve backwards, back to the start.
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    BezierBy(float duration, const BezierConfig& config);

    BezierConfig mConfig;
    Vec2 mStart;
};

} // namespace engine
