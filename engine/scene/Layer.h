// Layer: a full-screen container node.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

// Content size = the design size; anchor (0, 0).
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

} // namespace engine
