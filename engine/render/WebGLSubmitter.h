// WebGLSubmitter: the browser's way of drawing a stretch of batches, straight through WebGL.
#pragma once

#include <GLES2/gl2.h>
#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/BatchList.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture;

// SDL's WebGL renderer re-sends the vertex layout and rebinds the texture for each of its draws, and
// draws each batch on its own. Here a stretch of batches (one target and clip) goes up as one
// interleaved vertex buffer, through a vertex array bound once, with a shader that samples one of
// four textures chosen per vertex: batches that take turns between a few atlases become one draw per
// blend-mode change, and a texture is bound only when its unit holds another. SDL keeps clearing,
// switching targets and reading pixels; it draws nothing itself, so the state it caches for drawing
// is never relied on; clears go through here too, so SDL's command queue stays empty and SDL sends
// WebGL nothing at present. Texture unit 0 is left to SDL (it binds there to upload).
class WebGLSubmitter {
public:
    WebGLSubmitter() = default;
    ~WebGLSubmitter();
    WebGLSubmitter(const WebGLSubmitter&) = delete;
    WebGLSubmitter& operator=(const WebGLSubmitter&) = delete;

    // Draws the batches of `pending` into SDL's current target, as `view` says; returns the draws made.
    int submit(BatchList& pending, Renderer& renderer, const Renderer::DeviceView& view);
    // Clears SDL's current target (all of it) to `color`.
    void clear(const Color4B& color);
    // SDL may have used the array buffer binding since (it does whenever it runs its command queue,
    // at present and when the target changes): the next submit binds it again.
    void beginFrame();
    void targetChanged();
    // A texture's device texture going away: no unit may be taken to still hold it.
    void forget(const Texture* texture);

private:
    static constexpr int kUnits = 4;
    struct GpuVertex {
        float x, y;
        uint8_t r, g, b, a;
        float u, v;
        uint8_t slot, pad[3];
    };
    struct Draw {
        GLint first;
        GLsizei count;
        BlendMode blend;
        std::array<GLuint, kUnits> textures; // 0: the unit's texture does not matter
    };

    bool ensureProgram();
    GLuint textureId(const Texture* texture, SDL_Texture* device);
    void build(BatchList& pending, Renderer& renderer);
    int slotFor(GLuint texture, Draw& draw);
    void bindLayout();
    void upload();
    void setView(const Renderer::DeviceView& view);
    void applyBlend(BlendMode blend);
    void bindTextures(const Draw& draw);

    GLuint mProgram = 0;
    GLint mMapLocation = -1;
    GLuint mBuffer = 0;
    size_t mBufferBytes = 0;
    GLuint mVertexArray = 0;
    bool mFailed = false;
    bool mBufferBound = false;
    bool mPointersSet = false;
    std::optional<uint32_t> mClearColor; // RGBA; unknown until the first clear sets it
    std::array<float, 4> mMap{};
    std::array<GLint, 4> mViewport{};
    std::optional<bool> mBlending;          // unknown until first set
    std::optional<BlendMode> mBlendFunction; // the blended mode the blend function is set for
    std::array<GLuint, kUnits> mBound{};
    int mActiveUnit = 0;
    std::unordered_map<const Texture*, GLuint> mIds;
    std::vector<GpuVertex> mVertices;
    std::vector<Draw> mDraws;
};

} // namespace engine
