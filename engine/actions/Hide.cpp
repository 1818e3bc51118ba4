// Hide: makes the target invisible.
#include "engine/actions/Hide.h"

#include "engine/actions/Show.h"
#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create() {
    Hide* action = new Hide();
    action->autorelease();
    return action;
}

Hide* Hide::clone() const {
    return create();
}

// No earlier visibility is recorded, so the reverse is a plain Show even for a target that was
// already hidden.
ActionInstant* Hide::reverse() const {
    return Show::create();
}

void Hide::execute() {
    // mTarget is non-null here because ActionInstant::update returns early without one.
    mTarget->setVisible(false);
}

} // namespace engine
