// The first node of a class in a subtree, for tests that look for a screen's parts.
#pragma once

#include "engine/scene/Node.h"

// Depth first, children in their order.
template <typename T> T* findNode(engine::Node* root) {
    if (auto* found = dynamic_cast<T*>(root)) {
        return found;
    }
    for (engine::Node* child : root->getChildren()) {
        if (T* found = findNode<T>(child)) {
            return found;
        }
    }
    return nullptr;
}
