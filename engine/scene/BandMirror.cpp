// BandMirror: carries a picture that covers the design area on into the bands of the frame.
#include "engine/scene/BandMirror.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

// Tiles beyond this many design areas from the centre are not drawn (a frame that wide is a
// window being dragged, not a screen).
constexpr int kMostTiles = 8;

// The tile `index` areas away along one axis: even tiles repeat the area, odd ones mirror it, so
// neighbouring tiles meet at a shared edge. Returns (scale, offset) of x' = scale * x + offset.
std::pair<float, float> tileAxis(int index, float length) {
    if (index % 2 == 0) {
        return {1.0f, float(index) * length};
    }
    return {-1.0f, float(index + 1) * length};
}

std::pair<int, int> tileRange(float from, float to, float length) {
    const int first = std::max(-kMostTiles, int(std::floor(from / length)));
    const int last = std::min(kMostTiles, int(std::ceil(to / length)) - 1);
    return {first, last};
}

} // namespace

BandMirror* BandMirror::create(Sprite* picture) {
    if (picture == nullptr) {
        return nullptr;
    }
    auto* mirror = new BandMirror(picture);
    mirror->init();
    mirror->autorelease();
    return mirror;
}

BandMirror::BandMirror(Sprite* picture) : mPicture(picture) {
    mPicture->retain();
}

BandMirror::~BandMirror() {
    mPicture->release();
}

void BandMirror::draw(Renderer& renderer, const AffineTransform&, uint8_t displayedOpacity) {
    const Director* director = Director::getInstance();
    const Size area = director->getWinSize();
    const Rect visible{director->getVisibleOrigin(), director->getVisibleSize()};
    Vec2 corners[4];
    Vec2 uvs[4];
    // A picture stored only as its parts has no single quad to mirror; its bands stay as they are.
    if (area.width <= 0.0f || area.height <= 0.0f || !mPicture->computeQuad(corners, uvs)) {
        return;
    }
    const AffineTransform picture = mPicture->getNodeToWorldTransform();
    const Color3B& c = mPicture->getColor();
    const Color4B color{c.r, c.g, c.b, displayedOpacity};
    const auto [firstX, lastX] = tileRange(visible.getMinX(), visible.getMaxX(), area.width);
    const auto [firstY, lastY] = tileRange(visible.getMinY(), visible.getMaxY(), area.height);
    for (int j = firstY; j <= lastY; ++j) {
        for (int i = firstX; i <= lastX; ++i) {
            if (i == 0 && j == 0) {
                continue; // the design area: the picture's own
            }
            const auto [sx, tx] = tileAxis(i, area.width);
            const auto [sy, ty] = tileAxis(j, area.height);
            const AffineTransform tile = picture.concat({sx, 0.0f, 0.0f, sy, tx, ty});
            Vec2 world[4];
            for (int k = 0; k < 4; ++k) {
                world[k] = tile.apply(corners[k]);
            }
            drawInside(renderer, visible, world, uvs, color);
        }
    }
}

// Only the part of the quad inside `visible` is drawn: a mirrored copy reaches far past the frame,
// and a software rasteriser is not made for such coordinates. The quad is a parallelogram with
// sides along the axes (the pictures this carries are not turned by other than quarter turns), so
// the part inside is the same blend of its corners and of its texture coordinates.
void BandMirror::drawInside(Renderer& renderer, const Rect& visible, const Vec2 world[4], const Vec2 uvs[4],
                            const Color4B& color) const {
    const Vec2 alongS = world[1] - world[0];
    const Vec2 alongT = world[2] - world[0];
    const float det = alongS.x * alongT.y - alongS.y * alongT.x;
    if (det == 0.0f) {
        return;
    }
    // (s, t) of a world point: the inverse of world[0] + alongS * s + alongT * t.
    const auto param = [&](Vec2 p) {
        const Vec2 d = p - world[0];
        return Vec2{(d.x * alongT.y - d.y * alongT.x) / det, (alongS.x * d.y - alongS.y * d.x) / det};
    };
    float s0 = 1.0f, s1 = 0.0f, t0 = 1.0f, t1 = 0.0f;
    for (const Vec2 corner :
         {Vec2{visible.getMinX(), visible.getMinY()}, Vec2{visible.getMaxX(), visible.getMinY()},
          Vec2{visible.getMinX(), visible.getMaxY()}, Vec2{visible.getMaxX(), visible.getMaxY()}}) {
        const Vec2 st = param(corner);
        s0 = std::min(s0, st.x);
        s1 = std::max(s1, st.x);
        t0 = std::min(t0, st.y);
        t1 = std::max(t1, st.y);
    }
    s0 = std::max(s0, 0.0f);
    t0 = std::max(t0, 0.0f);
    s1 = std::min(s1, 1.0f);
    t1 = std::min(t1, 1.0f);
    if (s0 >= s1 || t0 >= t1) {
        return;
    }
    const auto at = [](const Vec2 q[4], float s, float t) {
        return q[0] + (q[1] - q[0]) * s + (q[2] - q[0]) * t;
    };
    const float ss[4] = {s0, s1, s0, s1};
    const float ts[4] = {t0, t0, t1, t1};
    Vec2 partCorners[4];
    Vec2 partUvs[4];
    for (int k = 0; k < 4; ++k) {
        partCorners[k] = at(world, ss[k], ts[k]);
        partUvs[k] = at(uvs, ss[k], ts[k]);
    }
    renderer.drawQuad(mPicture->getTexture(), partCorners, partUvs, color, mPicture->getBlendMode());
}

} // namespace engine
