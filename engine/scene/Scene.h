// Scene: the root of a scene graph the Director can run.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

// Content size = the design size; anchor (0, 0).
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

} // namespace engine
