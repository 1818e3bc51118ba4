// Ballistic motion for the node it is attached to: velocity, constant acceleration, per-frame callback.
#pragma once

#include "engine/scene/Node.h"

#include <functional>

// An invisible child of the node it moves. Velocity is integrated before position. While the target
// is hidden nothing moves and the callback is not called. The node never stops by itself: the
// callback decides when the motion ends.
class KxPhysicsNode : public engine::Node {
public:
    using UpdateCallback = std::function<void(KxPhysicsNode*)>;

    // Attaches a new physics node to target; the motion starts with registUpdate().
    static KxPhysicsNode* createKxPhysicsNode(engine::Node* target);

    ~KxPhysicsNode() override;

    virtual float getVelocityX() const { return _velocityX; }
    virtual void setVelocityX(float velocity) { _velocityX = velocity; }
    virtual float getVelocityY() const { return _velocityY; }
    virtual void setVelocityY(float velocity) { _velocityY = velocity; }
    virtual float getAcceleX() const { return _acceleX; }
    virtual void setAcceleX(float acceleration) { _acceleX = acceleration; }
    virtual float getAcceleY() const { return _acceleY; }
    virtual void setAcceleY(float acceleration) { _acceleY = acceleration; }

    void update(float dt) override;

    void registUpdate(const UpdateCallback& callback);
    void unRegistUpdate();

    // Heights in the target's parent space for the callback's own use.
    float _floorY = 0.0f;
    float _fadeY = 0.0f;

private:
    KxPhysicsNode() = default;

    float _velocityX = 0.0f;
    float _velocityY = 0.0f;
    float _acceleX = 0.0f;
    float _acceleY = 0.0f;
    engine::Node* _target = nullptr;
    UpdateCallback _updateCallback;
};
