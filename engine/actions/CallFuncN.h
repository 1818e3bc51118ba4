// CallFuncN: calls a function with the target.
#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

// The function may remove or destroy the target and stop any action, this one included.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);

    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;

protected:
    void execute() override;

private:
    explicit CallFuncN(std::function<void(Node*)> function);

    std::function<void(Node*)> mFunction;
};

} // namespace engine
