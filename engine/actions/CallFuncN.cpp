// CallFuncN: calls a function with the target.
#include "engine/actions/CallFuncN.h"

namespace engine {

CallFuncN::CallFuncN(std::function<void(Node*)> function) : mFunction(std::move(function)) {}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    CallFuncN* action = new CallFuncN(std::move(function));
    action->autorelease();
    return action;
}

CallFuncN* CallFuncN::clone() const {
    return create(mFunction);
}

CallFuncN* CallFuncN::reverse() const {
    return clone();
}

void CallFuncN::execute() {
    if (mFunction) {
        // A copy: the call may destroy this action (and the function object with it).
        auto function = mFunction;
        function(mTarget);
    }
}

} // namespace engine
