// SpriteFrame: a rectangle of a texture that a sprite shows.
#include "engine/textures/SpriteFrame.h"

#include "engine/base/Log.h"
#include "engine/textures/Texture.h"

namespace engine {

// Describes where a picture lies in a texture and holds a reference to that texture for as long as
// the frame lives. The picture is stored either whole at mRect or, once setParts has been given
// origins, as separate parts. createPiece has to find the stored region that holds a box under
// either layout, and it makes a new frame on the same texture.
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
    // A caller that keeps the frame must retain it.
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectInPixels) {
    return create(texture, rectInPixels, false, Vec2::ZERO, rectInPixels.size);
}

void SpriteFrame::setParts(std::vector<Rect> parts, std::vector<Vec2> origins) {
    mParts = std::move(parts);
    mPartOrigins = std::move(origins);
    // Origins pair with parts by index, so a list of another length is dropped while the parts
    // themselves stay.
    if (!mPartOrigins.empty() && mPartOrigins.size() != mParts.size()) {
        log("SpriteFrame: %zu part origins for %zu parts; the parts are read from the frame's rectangle",
            mPartOrigins.size(), mParts.size());
        mPartOrigins.clear();
    }
}

SpriteFrame* SpriteFrame::createPiece(const Rect& box) const {
    const Size& size = mRect.size;
    // Flips y: in a picture 50 high, a box 10 high with its bottom at 5 has its top at 50 - 5 - 10
    // = 35.
    const Rect wanted{{box.origin.x, size.height - box.origin.y - box.size.height}, box.size}; // from the top
    if (!(mOriginalSize == size) || !Rect{Vec2::ZERO, size}.containsRect(wanted))
        return nullptr;
    // The stored region that holds the piece: the whole picture at mRect.origin, or one part.
    Rect region{Vec2::ZERO, size};
    Vec2 regionAt = mRect.origin;
    if (!mPartOrigins.empty()) {
        size_t i = 0;
        while (i < mParts.size() && !mParts[i].containsRect(wanted))
            ++i;
        // One part must hold the whole box; a box spread over two parts gives null.
        if (i == mParts.size())
            return nullptr;
        region = mParts[i];
        regionAt = mPartOrigins[i];
    }
    const Vec2 inRegion = wanted.origin - region.origin;
    // Stored a quarter turn clockwise, the region's bottom edge is its stored left side.
    const float fromRegionBottom = region.size.height - inRegion.y - box.size.height;
    // With a region of height 50 and a 20x10 box at (10, 35) from its top left, the unrotated
    // piece lies at (10, 35) from regionAt. Rotated, it lies at (50 - 35 - 10, 10) = (5, 10). The
    // new rectangle keeps the unrotated size either way.
    const Vec2 at = regionAt + (mRotated ? Vec2{fromRegionBottom, inRegion.x} : inRegion);
    return create(mTexture, Rect{at, box.size}, mRotated, Vec2::ZERO, box.size, mOpaque);
}

bool SpriteFrame::describesSameAs(const SpriteFrame& other) const {
    // Textures are compared by identity, not by content.
    return mTexture == other.mTexture && mRect == other.mRect && mRotated == other.mRotated &&
           mOffset == other.mOffset && mOriginalSize == other.mOriginalSize && mParts == other.mParts &&
           mPartOrigins == other.mPartOrigins;
}

} // namespace engine
