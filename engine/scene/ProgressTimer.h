// ProgressTimer: shows a part of a sprite's picture that grows with a percentage (bar mode).
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Sprite;

// The shown part, in fractions of the content: along an axis whose bar change rate is 1 it covers
// percentage / 100 of the length, placed around the midpoint and kept inside the content (midpoint
// 0 fills from the left or bottom edge); along an axis with rate 0 it covers everything. The sprite
// is not a child: its picture, tint and flips are drawn by the timer, with the timer's opacity.
// Content size = the sprite's; anchor (0.5, 0.5). Percentages outside 0-100 are drawn clamped.
class ProgressTimer : public Node {
public:
    enum class Type { Bar };

    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setType(Type type) { mType = type; }
    Type getType() const { return mType; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return mMidpoint; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return mBarChangeRate; }
    // Stored as given; the drawing clamps it.
    void setPercentage(float percentage) { mPercentage = percentage; }
    float getPercentage() const { return mPercentage; }
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return mSprite; }

    // The shown part of the content, in content points.
    Rect shownRect() const;

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity) override;

    ~ProgressTimer() override;

private:
    Sprite* mSprite = nullptr;
    Type mType = Type::Bar;
    Vec2 mMidpoint{0.5f, 0.5f};
    Vec2 mBarChangeRate{1.0f, 1.0f};
    float mPercentage = 0.0f;
};

} // namespace engine
