// CallFunc: calls a function.
#include "engine/actions/CallFunc.h"

namespace engine {

CallFunc::CallFunc(std::function<void()> function) : mFunction(std::move(function)) {}

CallFunc* CallFunc::create(std::function<void()> function) {
    CallFunc* action = new CallFunc(std::move(function));
    action->autorelease();
    return action;
}

CallFunc* CallFunc::clone() const {
    return create(mFunction);
}

CallFunc* CallFunc::reverse() const {
    return clone();
}

void CallFunc::execute() {
    if (mFunction) {
        // A copy: the call may destroy this action (and the function object with it).
        auto function = mFunction;
        function();
    }
}

} // namespace engine
