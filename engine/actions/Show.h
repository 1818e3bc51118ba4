// Show: makes the target visible.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class Show : public ActionInstant {
public:
    static Show* create();

    Show* clone() const override;
    ActionInstant* reverse() const override;

protected:
    void execute() override;

private:
    Show() = default;
};

} // namespace engine
