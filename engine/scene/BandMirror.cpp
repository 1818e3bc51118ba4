// BandMirror: carries a picture that covers the design area on into the bands of the frame.
#include "engine/scene/BandMirror.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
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
    const Vec2 origin = director->getVisibleOrigin();
    const Size visible = director->getVisibleSize();
    if (area.width <= 0.0f || area.height <= 0.0f) {
        return;
    }
    const auto [firstX, lastX] = tileRange(origin.x, origin.x + visible.width, area.width);
    const auto [firstY, lastY] = tileRange(origin.y, origin.y + visible.height, area.height);
    const AffineTransform picture = mPicture->getNodeToWorldTransform();
    for (int j = firstY; j <= lastY; ++j) {
        for (int i = firstX; i <= lastX; ++i) {
            if (i == 0 && j == 0) {
                continue; // the design area: the picture's own
            }
            const auto [sx, tx] = tileAxis(i, area.width);
            const auto [sy, ty] = tileAxis(j, area.height);
            const AffineTransform tile{sx, 0.0f, 0.0f, sy, tx, ty};
            mPicture->draw(renderer, picture.concat(tile), displayedOpacity);
        }
    }
}

} // namespace engine
