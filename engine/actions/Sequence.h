// Sequence: runs finite actions one after the other.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

// Time is split by the children's durations. Each child starts when its predecessor ends; instant
// children fire when their moment is reached, in order, even when one frame passes several of them.
// A child may stop the sequence or remove (even destroy) the target; the sequence then ends at once.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    template <typename... Actions> static Sequence* create(FiniteTimeAction* first, Actions*... rest) {
        return create({first, static_cast<FiniteTimeAction*>(rest)...});
    }
    // Null entries are skipped; an empty list makes a sequence that ends on its first step.
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    // The reversed children in reverse order; null when a child cannot be reversed.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    std::vector<FiniteTimeAction*> mActions;
    std::vector<double> mEnds; // cumulative end times
    size_t mCurrent = 0;
    bool mCurrentStarted = false;
};

} // namespace engine
