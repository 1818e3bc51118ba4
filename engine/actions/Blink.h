// Blink: toggles the target's visibility a number of times over a duration.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// The target is hidden in the first half of each blink and shown in the second; stop() restores
// the visibility it had at the start.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);

    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Blink(float duration, int times);

    int mTimes;
    bool mOriginalVisible = true;
};

} // namespace engine
