// DelayTime: waits for a duration.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// An interval whose update has no effect; instances come from create, which autoreleases them,
// since the constructor is private.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float t) override;

private:
    explicit DelayTime(float duration);
};

} // namespace engine
