// Hide: makes the target invisible.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class Hide : public ActionInstant {
public:
    static Hide* create();

    Hide* clone() const override;
    ActionInstant* reverse() const override;

protected:
    void execute() override;

private:
    Hide() = default;
};

} // namespace engine
