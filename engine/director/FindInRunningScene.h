// findInRunningScene: the first node of a class in the running scene, depth first (for tools that
// drive the game from outside).
#pragma once

#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

template <typename Wanted> Wanted* findInRunningScene() {
    std::vector<Node*> open;
    if (Node* scene = Director::getInstance()->getRunningScene())
        open.push_back(scene);
    while (!open.empty()) {
        Node* node = open.back();
        open.pop_back();
        if (auto* wanted = dynamic_cast<Wanted*>(node))
            return wanted;
        for (Node* child : node->getChildren())
            open.push_back(child);
    }
    return nullptr;
}

} // namespace engine
