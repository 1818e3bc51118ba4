// Sprite: a node that shows a rectangle of a texture, tinted by its colour and opacity.
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureCache.h"

namespace engine {

namespace {

// The uvs of a picture stored at `stored` (its origin in texels, its own unrotated size) for the
// quad corners bottom-left, bottom-right, top-left, top-right; a flip mirrors them.
void regionUvs(const Texture& texture, const Rect& stored, bool rotated, bool flipX, bool flipY,
               Vec2 uvs[4]) {
    // Texel positions are divided by the texture's pixel size, so the uvs run from 0 to 1 with v
    // growing downwards from the top row.
    const float tw = float(texture.getPixelsWide());
    const float th = float(texture.getPixelsHigh());
    const float w = stored.size.width;
    const float h = stored.size.height;
    const float left = stored.origin.x / tw;
    const float top = stored.origin.y / th;
    // Width and height trade places in a rotated region. In a 200 x 100 texture, a 30 x 10 picture
    // stored at (100, 50) covers 10 texels across and 30 down: u runs from 0.5 to 0.55 and v from
    // 0.5 to 0.8.
    if (rotated) {
        // Stored a quarter turn clockwise: the picture's top edge is the region's right side.
        const float right = (stored.origin.x + h) / tw;
        const float bottom = (stored.origin.y + w) / th;
        uvs[0] = {left, top};
        uvs[1] = {left, bottom};
        uvs[2] = {right, top};
        uvs[3] = {right, bottom};
    } else {
        const float right = (stored.origin.x + w) / tw;
        const float bottom = (stored.origin.y + h) / th;
        uvs[0] = {left, bottom};
        uvs[1] = {right, bottom};
        uvs[2] = {left, top};
        uvs[3] = {right, top};
    }
    // The swaps work on quad corners after rotation is resolved, so a flip mirrors the picture as
    // seen, not as stored. Both flips together give a half turn.
    if (flipX) {
        std::swap(uvs[0], uvs[1]);
        std::swap(uvs[2], uvs[3]);
    }
    if (flipY) {
        std::swap(uvs[0], uvs[2]);
        std::swap(uvs[1], uvs[3]);
    }
}

// Runs `init` on a new sprite. A failed one is deleted at once and null is returned; a good one is
// autoreleased, so a caller that keeps it must retain it.
template <typename Init> Sprite* makeSprite(Init init) {
    Sprite* sprite = new Sprite();
    if (!init(sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Texture* textureForFile(const std::string& file) {
    return TextureCache::instance().addImage(file);
}

SpriteFrame* frameForName(const std::string& name) {
    return SpriteFrameCache::instance().getSpriteFrameByName(name);
}

} // namespace

Sprite::Sprite() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

// Gives back the reference that setTexture() took.
Sprite::~Sprite() {
    if (mTexture) {
        mTexture->release();
    }
}

Sprite* Sprite::create() {
    return makeSprite([](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& imageFile) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(imageFile); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}

bool Sprite::init() {
    return Node::init();
}

bool Sprite::initWithFile(const std::string& imageFile) {
    Texture* texture = textureForFile(imageFile);
    if (!texture) {
        log("Sprite: cannot load image %s", imageFile.c_str());
        return false;
    }
    return initWithTexture(texture);
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture) {
        log("Sprite: texture is null");
        return false;
    }
    return initWithTexture(texture, Rect{Vec2::ZERO, texture->getContentSize()}, false);
}

// Unlike the overload without a rectangle, this one accepts a null texture: the sprite still takes
// the rectangle's size, but computeQuad() then has nothing to draw.
bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!init()) {
        return false;
    }
    setTexture(texture);
    // setTextureRect() leaves the offset alone, so one left by an earlier frame has to be cleared
    // here.
    mOffset = Vec2::ZERO;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: sprite frame is null");
        return false;
    }
    if (!init()) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = frameForName(frameName);
    if (!frame) {
        log("Sprite: no sprite frame named %s", frameName.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

// The sprite holds one reference to its texture. Setting the same texture again returns early and
// leaves the count, rectangle and opacity as they are.
void Sprite::setTexture(Texture* texture) {
    if (texture == mTexture) {
        return;
    }
    if (texture) {
        texture->retain();
    }
    if (mTexture) {
        mTexture->release();
    }
    mTexture = texture;
    mOpaque = mTexture && mTexture->isOpaque();
    // This must follow the assignment to mTexture, because setTextureRect() reads the new texture
    // to work out mOpaque.
    if (mTexture && mRect.size == Size::ZERO) {
        setTextureRect(Rect{Vec2::ZERO, mTexture->getContentSize()}, false, mTexture->getContentSize());
    }
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    mRect = rect;
    mRectRotated = rotated;
    // Any region of an opaque texture is opaque; a frame's own word holds only for the frame.
    mOpaque = mTexture && mTexture->isOpaque();
    // Parts are measured within the previous picture, so they must not outlive its rectangle. A
    // caller that has new parts assigns them after this call.
    mParts.clear();
    mPartOrigins.clear();
    setContentSize(untrimmedSize);
}

// The order matters: setTextureRect() clears the parts and resets mOpaque from the texture alone,
// so the frame's own opacity and parts are written after it.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: sprite frame is null");
        return;
    }
    frame->retain(); // the frame may hold the last reference to the texture we replace
    setTexture(frame->getTexture());
    mOffset = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // A frame can be fully opaque inside an atlas that has transparent texels elsewhere, so either
    // answer is enough.
    mOpaque = frame->isOpaque() || (mTexture && mTexture->isOpaque());
    mParts = frame->getParts();
    mPartOrigins = frame->getPartOrigins();
    frame->release();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    if (SpriteFrame* frame = frameForName(frameName)) {
        setSpriteFrame(frame);
    }
}

SpriteFrame* Sprite::getSpriteFrame() const {
    // The current content size is passed as the untrimmed size. Flips, blend mode and colour are
    // not part of the frame.
    SpriteFrame* frame =
        SpriteFrame::create(mTexture, mRect, mRectRotated, mOffset, getContentSize(), mOpaque);
    if (frame)
        frame->setParts(mParts, mPartOrigins);
    return frame;
}

// Compares where the texels come from and where they sit. The original size, the opacity and the
// visible part rectangles are not compared; a null frame gives false.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == mTexture && frame->getRect() == mRect &&
           frame->isRotated() == mRectRotated && frame->getOffset() == mOffset &&
           frame->getPartOrigins() == mPartOrigins;
}

bool Sprite::computeQuad(Vec2 corners[4], Vec2 uvs[4]) const {
    if (!mTexture || mRect.size.width <= 0.0f || mRect.size.height <= 0.0f || !mPartOrigins.empty()) {
        return false;
    }
    const Size& content = getContentSize();
    const float w = mRect.size.width;
    const float h = mRect.size.height;
    // The trimmed picture is centred in the content, then moved by the offset. With content 100 x
    // 80, a picture of 60 x 40 and offset (5, -10), it spans x 25 to 85 and y 10 to 50.
    const float x0 = (content.width - w) * 0.5f + mOffset.x;
    const float y0 = (content.height - h) * 0.5f + mOffset.y;
    corners[0] = {x0, y0};
    corners[1] = {x0 + w, y0};
    corners[2] = {x0, y0 + h};
    corners[3] = {x0 + w, y0 + h};

    // A flip changes only the uvs here; the corners and the trim offset are not mirrored.
    regionUvs(*mTexture, Rect{mRect.origin, Size{w, h}}, mRectRotated, mFlippedX, mFlippedY, uvs);
    return true;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity) {
    const Color3B& c = getColor();
    const Color4B color{c.r, c.g, c.b, displayedOpacity};
    // Blending is skipped only for opaque texels at full opacity in Alpha mode. At opacity 254, or
    // with another blend mode, mBlend is used unchanged.
    const bool covers = mOpaque && displayedOpacity == 255 && mBlend == BlendMode::Alpha;
    const BlendMode blend = covers ? BlendMode::Opaque : mBlend;
    // drawStoredParts() dereferences the texture without a check, so the null test belongs here.
    if (!mPartOrigins.empty()) {
        if (mTexture)
            drawStoredParts(renderer, world, color, blend);
        return;
    }
    Vec2 corners[4];
    Vec2 uvs[4];
    if (!computeQuad(corners, uvs)) {
        return;
    }
    // Parts are given in unflipped picture pixels, while a flip has already mirrored the uvs of
    // the whole quad. A part would then pick texels from the opposite side, so a flipped sprite is
    // drawn as one quad.
    if (mParts.empty() || mFlippedX || mFlippedY) {
        for (Vec2& corner : corners) {
            corner = world.apply(corner);
        }
        renderer.drawQuad(mTexture, corners, uvs, color, blend);
        return;
    }
    for (const Rect& part : mParts) {
        drawPart(renderer, world, corners, uvs, part, color, blend);
    }
}

void Sprite::drawPart(Renderer& renderer, const AffineTransform& world, const Vec2 corners[4],
                      const Vec2 uvs[4], const Rect& part, const Color4B& color, BlendMode blend) const {
    // The quad maps the picture affinely, so a part's corners and texture coordinates are the same
    // blend of the whole quad's; the picture's rows count from its top, the quad's y from its bottom.
    const float w = mRect.size.width;
    const float h = mRect.size.height;
    // These are fractions of the picture; computeQuad() has already ruled out a zero width or
    // height. In a 100 x 50 picture, a part at (10, 5) of 30 x 20 gives left 0.1, right 0.4,
    // bottom 0.5 and top 0.9.
    const float left = part.origin.x / w;
    const float right = (part.origin.x + part.size.width) / w;
    const float bottom = 1.0f - (part.origin.y + part.size.height) / h;
    const float top = 1.0f - part.origin.y / h;
    // Three corners are enough because the fourth follows from them, which also holds for the uvs
    // of a rotated frame.
    const auto at = [](const Vec2 q[4], float s, float t) {
        return q[0] + (q[1] - q[0]) * s + (q[2] - q[0]) * t;
    };
    // Read in pairs, these follow the corner order bottom-left, bottom-right, top-left, top-right.
    const float ss[4] = {left, right, left, right};
    const float ts[4] = {bottom, bottom, top, top};
    Vec2 partCorners[4];
    Vec2 partUvs[4];
    for (int i = 0; i < 4; ++i) {
        partCorners[i] = world.apply(at(corners, ss[i], ts[i]));
        partUvs[i] = at(uvs, ss[i], ts[i]);
    }
    renderer.drawQuad(mTexture, partCorners, partUvs, color, blend);
}

void Sprite::drawStoredParts(Renderer& renderer, const AffineTransform& world, const Color4B& color,
                             BlendMode blend) const {
    // Each part is its own quad at its place in the picture; a flip mirrors both the place and the
    // texels. The picture's rows count from its top, the content's y from its bottom.
    const Size& content = getContentSize();
    // Only the size of mRect counts here; the texels are found through mPartOrigins.
    const float w = mRect.size.width;
    const float h = mRect.size.height;
    const float x0 = (content.width - w) * 0.5f + mOffset.x;
    const float y0 = (content.height - h) * 0.5f + mOffset.y;
    // Both lists share the index, so mPartOrigins needs an entry for each part.
    for (size_t i = 0; i < mParts.size(); ++i) {
        const Rect& part = mParts[i];
        const Vec2& at = mPartOrigins[i];
        const float pw = part.size.width;
        const float ph = part.size.height;
        // In a picture 100 wide, a part at x 10 and 30 wide covers 10 to 40; flipped, it starts at
        // 100 - 10 - 30 = 60 and covers 60 to 90.
        const float left = x0 + (mFlippedX ? w - part.origin.x - pw : part.origin.x);
        const float bottom = y0 + (mFlippedY ? part.origin.y : h - part.origin.y - ph);
        Vec2 corners[4] = {
            {left, bottom}, {left + pw, bottom}, {left, bottom + ph}, {left + pw, bottom + ph}};
        Vec2 uvs[4];
        // The rotation applies to each part by itself, so the size passed is the part's unrotated
        // one.
        regionUvs(*mTexture, Rect{at, part.size}, mRectRotated, mFlippedX, mFlippedY, uvs);
        for (Vec2& corner : corners)
            corner = world.apply(corner);
        renderer.drawQuad(mTexture, corners, uvs, color, blend);
    }
}

} // namespace engine
