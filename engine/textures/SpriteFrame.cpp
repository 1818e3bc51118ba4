// SpriteFrame: a rectangle of a texture that a sprite shows.
#include "engine/textures/SpriteFrame.h"

#include "engine/base/Log.h"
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

void SpriteFrame::setParts(std::vector<Rect> parts, std::vector<Vec2> origins) {
    mParts = std::move(parts);
    mPartOrigins = std::move(origins);
    if (!mPartOrigins.empty() && mPartOrigins.size() != mParts.size()) {
        log("SpriteFrame: %zu part origins for %zu parts; the parts are read from the frame's rectangle",
            mPartOrigins.size(), mParts.size());
        mPartOrigins.clear();
    }
}

SpriteFrame* SpriteFrame::createPiece(const Rect& box) const {
    const Size& size = mRect.size;
    const float fromTop = size.height - box.origin.y - box.size.height;
    const Rect wanted{{box.origin.x, fromTop}, box.size}; // picture pixels from its top left
    const auto holds = [](const Rect& outer, const Rect& inner) {
        return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
               inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width &&
               inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height;
    };
    if (!(mOriginalSize == size) || !holds(Rect{Vec2::ZERO, size}, wanted))
        return nullptr;
    if (!mPartOrigins.empty()) {
        for (size_t i = 0; i < mParts.size(); ++i) {
            const Rect& part = mParts[i];
            if (holds(part, wanted)) {
                const Vec2 inPart = wanted.origin - part.origin;
                const float fromPartBottom = part.size.height - inPart.y - box.size.height;
                const Vec2 at = mPartOrigins[i] + (mRotated ? Vec2{fromPartBottom, inPart.x} : inPart);
                return create(mTexture, Rect{at, box.size}, mRotated, Vec2::ZERO, box.size, mOpaque);
            }
        }
        return nullptr;
    }
    // Stored a quarter turn clockwise, the picture's bottom edge is the region's left side.
    const Vec2 at = mRotated ? Vec2{mRect.origin.x + box.origin.y, mRect.origin.y + box.origin.x}
                             : mRect.origin + wanted.origin;
    return create(mTexture, Rect{at, box.size}, mRotated, Vec2::ZERO, box.size, mOpaque);
}

bool SpriteFrame::describesSameAs(const SpriteFrame& other) const {
    return mTexture == other.mTexture && mRect == other.mRect && mRotated == other.mRotated &&
           mOffset == other.mOffset && mOriginalSize == other.mOriginalSize && mParts == other.mParts &&
           mPartOrigins == other.mPartOrigins;
}

} // namespace engine
