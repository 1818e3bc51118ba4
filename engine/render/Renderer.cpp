// Renderer: collects the frame's triangles and submits them to SDL in batches.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/textures/Texture.h"

namespace engine {
namespace {

SDL_BlendMode toSdl(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_Color toSdl(const Color4B& c) {
    return {c.r, c.g, c.b, c.a};
}

Rect intersection(const Rect& a, const Rect& b) {
    const float minX = std::max(a.getMinX(), b.getMinX());
    const float minY = std::max(a.getMinY(), b.getMinY());
    const float maxX = std::min(a.getMaxX(), b.getMaxX());
    const float maxY = std::min(a.getMaxY(), b.getMaxY());
    return {minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY)};
}

} // namespace

SDL_FPoint Renderer::Mapping::toPixels(const Vec2& p) const {
    return {viewport.origin.x + p.x * scaleX, viewport.origin.y + (designHeight - p.y) * scaleY};
}

Renderer::Renderer(SDL_Renderer* sdl) : mSdl(sdl) {}

Renderer::~Renderer() {
    const std::vector<Texture*> uploaded(mUploaded.begin(), mUploaded.end());
    for (Texture* texture : uploaded) {
        texture->releaseDeviceTexture();
    }
}

void Renderer::setDesignMapping(const Rect& viewportPixels, float scaleX, float scaleY, float designHeight) {
    mScreenMapping = {viewportPixels, scaleX, scaleY, designHeight};
    if (mTargets.empty()) {
        mMapping = mScreenMapping;
    }
}

void Renderer::beginFrame(const Color4B& clear) {
    mStats = {};
    mTargets.clear();
    mClips.clear();
    mMapping = mScreenMapping;
    SDL_SetRenderTarget(mSdl, nullptr);
    SDL_RenderSetClipRect(mSdl, nullptr);
    SDL_SetRenderDrawBlendMode(mSdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mSdl, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(mSdl);
}

void Renderer::endFrame() {
    flush();
    while (!mTargets.empty()) {
        log("Renderer: a render target was not popped");
        popRenderTarget();
    }
    mLastStats = mStats;
}

void Renderer::switchState(Texture* texture, BlendMode blend) {
    if (texture != mBatchTexture || blend != mBatchBlend) {
        flush();
        mBatchTexture = texture;
        mBatchBlend = blend;
    }
}

void Renderer::drawQuad(Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], const Color4B& color,
                        BlendMode blend) {
    switchState(texture, blend);
    const int base = int(mBatchVertices.size());
    const SDL_Color c = toSdl(color);
    for (int i = 0; i < 4; ++i) {
        mBatchVertices.push_back({mMapping.toPixels(corners[i]), c, {uvs[i].x, uvs[i].y}});
    }
    if (uvs[0].x == uvs[1].x && uvs[0].y != uvs[1].y) {
        // Texture turned a quarter against the quad (rotated atlas frames). SDL's software renderer
        // copies two-triangle rectangles as a blit that ignores such a turn, so draw a fan of four
        // triangles around the centre instead.
        const Vec2 centre = (corners[0] + corners[3]) * 0.5f;
        const Vec2 uvCentre = (uvs[0] + uvs[3]) * 0.5f;
        mBatchVertices.push_back({mMapping.toPixels(centre), c, {uvCentre.x, uvCentre.y}});
        for (int index : {0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0, 4}) {
            mBatchIndices.push_back(base + index);
        }
        mStats.triangles += 2;
    } else {
        for (int index : {0, 1, 2, 2, 1, 3}) {
            mBatchIndices.push_back(base + index);
        }
    }
    ++mStats.quads;
    mStats.triangles += 2;
}

void Renderer::drawSolidRect(const Rect& local, const AffineTransform& world, const Color4B& color,
                             BlendMode blend) {
    const Vec2 corners[4] = {world.apply(Vec2{local.getMinX(), local.getMinY()}),
                             world.apply(Vec2{local.getMaxX(), local.getMinY()}),
                             world.apply(Vec2{local.getMinX(), local.getMaxY()}),
                             world.apply(Vec2{local.getMaxX(), local.getMaxY()})};
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    drawQuad(nullptr, corners, uvs, color, blend);
}

void Renderer::drawTriangles(Texture* texture, const std::vector<Vertex>& vertices,
                             const std::vector<int>& indices, BlendMode blend) {
    switchState(texture, blend);
    const int base = int(mBatchVertices.size());
    for (const Vertex& v : vertices) {
        mBatchVertices.push_back({mMapping.toPixels(v.position), toSdl(v.color), {v.uv.x, v.uv.y}});
    }
    for (int index : indices) {
        mBatchIndices.push_back(base + index);
    }
    mStats.triangles += int(indices.size() / 3);
}

void Renderer::flush() {
    if (mBatchIndices.empty()) {
        mBatchVertices.clear();
        return;
    }
    SDL_Texture* device = mBatchTexture ? mBatchTexture->getDeviceTexture(*this) : nullptr;
    if (device) {
        SDL_SetTextureBlendMode(device, toSdl(mBatchBlend));
    } else {
        SDL_SetRenderDrawBlendMode(mSdl, toSdl(mBatchBlend));
    }
    if (!mBatchTexture || device) {
        SDL_RenderGeometry(mSdl, device, mBatchVertices.data(), int(mBatchVertices.size()),
                           mBatchIndices.data(), int(mBatchIndices.size()));
        ++mStats.geometryCalls;
    }
    mBatchVertices.clear();
    mBatchIndices.clear();
}

Rect Renderer::currentClip() const {
    return mClips.back();
}

void Renderer::pushClipRect(const Rect& world) {
    flush();
    mClips.push_back(mClips.empty() ? world : intersection(mClips.back(), world));
    applyClip();
}

void Renderer::popClipRect() {
    flush();
    if (!mClips.empty()) {
        mClips.pop_back();
    }
    applyClip();
}

void Renderer::applyClip() {
    if (mClips.empty()) {
        SDL_RenderSetClipRect(mSdl, nullptr);
        return;
    }
    const Rect clip = currentClip();
    const SDL_FPoint topLeft = mMapping.toPixels({clip.getMinX(), clip.getMaxY()});
    const SDL_FPoint bottomRight = mMapping.toPixels({clip.getMaxX(), clip.getMinY()});
    const int x0 = int(std::lround(topLeft.x));
    const int y0 = int(std::lround(topLeft.y));
    const SDL_Rect pixels{x0, y0, std::max(1, int(std::lround(bottomRight.x)) - x0),
                          std::max(1, int(std::lround(bottomRight.y)) - y0)};
    SDL_RenderSetClipRect(mSdl, &pixels);
}

Size Renderer::pixelSizeOf(const Size& design) const {
    return {design.width * std::fabs(mMapping.scaleX), design.height * std::fabs(mMapping.scaleY)};
}

void Renderer::pushRenderTarget(Texture* target, const Rect& area) {
    if (!target || !target->isRenderTarget() || area.size.width <= 0.0f || area.size.height <= 0.0f) {
        log("Renderer: not a usable render target");
        return;
    }
    SDL_Texture* device = target->getDeviceTexture(*this);
    if (!device) {
        return;
    }
    flush();
    mTargets.push_back({target, mMapping, mClips});
    mClips.clear();
    const float sx = float(target->getPixelsWide()) / area.size.width;
    const float sy = float(target->getPixelsHigh()) / area.size.height;
    mMapping = {Rect{-area.origin.x * sx, 0.0f, 0.0f, 0.0f}, sx, sy, area.getMaxY()};
    SDL_SetRenderTarget(mSdl, device);
    SDL_RenderSetClipRect(mSdl, nullptr);
    SDL_SetRenderDrawBlendMode(mSdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mSdl, 0, 0, 0, 0);
    SDL_RenderClear(mSdl);
}

void Renderer::popRenderTarget() {
    if (mTargets.empty()) {
        log("Renderer: popRenderTarget without a target");
        return;
    }
    flush();
    TargetState previous = mTargets.back();
    mTargets.pop_back();
    mMapping = previous.mapping;
    mClips = previous.clips;
    SDL_Texture* outer = mTargets.empty() ? nullptr : mTargets.back().target->getDeviceTexture(*this);
    SDL_SetRenderTarget(mSdl, outer);
    applyClip();
}

void Renderer::registerTexture(Texture* texture) {
    mUploaded.insert(texture);
}

void Renderer::unregisterTexture(Texture* texture) {
    mUploaded.erase(texture);
    if (mBatchTexture == texture) {
        // Dropped while queued: the pending batch can no longer be drawn.
        mBatchVertices.clear();
        mBatchIndices.clear();
        mBatchTexture = nullptr;
    }
}

} // namespace engine
