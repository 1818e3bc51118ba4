// Sprite: a node that shows a rectangle of a texture, tinted by its colour and opacity.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/render/BlendMode.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture;

// Anchor (0.5, 0.5) by default. The content size is the frame's untrimmed size. Changing the
// texture or frame keeps position, scale, rotation, parent and children.
// create(file) goes through TextureCache; createWithSpriteFrameName through SpriteFrameCache.
// Factories return null (and log) when the picture cannot be found.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& imageFile);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;
    virtual bool initWithFile(const std::string& imageFile);
    virtual bool initWithTexture(Texture* texture);
    virtual bool initWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& frameName);

    // Keeps the current rectangle when one is set; a sprite without a rectangle takes the whole texture.
    virtual void setTexture(Texture* texture);
    Texture* getTexture() const { return mTexture; }
    // `rect` in texture pixels (origin top-left); `untrimmedSize` becomes the content size.
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    void setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }
    const Rect& getTextureRect() const { return mRect; }
    bool isTextureRectRotated() const { return mRectRotated; }
    virtual void setSpriteFrame(SpriteFrame* frame);
    // Logs and keeps the current frame when the name is unknown.
    void setSpriteFrame(const std::string& frameName);
    // A new (autoreleased) frame describing what the sprite shows now.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped) { mFlippedX = flipped; }
    void setFlippedY(bool flipped) { mFlippedY = flipped; }
    bool isFlippedX() const { return mFlippedX; }
    bool isFlippedY() const { return mFlippedY; }
    void setBlendMode(BlendMode blend) { mBlend = blend; }
    BlendMode getBlendMode() const { return mBlend; }
    // Every texel it shows has full alpha.
    bool isOpaque() const { return mOpaque; }
    // Moves the trimmed picture inside the content (points, y up; from the centre).
    const Vec2& getOffsetPosition() const { return mOffset; }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity) override;

    // The quad this sprite draws: corners in content space and matching uvs, in the order
    // bottom-left, bottom-right, top-left, top-right. False when there is nothing to draw, and for a
    // frame stored only as its parts, which has no quad of its own.
    bool computeQuad(Vec2 corners[4], Vec2 uvs[4]) const;

    Sprite();
    ~Sprite() override;

private:
    void drawPart(Renderer& renderer, const AffineTransform& world, const Vec2 corners[4], const Vec2 uvs[4],
                  const Rect& part, const Color4B& color, BlendMode blend) const;
    void drawStoredParts(Renderer& renderer, const AffineTransform& world, const Color4B& color,
                         BlendMode blend) const;

    Texture* mTexture = nullptr;
    Rect mRect;
    bool mRectRotated = false;
    Vec2 mOffset;
    bool mFlippedX = false;
    bool mFlippedY = false;
    BlendMode mBlend = BlendMode::Alpha;
    // Every texel shown has full alpha: drawn at full opacity with Alpha, it needs no blending.
    bool mOpaque = false;
    // The frame's visible parts (picture pixels from its top left); empty: the whole quad.
    std::vector<Rect> mParts;
    // Where each part is stored when the frame holds only its parts; empty: read through mRect.
    std::vector<Vec2> mPartOrigins;
};

} // namespace engine
