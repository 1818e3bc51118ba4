// WebGLSubmitter: the browser's way of drawing a stretch of batches, straight through WebGL.
#include "engine/render/WebGLSubmitter.h"

// The vertex-array functions (an extension in WebGL 1, core in WebGL 2).
#define GL_GLEXT_PROTOTYPES 1
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstddef>

#include "engine/base/Log.h"
#include "engine/textures/Texture.h"

namespace engine {
namespace {

constexpr uint8_t kUntextured = 4;

// Pixels to clip space: x_clip = x * map[0] + map[2], y_clip = y * map[1] + map[3].
const char* const kVertexShader = R"(
uniform vec4 u_map;
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_uv;
attribute float a_slot;
varying vec4 v_color;
varying vec2 v_uv;
varying float v_slot;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    v_slot = a_slot;
    gl_Position = vec4(a_position * u_map.xy + u_map.zw, 0.0, 1.0);
}
)";

const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
#define UV_PRECISION highp
#else
#define UV_PRECISION mediump
#endif
precision mediump float;
uniform sampler2D u_texture0;
uniform sampler2D u_texture1;
uniform sampler2D u_texture2;
uniform sampler2D u_texture3;
varying vec4 v_color;
varying UV_PRECISION vec2 v_uv;
varying float v_slot;
void main() {
    vec4 texel = vec4(1.0);
    if (v_slot < 0.5) texel = texture2D(u_texture0, v_uv);
    else if (v_slot < 1.5) texel = texture2D(u_texture1, v_uv);
    else if (v_slot < 2.5) texel = texture2D(u_texture2, v_uv);
    else if (v_slot < 3.5) texel = texture2D(u_texture3, v_uv);
    gl_FragColor = texel * v_color;
}
)";

GLuint compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[512] = {};
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        log("WebGLSubmitter: a shader does not compile: %s", text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

WebGLSubmitter::~WebGLSubmitter() {
    if (mVertexArray)
        glDeleteVertexArraysOES(1, &mVertexArray);
    if (mBuffer)
        glDeleteBuffers(1, &mBuffer);
    if (mProgram)
        glDeleteProgram(mProgram);
}

bool WebGLSubmitter::ensureProgram() {
    if (mProgram || mFailed)
        return mProgram != 0;
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    mFailed = true;
    if (!vertex || !fragment)
        return false;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_uv");
    glBindAttribLocation(program, 3, "a_slot");
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        log("WebGLSubmitter: the shaders do not link");
        glDeleteProgram(program);
        return false;
    }
    mProgram = program;
    mFailed = false;
    glUseProgram(mProgram);
    // The program and the vertex array stay bound: SDL draws nothing in the browser.
    const char* const samplers[kUnits] = {"u_texture0", "u_texture1", "u_texture2", "u_texture3"};
    for (int i = 0; i < kUnits; ++i)
        glUniform1i(glGetUniformLocation(mProgram, samplers[i]), i + 1);
    mMapLocation = glGetUniformLocation(mProgram, "u_map");
    glGenBuffers(1, &mBuffer);
    glGenVertexArraysOES(1, &mVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
    if (mVertexArray)
        glBindVertexArrayOES(mVertexArray);
    for (GLuint i = 0; i < 4; ++i)
        glEnableVertexAttribArray(i);
    mBufferBound = true;
    return true;
}

void WebGLSubmitter::beginFrame() {
    mBufferBound = false;
}

void WebGLSubmitter::targetChanged() {
    mBufferBound = false;
}

// Draws leave the scissor test off, as a clear wants it.
void WebGLSubmitter::clear(const Color4B& color) {
    const uint32_t rgba = uint32_t(color.r) << 24 | uint32_t(color.g) << 16 | uint32_t(color.b) << 8 | color.a;
    if (rgba != mClearColor) {
        glClearColor(float(color.r) / 255.0f, float(color.g) / 255.0f, float(color.b) / 255.0f,
                     float(color.a) / 255.0f);
        mClearColor = rgba;
    }
    glClear(GL_COLOR_BUFFER_BIT);
}

void WebGLSubmitter::forget(const Texture* texture) {
    const auto found = mIds.find(texture);
    if (found == mIds.end())
        return;
    for (GLuint& bound : mBound) {
        if (bound == found->second)
            bound = 0;
    }
    mIds.erase(found);
}

// The texture's GL name, asked of SDL once (SDL binds it on unit 0, which is SDL's own).
GLuint WebGLSubmitter::textureId(const Texture* texture, SDL_Texture* device) {
    const auto found = mIds.find(texture);
    if (found != mIds.end())
        return found->second;
    GLint id = 0;
    if (SDL_GL_BindTexture(device, nullptr, nullptr) == 0)
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &id);
    mIds.emplace(texture, GLuint(id));
    return GLuint(id);
}

int WebGLSubmitter::submit(BatchList& pending, Renderer& renderer, const Renderer::DeviceView& view) {
    if (pending.size() == 0 || !ensureProgram())
        return 0;
    build(pending, renderer);
    if (mVertices.empty())
        return 0;
    bindLayout();
    upload();
    setView(view);
    const SDL_Rect* clip = view.clip;
    const bool clipped = clip != nullptr;
    if (clipped) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(clip->x, view.onTarget ? clip->y : view.height - clip->y - clip->h, clip->w, clip->h);
    }
    for (const Draw& draw : mDraws) {
        applyBlend(draw.blend);
        bindTextures(draw);
        glDrawArrays(GL_TRIANGLES, draw.first, draw.count);
    }
    // A clear wants the scissor test off, and SDL uploads on unit 0.
    if (clipped)
        glDisable(GL_SCISSOR_TEST);
    if (mActiveUnit != 0) {
        glActiveTexture(GL_TEXTURE0);
        mActiveUnit = 0;
    }
    return int(mDraws.size());
}

// The stretch's vertices, one after another, and the draws over them: a new draw where the blend
// mode changes or a fifth texture is wanted.
void WebGLSubmitter::build(BatchList& pending, Renderer& renderer) {
    mVertices.clear();
    mDraws.clear();
    for (size_t i = 0; i < pending.size(); ++i) {
        const BatchList::Batch& batch = pending[i];
        if (batch.indices.empty())
            continue;
        SDL_Texture* device = batch.texture ? batch.texture->getDeviceTexture(renderer) : nullptr;
        if (batch.texture && !device)
            continue;
        const GLuint texture = device ? textureId(batch.texture, device) : 0;
        if (device && texture == 0)
            continue;
        if (mDraws.empty() || mDraws.back().blend != batch.blend)
            mDraws.push_back({GLint(mVertices.size()), 0, batch.blend, {}});
        int slot = texture ? slotFor(texture, mDraws.back()) : kUntextured;
        if (slot < 0) {
            mDraws.push_back({GLint(mVertices.size()), 0, batch.blend, {}});
            slot = slotFor(texture, mDraws.back());
        }
        for (int index : batch.indices) {
            const SDL_Vertex& v = batch.vertices[size_t(index)];
            mVertices.push_back({v.position.x, v.position.y, v.color.r, v.color.g, v.color.b, v.color.a,
                                 v.tex_coord.x, v.tex_coord.y, uint8_t(slot), {}});
        }
        mDraws.back().count = GLsizei(GLint(mVertices.size()) - mDraws.back().first);
    }
    mDraws.erase(std::remove_if(mDraws.begin(), mDraws.end(), [](const Draw& d) { return d.count == 0; }),
                 mDraws.end());
}

// The unit the draw samples `texture` from: the one it already takes it from, else one that holds
// it already, else a free one; -1 when all four are taken.
int WebGLSubmitter::slotFor(GLuint texture, Draw& draw) {
    for (int i = 0; i < kUnits; ++i) {
        if (draw.textures[size_t(i)] == texture)
            return i;
    }
    for (int i = 0; i < kUnits; ++i) {
        if (draw.textures[size_t(i)] == 0 && mBound[size_t(i)] == texture) {
            draw.textures[size_t(i)] = texture;
            return i;
        }
    }
    for (int i = 0; i < kUnits; ++i) {
        if (draw.textures[size_t(i)] == 0) {
            draw.textures[size_t(i)] = texture;
            return i;
        }
    }
    return -1;
}

// Into the buffer's storage while it is big enough (the browser then allocates nothing).
void WebGLSubmitter::upload() {
    const size_t bytes = mVertices.size() * sizeof(GpuVertex);
    if (bytes > mBufferBytes) {
        mBufferBytes = std::max(bytes, mBufferBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mBufferBytes), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), mVertices.data());
}

void WebGLSubmitter::bindLayout() {
    if (!mBufferBound) {
        glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
        mBufferBound = true;
    }
    if (!mVertexArray || !mPointersSet) {
        const GLsizei stride = sizeof(GpuVertex);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, x)));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, r)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, u)));
        glVertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, slot)));
        mPointersSet = true;
    }
}

// Viewport and pixel mapping of SDL's current target: the canvas has y down in SDL's pixels and up in
// GL's; a target texture keeps SDL's rows as they are.
void WebGLSubmitter::setView(const Renderer::DeviceView& view) {
    const int w = view.width, h = view.height;
    const bool target = view.onTarget;
    const std::array<GLint, 4> viewport{0, 0, w, h};
    if (viewport != mViewport) {
        glViewport(0, 0, w, h);
        mViewport = viewport;
    }
    const float sy = target ? 2.0f / float(h) : -2.0f / float(h);
    const std::array<float, 4> map{2.0f / float(w), sy, -1.0f, target ? -1.0f : 1.0f};
    if (map != mMap) {
        glUniform4f(mMapLocation, map[0], map[1], map[2], map[3]);
        mMap = map;
    }
}

// Blending on or off, and the blend function, each set only when it changes (an opaque draw between
// two blended ones of the same mode keeps the function).
void WebGLSubmitter::applyBlend(BlendMode blend) {
    const bool blending = blend != BlendMode::Opaque;
    if (!mBlending || *mBlending != blending) {
        if (blending)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        mBlending = blending;
    }
    if (!blending || (mBlendFunction && *mBlendFunction == blend))
        return;
    if (blend == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    mBlendFunction = blend;
}

void WebGLSubmitter::bindTextures(const Draw& draw) {
    for (int i = 0; i < kUnits; ++i) {
        const GLuint texture = draw.textures[size_t(i)];
        if (texture == 0 || mBound[size_t(i)] == texture)
            continue;
        if (mActiveUnit != i + 1) {
            glActiveTexture(GLenum(GL_TEXTURE1 + i));
            mActiveUnit = i + 1;
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        mBound[size_t(i)] = texture;
    }
}

} // namespace engine
