// SpriteFrame: a rectangle of a texture that a sprite shows.
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/RefCounted.h"
#include "engine/base/Vec2.h"

#include <utility>
#include <vector>

namespace engine {

class Texture;

// `rect` is in texture pixels with the origin at the texture's top-left corner (y down); its width
// and height are the picture's own, unrotated size. A rotated frame is stored a quarter turn
// clockwise in the texture: the picture's top edge runs down the region's right side, and the region
// covers rect.size.height x rect.size.width texels from rect.origin. `offset` moves the trimmed
// picture from the centre of the untrimmed `originalSize` (points, y up). An `opaque` frame has full
// alpha in every texel of its region, so drawing it at full opacity needs no blending.
class SpriteFrame : public RefCounted {
public:
    static SpriteFrame* create(Texture* texture, const Rect& rectInPixels, bool rotated, const Vec2& offset,
                               const Size& originalSize, bool opaque = false);
    // Unrotated, untrimmed.
    static SpriteFrame* create(Texture* texture, const Rect& rectInPixels);

    Texture* getTexture() const { return mTexture; }
    const Rect& getRect() const { return mRect; }
    bool isRotated() const { return mRotated; }
    const Vec2& getOffset() const { return mOffset; }
    const Size& getOriginalSize() const { return mOriginalSize; }
    bool isOpaque() const { return mOpaque; }
    // The parts of the picture that hold all its visible texels (pixels from the picture's top-left
    // corner, unrotated); empty when the whole picture is to be drawn. A large picture that is mostly
    // see-through (a frame around the board) then costs only its visible area to fill.
    const std::vector<Rect>& getParts() const { return mParts; }
    // `origins`, when given, one per part: the picture is stored only as its parts, each at its
    // origin (texture pixels, top-left) and turned when the frame is; the frame's rectangle then
    // gives only the picture's size.
    void setParts(std::vector<Rect> parts, std::vector<Vec2> origins = {});
    const std::vector<Vec2>& getPartOrigins() const { return mPartOrigins; }
    bool storesPartsApart() const { return !mPartOrigins.empty(); }

    // A new (autoreleased) untrimmed frame of the part of this untrimmed picture inside `box`
    // (picture pixels, origin at its bottom left, y up); null when the picture is trimmed or the box
    // does not lie in what is stored of it (one of its parts, for a frame stored as its parts).
    SpriteFrame* createPiece(const Rect& box) const;

    // Same texture, rectangle, rotation, offset and size.
    bool describesSameAs(const SpriteFrame& other) const;

private:
    SpriteFrame(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                const Size& originalSize, bool opaque);
    ~SpriteFrame() override;

    Texture* mTexture;
    Rect mRect;
    bool mRotated;
    Vec2 mOffset;
    Size mOriginalSize;
    bool mOpaque;
    std::vector<Rect> mParts;
    std::vector<Vec2> mPartOrigins;
};

} // namespace engine
