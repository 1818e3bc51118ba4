// Renderer: collects the frame's triangles and submits them to SDL in batches.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Rect.h"
#include "engine/render/BatchList.h"
#include "engine/render/BlendMode.h"
#include "engine/render/Vertex.h"

namespace engine {

class Texture;
class WebGLSubmitter;

// How a node draws: in its draw() it appends quads or triangles whose positions are already in world
// (design) points; it never calls SDL itself. The renderer maps design points to frame pixels with
// the view's design-resolution mapping (or the render target's), and submits one SDL_RenderGeometry
// per batch of triangles that share texture, blend mode and clip rectangle (in the browser, a
// WebGLSubmitter draws a stretch of batches in fewer calls). Texture null draws
// untextured (the vertex colour alone). Vertex colours carry tint and opacity (SDL ignores a
// texture's own colour and alpha modulation in geometry calls).
//
// The picture is that of drawing everything in append order, including across clip and
// render-target changes. Within one clip and target, geometry may join an earlier batch of its
// texture and blend mode when it overlaps nothing appended in between (BatchList), and geometry
// wholly outside the drawable area (the frame, the target, the clip) is left out.
//
// Render targets (for grid effects): a Texture made by Texture::createRenderTarget(w, h) may be
// pushed as the target; until the matching pop, appended geometry draws into it, with `area` (design
// points) mapped onto the whole target. The target is cleared to transparent when pushed. Afterwards
// the target texture can be drawn like any other texture (uv 0..1 covers the whole target,
// v = 0 at the top of `area`). What was pending outside the target stays pending through it.
//
// Hidden drawing is dropped: an opaque cover over everything drawing can show now (drawCover(), or
// an upright quad drawn with BlendMode::Opaque) hides whatever was appended before it in the same
// target and clip (and, on the frame with no clip, the frame's clear), which is never submitted.
class Renderer {
public:
    // Counters of what the last submitted frame held (tests and benchmarks read them).
    struct Stats {
        int quads = 0; // submitted (appended, neither outside the drawable area nor hidden)
        int triangles = 0;
        int geometryCalls = 0;
        int culledQuads = 0;  // appended wholly outside the drawable area
        long long pixels = 0; // the submitted triangles' area in target pixels (the fill asked for)
        bool cleared = false; // whether the frame's clear was submitted
    };

    // Where drawing goes now, in device pixels: the target's size (the frame's when no target is
    // pushed), whether that is a texture, and the clip (null: none).
    struct DeviceView {
        int width = 0;
        int height = 0;
        bool onTarget = false;
        const SDL_Rect* clip = nullptr;
    };

    // The renderer does not own `sdl`; it must outlive this object.
    explicit Renderer(SDL_Renderer* sdl);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Design space to frame pixels: pixel = viewportOrigin + design * scale, with y flipped so design
    // y = 0 is the bottom of the viewport. Set by the view whenever its frame or policy changes.
    void setDesignMapping(const Rect& viewportPixels, float scaleX, float scaleY, float designHeight);

    // Starts a new frame that is cleared to `clear` unless something covers it whole.
    void beginFrame(const Color4B& clear = Color4B::BLACK);
    // Submits everything pending. The view presents afterwards.
    void endFrame();

    // Appends one quad. Corners in world points, in the order bottom-left, bottom-right, top-left,
    // top-right; uvs in the same order.
    void drawQuad(Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], const Color4B& color,
                  BlendMode blend = BlendMode::Alpha);
    // Appends a solid rectangle given in local coordinates, mapped by `world`.
    void drawSolidRect(const Rect& local, const AffineTransform& world, const Color4B& color,
                       BlendMode blend = BlendMode::Alpha);
    // Appends an indexed triangle list (indices into `vertices`, three per triangle).
    void drawTriangles(Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                       BlendMode blend = BlendMode::Alpha);

    // Appends an opaque indexed triangle list (drawn without blending) that covers the whole of
    // `area` (world points), as the caller guarantees. When `area` covers everything drawing can show
    // now, what was appended before it there is hidden and dropped.
    void drawCover(Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                   const Rect& area);

    // Clip rectangles in world points (intersected with the enclosing one); pops restore.
    void pushClipRect(const Rect& world);
    void popClipRect();

    // The pixels a design-space size covers where drawing goes now (the frame or the pushed target).
    Size pixelSizeOf(const Size& design) const;

    void pushRenderTarget(Texture* target, const Rect& area);
    void popRenderTarget();

    // Submits the pending batches now (done automatically whenever the clip or the target change).
    void flush();

    DeviceView deviceView() const;

    const Stats& getStats() const { return mLastStats; }
    const Stats& getCurrentStats() const { return mStats; }
    SDL_Renderer* getSDLRenderer() const { return mSdl; }

    // Whether textures keep their pixels after uploading to this renderer (default: they drop them).
    void setKeepsTexturePixels(bool keep) { mKeepsTexturePixels = keep; }
    bool keepsTexturePixels() const { return mKeepsTexturePixels; }

    // Texture bookkeeping: a texture uploaded to this renderer registers here, so the device
    // textures can be dropped before the SDL renderer goes away.
    void registerTexture(Texture* texture);
    void unregisterTexture(Texture* texture);

private:
    struct Mapping {
        Rect viewport;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        float designHeight = 0.0f;
        SDL_FPoint toPixels(const Vec2& p) const;
    };
    struct TargetState {
        Texture* target;
        Mapping mapping;
        std::vector<Rect> clips;
    };

    BatchList& batches() { return mBatchLists[mTargets.size()]; }
    bool coversDrawableArea(const SDL_FPoint& topLeft, const SDL_FPoint& bottomRight) const;
    bool quadCoversDrawableArea(const SDL_FPoint points[4]) const;
    void hidePendingUnder(Texture* texture);
    void clearIfPending();
    void appendTurnedQuad(BatchList::Batch& batch, int cells, const Vec2 corners[4], const Vec2 uvs[4],
                          const SDL_Color& c);
    BatchList::Batch* batchFor(Texture* texture, BlendMode blend, const SDL_FPoint* points, size_t count);
    void submit(const BatchList::Batch& batch);
    void count(const BatchList::Batch& batch);
    void updateDrawableArea();
    void setDeviceClip(const SDL_Rect* pixels);
    void clearDevice(const Color4B& color);
    void applyClip();
    Rect currentClip() const;

    SDL_Renderer* mSdl;
    Mapping mScreenMapping;
    Mapping mMapping;
    std::vector<Rect> mClips;
    std::vector<TargetState> mTargets;

    // Pending batches of the frame (index 0) and of each pushed target (index = depth), kept with
    // their storage from frame to frame.
    std::vector<BatchList> mBatchLists;
    std::optional<Color4B> mPendingClear;
    SDL_FRect mDrawable{};           // where drawing can show now, in the pixels vertices are given in
    std::optional<SDL_Rect> mDeviceClip; // the clip in the current target's pixels (none: all of it)
    std::vector<SDL_FPoint> mPoints; // scratch for drawTriangles

    Stats mStats;
    Stats mLastStats;
    bool mKeepsTexturePixels = false;
    std::unordered_set<Texture*> mUploaded;
#ifdef __EMSCRIPTEN__
    // In the browser the batches go to WebGL directly; elsewhere through SDL_RenderGeometry.
    std::unique_ptr<WebGLSubmitter> mWebGL;
#endif
};

} // namespace engine
