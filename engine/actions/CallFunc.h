// CallFunc: calls a function.
#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

// The function may remove or destroy the target and stop any action, this one included.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);

    CallFunc* clone() const override;
    CallFunc* reverse() const override;

protected:
    void execute() override;

private:
    explicit CallFunc(std::function<void()> function);

    std::function<void()> mFunction;
};

} // namespace engine
