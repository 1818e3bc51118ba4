// Renderer: collects the frame's triangles and submits them to SDL in batches.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/textures/Texture.h"
#ifdef __EMSCRIPTEN__
#include "engine/render/WebGLSubmitter.h"
#endif

namespace engine {
namespace {

SDL_BlendMode toSdl(BlendMode blend) {
    switch (blend) {
    case BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
    case BlendMode::Opaque:
        return SDL_BLENDMODE_NONE;
    case BlendMode::Alpha:
        break;
    }
    return SDL_BLENDMODE_BLEND;
}

SDL_Color toSdl(const Color4B& c) {
    return {c.r, c.g, c.b, c.a};
}

// Rectangles that do not meet give a size of zero rather than a negative one.
Rect intersection(const Rect& a, const Rect& b) {
    const float minX = std::max(a.getMinX(), b.getMinX());
    const float minY = std::max(a.getMinY(), b.getMinY());
    const float maxX = std::min(a.getMaxX(), b.getMaxX());
    const float maxY = std::min(a.getMaxY(), b.getMaxY());
    return {minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY)};
}

// The point at (s, t) of a quad given as bottom-left, bottom-right, top-left, top-right.
Vec2 pointInQuad(const Vec2 q[4], float s, float t) {
    const Vec2 bottom = q[0] + (q[1] - q[0]) * s;
    const Vec2 top = q[2] + (q[3] - q[2]) * s;
    return bottom + (top - bottom) * t;
}

// Cells per side for a turned quad: each cell's pixel area times the texture's larger side stays
// well below 2^30, the most SDL's software triangle filler holds.
int turnedQuadCells(const SDL_FPoint points[4], const Texture* texture) {
    const SDL_FPoint& p0 = points[0];
    const SDL_FPoint& p1 = points[1];
    const SDL_FPoint& p2 = points[2];
    // The cross product of the two sides leaving the first corner is the area of the whole
    // parallelogram, so three corners are enough.
    const double pixelArea =
        std::fabs(double(p1.x - p0.x) * (p2.y - p0.y) - double(p1.y - p0.y) * (p2.x - p0.x));
    const double texels = texture ? std::max(texture->getPixelsWide(), texture->getPixelsHigh()) : 1.0;
    constexpr double kSafeProduct = double(1 << 27);
    // Cutting each side into n cells divides the area by n * n, hence the square root. A quad of
    // 1024 x 1024 pixels with a texture 2048 texels on its larger side gives 2^31 / 2^27 = 16, so
    // 4 cells per side. The result is held to 1..64, so a quad without area still gets one cell.
    return std::clamp(int(std::ceil(std::sqrt(pixelArea * texels / kSafeProduct))), 1, 64);
}

// Twice the triangles' area, summed, halved: the pixels a batch asks to fill.
long long coveredPixels(const BatchList::Batch& batch) {
    // Triangles are counted in full even where they overlap each other or reach past the drawable
    // area. The absolute value makes the winding irrelevant.
    double doubled = 0.0;
    for (size_t i = 0; i + 2 < batch.indices.size(); i += 3) {
        const SDL_FPoint& a = batch.vertices[size_t(batch.indices[i])].position;
        const SDL_FPoint& b = batch.vertices[size_t(batch.indices[i + 1])].position;
        const SDL_FPoint& c = batch.vertices[size_t(batch.indices[i + 2])].position;
        doubled += std::fabs(double(b.x - a.x) * (c.y - a.y) - double(b.y - a.y) * (c.x - a.x));
    }
    return std::llround(doubled * 0.5);
}

} // namespace

SDL_FPoint Renderer::Mapping::toPixels(const Vec2& p) const {
    // Design y grows upwards and pixel y downwards. With designHeight 320, scaleY 2 and a viewport
    // y of 10, a point at y = 320 lands on pixel row 10 and one at y = 0 on row 650.
    return {viewport.origin.x + p.x * scaleX, viewport.origin.y + (designHeight - p.y) * scaleY};
}

// One list exists from the start, because batches() indexes by target depth and depth 0 is the
// frame.
Renderer::Renderer(SDL_Renderer* sdl) : mSdl(sdl), mBatchLists(1) {
#ifdef __EMSCRIPTEN__
    mWebGL = std::make_unique<WebGLSubmitter>();
#endif
    updateDrawableArea();
}

Renderer::~Renderer() {
    // The loop runs over a copy: unregisterTexture() erases from mUploaded, and an erase during a
    // release would invalidate an iterator into the set itself.
    const std::vector<Texture*> uploaded(mUploaded.begin(), mUploaded.end());
    for (Texture* texture : uploaded) {
        texture->releaseDeviceTexture();
    }
}

void Renderer::setDesignMapping(const Rect& viewportPixels, float scaleX, float scaleY, float designHeight) {
    mScreenMapping = {viewportPixels, scaleX, scaleY, designHeight};
    // While a target is pushed its own mapping stays in force; beginFrame() takes up the stored
    // screen mapping.
    if (mTargets.empty()) {
        mMapping = mScreenMapping;
    }
}

void Renderer::beginFrame(const Color4B& clear) {
    mStats = {};
    // Targets, clips and batches left from an unfinished frame are discarded without being drawn.
    // mTargets has to be empty before anything is appended, as its size selects the batch list.
    mTargets.clear();
    mClips.clear();
    for (BatchList& list : mBatchLists) {
        list.clear();
    }
    mMapping = mScreenMapping;
#ifdef __EMSCRIPTEN__
    mWebGL->beginFrame();
#endif
    SDL_SetRenderTarget(mSdl, nullptr);
    setDeviceClip(nullptr);
    // The viewport is asked for after the target and clip are reset, because the drawable area is
    // taken from both.
    updateDrawableArea();
    // The clear is only noted here, which lets a full opaque cover cancel it before it reaches the
    // device.
    mPendingClear = clear;
}

void Renderer::endFrame() {
    // Each pop flushes the list of its own target and restores the enclosing one, so after the
    // loop the frame's list is the current one and the flush below draws it last.
    while (!mTargets.empty()) {
        log("Renderer: a render target was not popped");
        popRenderTarget();
    }
    flush();
    mLastStats = mStats;
}

// The frame's clear goes first, ahead of the first submission to the frame (or at its end).
void Renderer::clearIfPending() {
    // With a target pushed the clear has to wait, since it would wipe the target instead of the
    // frame.
    if (!mPendingClear || !mTargets.empty()) {
        return;
    }
    clearDevice(*mPendingClear);
    mPendingClear.reset();
    mStats.cleared = true;
}

// The batch to append to, or null when the points lie wholly outside the drawable area.
BatchList::Batch* Renderer::batchFor(Texture* texture, BlendMode blend, const SDL_FPoint* points,
                                     size_t count) {
    // The box starts from the first point, so count must be at least 1. drawTriangles() ensures
    // this by returning early on empty input.
    float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (size_t i = 1; i < count; ++i) {
        x0 = std::min(x0, points[i].x);
        y0 = std::min(y0, points[i].y);
        x1 = std::max(x1, points[i].x);
        y1 = std::max(y1, points[i].y);
    }
    const SDL_FRect bounds{x0, y0, x1 - x0, y1 - y0};
    // A margin of a pixel keeps anything that might still touch an edge pixel.
    if (x1 < mDrawable.x - 1.0f || y1 < mDrawable.y - 1.0f || x0 > mDrawable.x + mDrawable.w + 1.0f ||
        y0 > mDrawable.y + mDrawable.h + 1.0f) {
        return nullptr;
    }
    // The bounds are recorded in the batch at once, so the caller has to append the matching
    // geometry to it. The reference is good only until another batch is started, which may move
    // the storage.
    return &batches().batchFor(texture, blend, bounds);
}

void Renderer::drawQuad(Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], const Color4B& color,
                        BlendMode blend) {
    SDL_FPoint points[4];
    for (int i = 0; i < 4; ++i) {
        points[i] = mMapping.toPixels(corners[i]);
    }
    // Hiding comes before the append, as it empties the current list and would otherwise drop the
    // cover along with what lies under it.
    if (blend == BlendMode::Opaque && quadCoversDrawableArea(points)) {
        hidePendingUnder(texture);
    }
    BatchList::Batch* batch = batchFor(texture, blend, points, 4);
    if (!batch) {
        ++mStats.culledQuads;
        return;
    }
    const SDL_Color c = toSdl(color);
    // Corners 0 and 1 are the ends of the bottom edge. If only v changes along it, the texture
    // lies a quarter turn against the quad; an upright or mirrored texture changes u there and
    // takes the plain path below.
    if (uvs[0].x == uvs[1].x && uvs[0].y != uvs[1].y) {
        appendTurnedQuad(*batch, turnedQuadCells(points, texture), corners, uvs, c);
    } else {
        // Indices count from the start of the batch, so they are shifted by the vertices already
        // in it. With 8 present, the quad adds the indices 8, 9, 10 and 10, 9, 11, two triangles
        // sharing the diagonal from bottom-right to top-left.
        const int base = int(batch->vertices.size());
        const SDL_Vertex quad[4] = {{points[0], c, {uvs[0].x, uvs[0].y}},
                                    {points[1], c, {uvs[1].x, uvs[1].y}},
                                    {points[2], c, {uvs[2].x, uvs[2].y}},
                                    {points[3], c, {uvs[3].x, uvs[3].y}}};
        batch->vertices.insert(batch->vertices.end(), quad, quad + 4);
        const int pair[6] = {base, base + 1, base + 2, base + 2, base + 1, base + 3};
        batch->indices.insert(batch->indices.end(), pair, pair + 6);
    }
    ++batch->quads;
}

// Texture turned a quarter against the quad (rotated atlas frames). SDL's software renderer copies
// two-triangle rectangles as a blit that ignores such a turn, so each cell is a fan of four
// triangles around its centre. Its triangle filler multiplies a triangle's doubled pixel area by
// texel coordinates in 32 bits, which overflows for big quads far into a big texture, so the quad
// is cut into cells small enough to stay within that range.
void Renderer::appendTurnedQuad(BatchList::Batch& batch, int cells, const Vec2 corners[4], const Vec2 uvs[4],
                                const SDL_Color& c) {
    // Each cell adds 5 vertices and 12 indices, sharing none with its neighbours: 4 cells per side
    // give 80 vertices and 192 indices. The quad is still counted once, by drawQuad().
    for (int row = 0; row < cells; ++row) {
        for (int col = 0; col < cells; ++col) {
            // Neighbouring cells compute their common edge from the same fraction, so their
            // corners agree there and no seam opens.
            const float s0 = float(col) / cells, s1 = float(col + 1) / cells;
            const float t0 = float(row) / cells, t1 = float(row + 1) / cells;
            const float ss[5] = {s0, s1, s0, s1, (s0 + s1) * 0.5f};
            const float ts[5] = {t0, t0, t1, t1, (t0 + t1) * 0.5f};
            const int base = int(batch.vertices.size());
            for (int i = 0; i < 5; ++i) {
                const Vec2 uv = pointInQuad(uvs, ss[i], ts[i]);
                batch.vertices.push_back(
                    {mMapping.toPixels(pointInQuad(corners, ss[i], ts[i])), c, {uv.x, uv.y}});
            }
            // The fan goes round the cell as bottom-left, bottom-right, top-right, top-left, each
            // edge joined to the centre at base + 4. Corners 2 and 3 are stored as top-left and
            // top-right, hence the step from 3 to 2.
            const int fan[12] = {base,     base + 1, base + 4, base + 1, base + 3, base + 4,
                                 base + 3, base + 2, base + 4, base + 2, base,     base + 4};
            batch.indices.insert(batch.indices.end(), fan, fan + 12);
        }
    }
}

void Renderer::drawSolidRect(const Rect& local, const AffineTransform& world, const Color4B& color,
                             BlendMode blend) {
    const Vec2 corners[4] = {world.apply(Vec2{local.getMinX(), local.getMinY()}),
                             world.apply(Vec2{local.getMaxX(), local.getMinY()}),
                             world.apply(Vec2{local.getMinX(), local.getMaxY()}),
                             world.apply(Vec2{local.getMaxX(), local.getMaxY()})};
    // These follow the corner order with v = 1 at the bottom. As u changes along the bottom edge,
    // a solid rectangle always stays a plain quad of two triangles.
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    drawQuad(nullptr, corners, uvs, color, blend);
}

void Renderer::drawTriangles(Texture* texture, const std::vector<Vertex>& vertices,
                             const std::vector<int>& indices, BlendMode blend) {
    if (vertices.empty() || indices.empty()) {
        return;
    }
    // The mapped points serve twice, for the bounds and then as vertex positions, so each vertex
    // is mapped once. Clearing keeps the capacity for the next call.
    mPoints.clear();
    for (const Vertex& v : vertices) {
        mPoints.push_back(mMapping.toPixels(v.position));
    }
    BatchList::Batch* batch = batchFor(texture, blend, mPoints.data(), mPoints.size());
    if (!batch) {
        return;
    }
    const int base = int(batch->vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        batch->vertices.push_back({mPoints[i], toSdl(v.color), {v.uv.x, v.uv.y}});
    }
    for (int index : indices) {
        // Each index must lie within the vertices passed in; the shift by base then points it at
        // their copies in the batch.
        batch->indices.push_back(base + index);
    }
}

void Renderer::drawCover(Texture* texture, const std::vector<Vertex>& vertices,
                         const std::vector<int>& indices, const Rect& area) {
    // The top edge comes from the largest y of the area, because the mapping flips y.
    const SDL_FPoint topLeft = mMapping.toPixels({area.getMinX(), area.getMaxY()});
    const SDL_FPoint bottomRight = mMapping.toPixels({area.getMaxX(), area.getMinY()});
    if (coversDrawableArea(topLeft, bottomRight)) {
        hidePendingUnder(texture);
    }
    drawTriangles(texture, vertices, indices, BlendMode::Opaque);
}

bool Renderer::coversDrawableArea(const SDL_FPoint& topLeft, const SDL_FPoint& bottomRight) const {
    // The slack absorbs rounding in the mapping: an edge at 0.005 instead of 0 still counts as
    // covering, while one at 0.02 does not.
    constexpr float kSlack = 0.01f;
    return topLeft.x <= mDrawable.x + kSlack && topLeft.y <= mDrawable.y + kSlack &&
           bottomRight.x >= mDrawable.x + mDrawable.w - kSlack &&
           bottomRight.y >= mDrawable.y + mDrawable.h - kSlack;
}

// Everything pending in this target and clip lies under an opaque cover of `texture` about to be
// appended, unless that texture cannot be drawn.
void Renderer::hidePendingUnder(Texture* texture) {
    // submit() skips a batch whose texture has no device texture, so dropping what lies below such
    // a cover would leave a hole. A null texture is drawn from the vertex colours and needs no
    // such check.
    if (texture != nullptr && texture->getDeviceTexture(*this) == nullptr) {
        return;
    }
    batches().clear();
    // The clear fills the whole frame, so only a cover drawn on the frame without a clip can stand
    // in for it.
    if (mTargets.empty() && mClips.empty()) {
        mPendingClear.reset();
    }
}

// An opaque quad whose sides run along the frame's axes (corners bottom-left, bottom-right,
// top-left, top-right) and that covers the drawable area.
bool Renderer::quadCoversDrawableArea(const SDL_FPoint points[4]) const {
    // The comparison is exact, so even a slightly rotated quad is refused and hides nothing.
    // Mirrored quads pass, and the minima and maxima below put their edges back in order.
    const bool upright = points[0].x == points[2].x && points[1].x == points[3].x &&
                         points[0].y == points[1].y && points[2].y == points[3].y;
    return upright &&
           coversDrawableArea({std::min(points[0].x, points[1].x), std::min(points[0].y, points[2].y)},
                              {std::max(points[0].x, points[1].x), std::max(points[0].y, points[2].y)});
}

void Renderer::flush() {
    clearIfPending();
    BatchList& pending = batches();
#ifdef __EMSCRIPTEN__
    for (size_t i = 0; i < pending.size(); ++i) {
        count(pending[i]);
    }
    // The batches were counted beforehand, so only the number of draw calls is taken from the
    // submitter.
    mStats.geometryCalls += mWebGL->submit(pending, *this, deviceView());
#else
    for (size_t i = 0; i < pending.size(); ++i) {
        submit(pending[i]);
    }
#endif
    // The list is emptied after submission, so a second flush in a row draws nothing again.
    pending.clear();
}

void Renderer::submit(const BatchList::Batch& batch) {
    if (batch.indices.empty()) {
        return;
    }
    SDL_Texture* device = batch.texture ? batch.texture->getDeviceTexture(*this) : nullptr;
    // A batch whose texture cannot be supplied is left out entirely, from the picture and from the
    // counters, rather than drawn as plain colour.
    if (batch.texture && !device) {
        return;
    }
    // SDL takes the blend mode for geometry from the texture when there is one and from the
    // renderer's draw state otherwise. It is set for each batch, because one texture may be used
    // with several modes.
    if (device) {
        SDL_SetTextureBlendMode(device, toSdl(batch.blend));
    } else {
        SDL_SetRenderDrawBlendMode(mSdl, toSdl(batch.blend));
    }
    SDL_RenderGeometry(mSdl, device, batch.vertices.data(), int(batch.vertices.size()), batch.indices.data(),
                       int(batch.indices.size()));
    ++mStats.geometryCalls;
    count(batch);
}

void Renderer::count(const BatchList::Batch& batch) {
    if (batch.indices.empty()) {
        return;
    }
    mStats.quads += batch.quads;
    mStats.triangles += int(batch.indices.size() / 3);
    mStats.pixels += coveredPixels(batch);
}

Rect Renderer::currentClip() const {
    // There must be a clip on the stack; applyClip() deals with the empty case before calling
    // this.
    return mClips.back();
}

void Renderer::pushClipRect(const Rect& world) {
    // Pending batches were appended under the old clip, and batches do not record their clip, so
    // they have to be drawn before it changes.
    flush();
    // Storing the intersection means the top entry alone describes the effective clip. A clip
    // spanning x 50..150 inside one spanning 0..100 is stored as 50..100, and a pop needs no
    // recomputation.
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

void Renderer::updateDrawableArea() {
    SDL_Rect viewport{};
    SDL_RenderGetViewport(mSdl, &viewport);
    // Only the viewport's size is used: the area starts at 0, 0, like the pixels vertices are
    // given in. A device clip then replaces it, so culling and cover tests work against the clip.
    // This has to be called again after each change of target or clip.
    mDrawable = {0.0f, 0.0f, float(viewport.w), float(viewport.h)};
    if (mDeviceClip) {
        mDrawable = {float(mDeviceClip->x), float(mDeviceClip->y), float(mDeviceClip->w), float(mDeviceClip->h)};
    }
}

void Renderer::setDeviceClip(const SDL_Rect* pixels) {
    // The rectangle is copied because applyClip() passes the address of a local, while
    // deviceView() hands out a pointer that has to outlast it.
    mDeviceClip = pixels ? std::optional<SDL_Rect>(*pixels) : std::nullopt;
#ifndef __EMSCRIPTEN__
    SDL_RenderSetClipRect(mSdl, pixels);
#endif
}

// SDL's clear, or in the browser WebGL's (SDL then never draws, so its cached state stays its own).
void Renderer::clearDevice(const Color4B& color) {
#ifdef __EMSCRIPTEN__
    mWebGL->clear(color);
#else
    // This changes the renderer's draw blend mode, which submit() sets again before each
    // untextured batch.
    SDL_SetRenderDrawBlendMode(mSdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mSdl, color.r, color.g, color.b, color.a);
    SDL_RenderClear(mSdl);
#endif
}

void Renderer::applyClip() {
    if (mClips.empty()) {
        setDeviceClip(nullptr);
        updateDrawableArea();
        return;
    }
    const Rect clip = currentClip();
    const SDL_FPoint topLeft = mMapping.toPixels({clip.getMinX(), clip.getMaxY()});
    const SDL_FPoint bottomRight = mMapping.toPixels({clip.getMaxX(), clip.getMinY()});
    // Both edges are rounded and the size is taken from the rounded edges, so clips sharing an
    // edge meet without gap or overlap: 0..10.4 and 10.4..20.6 become 0..10 and 10..21. The size
    // is at least one pixel each way, even for an empty intersection.
    const int x0 = int(std::lround(topLeft.x));
    const int y0 = int(std::lround(topLeft.y));
    const SDL_Rect pixels{x0, y0, std::max(1, int(std::lround(bottomRight.x)) - x0),
                          std::max(1, int(std::lround(bottomRight.y)) - y0)};
    setDeviceClip(&pixels);
    updateDrawableArea();
}

Renderer::DeviceView Renderer::deviceView() const {
    SDL_Rect viewport{};
    SDL_RenderGetViewport(mSdl, &viewport);
    // The clip pointer refers to mDeviceClip, so the view is valid only until the clip or target
    // changes.
    return {viewport.w, viewport.h, !mTargets.empty(), mDeviceClip ? &*mDeviceClip : nullptr};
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
    // What is pending here waits for the pop, unless it draws the target as it was before.
    if (batches().uses(target)) {
        // This has to run before the push below, while batches() and SDL's target still belong to
        // the enclosing level.
        flush();
    }
    // The mapping and clips are saved before they are replaced, for popRenderTarget() to restore.
    // The push also raises the depth, so batches() now selects the target's list, added below when
    // this depth is reached for the first time.
    mTargets.push_back({target, mMapping, mClips});
    if (mBatchLists.size() <= mTargets.size()) {
        mBatchLists.emplace_back();
    }
    mClips.clear();
    const float sx = float(target->getPixelsWide()) / area.size.width;
    const float sy = float(target->getPixelsHigh()) / area.size.height;
    // The area's left edge maps to pixel 0 and its top edge to row 0. An area spanning x 100..300
    // on a target 400 pixels wide gives a scale of 2 and an origin of -200, so x = 100 maps to 0
    // and x = 300 to 400.
    mMapping = {Rect{-area.origin.x * sx, 0.0f, 0.0f, 0.0f}, sx, sy, area.getMaxY()};
    SDL_SetRenderTarget(mSdl, device);
    // Clips of the enclosing level are in its own pixels and do not apply in here, so the target
    // starts without one.
    setDeviceClip(nullptr);
    updateDrawableArea();
#ifdef __EMSCRIPTEN__
    mWebGL->targetChanged();
#endif
    clearDevice({0, 0, 0, 0});
}

void Renderer::popRenderTarget() {
    if (mTargets.empty()) {
        log("Renderer: popRenderTarget without a target");
        return;
    }
    // The target's batches are drawn while it is still SDL's target and its depth still selects
    // their list.
    flush();
    // The entry is copied, since pop_back() destroys the one on the stack.
    TargetState previous = mTargets.back();
    mTargets.pop_back();
    mMapping = previous.mapping;
    mClips = previous.clips;
    SDL_Texture* outer = mTargets.empty() ? nullptr : mTargets.back().target->getDeviceTexture(*this);
    SDL_SetRenderTarget(mSdl, outer);
#ifdef __EMSCRIPTEN__
    mWebGL->targetChanged();
#endif
    // This comes last because the device clip is computed from the restored mapping and clips, and
    // the drawable area from the restored target.
    applyClip();
}

void Renderer::registerTexture(Texture* texture) {
    mUploaded.insert(texture);
}

void Renderer::unregisterTexture(Texture* texture) {
    mUploaded.erase(texture);
#ifdef __EMSCRIPTEN__
    mWebGL->forget(texture);
#endif
    // Dropped while queued: its pending batches can no longer be drawn.
    for (BatchList& list : mBatchLists) {
        // The lists of all depths are searched, as batches of the frame or of an outer target may
        // still be waiting while an inner target is drawn. They hold plain pointers, which must
        // not be used once the texture is gone.
        list.forget(texture);
    }
}

} // namespace engine
