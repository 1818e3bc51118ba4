// RemoveSelf: removes the target from its parent (with cleanup).
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() {
    RemoveSelf* action = new RemoveSelf();
    action->autorelease();
    return action;
}

RemoveSelf* RemoveSelf::clone() const {
    return create();
}

void RemoveSelf::execute() {
    mTarget->removeFromParentAndCleanup(true);
}

} // namespace engine
