// RemoveSelf: removes the target from its parent (with cleanup).
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();

    RemoveSelf* clone() const override;

protected:
    void execute() override;

private:
    RemoveSelf() = default;
};

} // namespace engine
