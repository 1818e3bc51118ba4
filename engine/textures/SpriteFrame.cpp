// SpriteFrame: a rectangle of a texture that a sprite shows.
#include "engine/textures/SpriteFrame.h"

#include "engine/textures/Texture.h"

namespace engine {

SpriteFrame::SpriteFrame(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize, bool opaque)
    : mTexture(texture), mRect(rect), mRotated(rotated), mOffset(offset), mOriginalSize(originalSize),
      mOpaque(opaque) {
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
                                 const Size& originalSize, bool opaque) {
    SpriteFrame* frame = new SpriteFrame(texture, rectInPixels, rotated, offset, originalSize, opaque);
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectInPixels) {
    return create(texture, rectInPixels, false, Vec2::ZERO, rectInPixels.size);
}

bool SpriteFrame::describesSameAs(const SpriteFrame& other) const {
    return mTexture == other.mTexture && mRect == other.mRect && mRotated == other.mRotated &&
           mOffset == other.mOffset && mOriginalSize == other.mOriginalSize;
}

} // namespace engine
