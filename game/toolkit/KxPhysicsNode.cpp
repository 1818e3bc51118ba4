// Semi-implicit Euler step of the physics node.
#include "toolkit/KxPhysicsNode.h"

// Moves a target node frame by frame. The factory parents the new node to its target, and
// registUpdate() stores a callback and starts the updates, in which update() steps velocity, then
// position, then runs the callback.
KxPhysicsNode* KxPhysicsNode::createKxPhysicsNode(engine::Node* target) {
    auto* node = new KxPhysicsNode();
    if (target == nullptr || !node->init()) {
        delete node;
        return nullptr;
    }
    node->_target = target;
    target->addChild(node);
    node->autorelease();
    return node;
}

KxPhysicsNode::~KxPhysicsNode() = default;

void KxPhysicsNode::update(float dt) {
    if (!_target->isVisible()) {
        return;
    }
    // With velocity 0, acceleration -100 and dt 0.1, velocity becomes -10 first, so the position
    // already drops by 1 in this same frame.
    if (_acceleX != 0.0f || _acceleY != 0.0f) {
        _velocityX += _acceleX * dt;
        _velocityY += _acceleY * dt;
    }
    if (_velocityX != 0.0f || _velocityY != 0.0f) {
        const engine::Vec2 position = _target->getPosition();
        _target->setPosition(position.x + dt * _velocityX, position.y + dt * _velocityY);
    }
    if (_updateCallback) {
        // A copy: the callback may replace itself or destroy this node with its target.
        UpdateCallback callback = _updateCallback;
        callback(this);
    }
}

void KxPhysicsNode::registUpdate(const UpdateCallback& callback) {
    _updateCallback = callback;
    scheduleUpdate();
}

void KxPhysicsNode::unRegistUpdate() {
    unscheduleUpdate();
    _updateCallback = nullptr;
}
