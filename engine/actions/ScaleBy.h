// ScaleBy: multiplies the target's scale over a duration.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);

    ScaleBy* clone() const override;
    // Scales by the reciprocal factors (a zero factor cannot be undone: null).
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ScaleBy(float duration, float scaleX, float scaleY);

    float mFactorX, mFactorY;
    float mStartX = 1.0f, mStartY = 1.0f;
};

} // namespace engine
