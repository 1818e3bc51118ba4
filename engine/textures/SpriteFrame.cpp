// SpriteFrame: a rectangle of a texture that a sprite shows.
#include "engine/textures/SpriteFrame.h"

#include "engine/textures/Texture.h"

namespace engine {

// Describes one region of a texture with values that stay fixed after construction, and shares
// ownership of that texture. The constructor retains it and the destructor releases it, both
// allowing for a null texture. Frames are made through create().
SpriteFrame::SpriteFrame(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize)
    : mTexture(texture), mRect(rect), mRotated(rotated), mOffset(offset), mOriginalSize(originalSize) {
    if (mTexture) {
        mTexture->retain();
    }
}

SpriteFrame::~SpriteFrame() {
    if (mTexture) {
        mTexture->release();
    }
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectInPixels, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    SpriteFrame* frame = new SpriteFrame(texture, rectInPixels, rotated, offset, originalSize);
    // The creator's reference goes to the autorelease pool, so a caller that keeps the frame must
    // retain it.
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectInPixels) {
    // A zero offset and an original size equal to the rectangle's mean that nothing was trimmed.
    return create(texture, rectInPixels, false, Vec2::ZERO, rectInPixels.size);
}

bool SpriteFrame::describesSameAs(const SpriteFrame& other) const {
    // Textures are compared by pointer, so equal rectangles on two separate texture objects do not
    // match.
    return mTexture == other.mTexture && mRect == other.mRect && mRotated == other.mRotated &&
           mOffset == other.mOffset && mOriginalSize == other.mOriginalSize;
}

} // namespace engine
