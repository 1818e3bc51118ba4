// Show: makes the target visible.
#include "engine/actions/Show.h"

#include "engine/actions/Hide.h"
#include "engine/scene/Node.h"

namespace engine {

// Switches the target visible in a single step; reverse gives a Hide, whatever the visibility was
// before.
Show* Show::create() {
    Show* action = new Show();
    action->autorelease();
    return action;
}

Show* Show::clone() const {
    return create();
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

void Show::execute() {
    mTarget->setVisible(true);
}

} // namespace engine
