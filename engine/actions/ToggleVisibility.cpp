// ToggleVisibility: flips the target's visibility.
#include "engine/actions/ToggleVisibility.h"

#include "engine/scene/Node.h"

namespace engine {

// Inverts whatever visibility the target has when execute runs, so a second run undoes the first
// and reverse can return the same kind of action as clone.
ToggleVisibility* ToggleVisibility::create() {
    ToggleVisibility* action = new ToggleVisibility();
    action->autorelease();
    return action;
}

ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}

ToggleVisibility* ToggleVisibility::reverse() const {
    return create();
}

void ToggleVisibility::execute() {
    mTarget->setVisible(!mTarget->isVisible());
}

} // namespace engine
