// ToggleVisibility: flips the target's visibility.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

// An instant action with no fields of its own, so clone and reverse need nothing but a fresh
// instance from create.
class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();

    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;

protected:
    void execute() override;

private:
    ToggleVisibility() = default;
};

} // namespace engine
