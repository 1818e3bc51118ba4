// WebGLSubmitter: the browser's way of drawing a stretch of batches, straight through WebGL.
#pragma once

#include <GLES2/gl2.h>
#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/BatchList.h"

namespace engine {

class Renderer;
class Texture;

// SDL's WebGL renderer re-sends the vertex layout and rebinds the texture for each of its draws, and
// draws each batch on its own. Here a stretch of batches (one target and clip) goes up as one
// interleaved vertex buffer, through a vertex array bound once, with a shader that samples one of
// four textures chosen per vertex: batches that take turns between a few atlases become one draw per
// blend-mode change, and a texture is bound only when its unit holds another. SDL keeps clearing,
// switching targets and reading pixels; it draws nothing itself, so the state it caches for drawing
// is never relied on. Texture unit 0 is left to SDL (it binds there to upload).
class WebGLSubmitter {
public:
    explicit WebGLSubmitter(SDL_Renderer* sdl);
    ~WebGLSubmitter();
    WebGLSubmitter(const WebGLSubmitter&) = delete;
    WebGLSubmitter& operator=(const WebGLSubmitter&) = delete;

    // Draws batches [0, count) of `pending` into SDL's current target and clip; returns the draws made.
    int submit(BatchList& pending, Renderer& renderer);
    // The next frame rebinds program and vertex array once (anything could have run in between).
    void beginFrame();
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
    void setView();
    void applyBlend(BlendMode blend);
    void bindTextures(const Draw& draw);

    SDL_Renderer* mSdl;
    GLuint mProgram = 0;
    GLint mMapLocation = -1;
    GLuint mBuffer = 0;
    size_t mBufferBytes = 0;
    GLuint mVertexArray = 0;
    bool mFailed = false;
    bool mLayoutBound = false;
    bool mPointersSet = false;
    std::array<float, 4> mMap{};
    std::array<GLint, 4> mViewport{};
    int mBlend = -1;
    std::array<GLuint, kUnits> mBound{};
    int mActiveUnit = 0;
    std::unordered_map<const Texture*, GLuint> mIds;
    std::vector<GpuVertex> mVertices;
    std::vector<Draw> mDraws;
};

} // namespace engine
