/*
 * Draws prepared views and interface batches with desktop GL 3.3 or GL ES 3.0. After Init, a frame
 * runs BeginFrame, DrawView for each camera, DrawUi and EndFrame, and BlitToDefault shows it
 * unless it was drawn straight into the window. Meshes and textures are uploaded on first use and
 * again when their version changes; queued releases are freed in BeginFrame. Shared flags tell
 * later steps whether the screen was cleared and whether a reduced scene still has to be stretched
 * over the frame. The GL context must be current for the drawing calls.
 */
#include "platform/render/gl_backend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <cstdlib>

#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/gpu_resources.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_system.h"
#include "platform/render/sky.h"
#include "platform/render/texture.h"
#include "platform/render/ui_batch.h"

namespace orin {

namespace {

// Layout of one vertex in a mesh's buffer: position at byte 0, normal at 12, uv at 24 and colour
// bytes at 32. EnsureMesh gives GL these offsets as plain numbers, so a field moved here must be
// moved there too.
struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
    uint8_t r, g, b, a;
};
// These sizes are the strides GL steps by. InstanceData is a 4x4 matrix (64 bytes) and three
// groups of three floats (36 bytes), UiVertex is 8 + 8 + 4 and ParticleVertex 12 + 8 + 4 bytes.
// Padding slipped into one of them would shift attributes that are read at fixed offsets.
static_assert(sizeof(MeshVertex) == 36);
static_assert(sizeof(InstanceData) == 100);
static_assert(sizeof(UiVertex) == 20);
static_assert(sizeof(ParticleVertex) == 24);

// The shaders' fog: factor = min(2^-(d (x + y d)), clamp(z - d w, 0, 1)) for view depth d.
void FogShaderParams(const SceneView& v, float out[4]) {
    // Turns a power of e into a power of two, which the shader works with: e^-(density d) equals
    // 2^-(density log2e d).
    const float log2e = 1.4426950f;
    // These defaults give a factor of min(2^0, clamp(1 - 0)) = 1, the same as fog at depth 0, so a
    // view without fog is left as it is.
    out[0] = out[1] = out[3] = 0;
    out[2] = 1;
    if (!v.fog) return;
    switch (v.fogMode) {
        case FogMode::Linear: {
            // Fog from 50 to 150 has a span of 100, so out[2] is 1.5 and out[3] is 0.01: the
            // factor is 1 at depth 50, 0.5 at 100 and 0 at 150. The floor keeps an equal start and
            // end from dividing by zero.
            float span = std::max(v.fogEnd - v.fogStart, 0.001f);
            out[2] = v.fogEnd / span;
            out[3] = 1.0f / span;
            break;
        }
        case FogMode::Exponential: out[0] = v.fogDensity * log2e; break;
        case FogMode::ExponentialSquared: out[1] = v.fogDensity * v.fogDensity * log2e; break;
    }
}

// Clamps, then rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, which
// is cut to 255.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Colours the shader uses as they are (sky, fog).
void Srgb(GLint loc, const Color& c) { glUniform3f(loc, c.r, c.g, c.b); }

// Squares a colour whose channels may exceed one (intensity folded in) by squaring the hue
// and keeping the intensity linear.
Color LinearLight(const Color& c) {
    // (2, 1, 0) has intensity 2 and hue (1, 0.5, 0), which becomes (2, 0.5, 0). Squaring it
    // directly would have given 4 for red.
    float m = std::max({c.r, c.g, c.b, 1e-6f});
    if (m <= 1.0f) return {c.r * c.r, c.g * c.g, c.b * c.b, 1};
    Color h{c.r / m, c.g / m, c.b / m, 1};
    return {h.r * h.r * m, h.g * h.g * m, h.b * h.b * m, 1};
}
void LinRaw(GLint loc, const Color& c) {
    Color l = LinearLight(c);
    glUniform3f(loc, l.r, l.g, l.b);
}

// Bits that select a lit shader variant; Lit turns them into defines and uses the whole value as
// its cache key. The lamp count takes bits 7 and 8, so three lamps are stored as 2 << 7 = 256 and
// the next flag starts at 512.
enum LitFlags : uint32_t {
    kTextured = 1, kCutout = 2, kUnlit = 4, kShadowed = 8, kPointLit = 16, kDoubleSided = 32, kVertexFog = 64,
    kPointCountShift = 7,  // with kPointLit: the number of lamps less one, in two bits
    kColorMask = 512,      // with kTextured: the material colour goes on through a mask picture
    kVeil = 1024           // the colour mixed toward the view's veil (rain)
};

// One compiled variant with its uniform locations and a record of what was last loaded into it. GL
// keeps uniform values with the program, so the stamps let DrawView leave out values that are
// still in place after a switch to another variant and back.
struct LitProgram {
    GLuint id = 0;
    uint32_t viewStamp = 0;           // the view whose uniforms are loaded
    const Material* material = nullptr;  // the material whose uniforms are loaded
    uint32_t lamps = 0;               // which of the view's lamps are loaded (bits of pointLights)
    GLint viewProj, shadowMatrix, uvTransform, flipV, shadowNormalOffset, texture, shadowMap, color, emission,
        specular, alphaCutoff, shadowStrength, cameraPos, cameraForward, sunDir, sunColor,
        ambientSky, ambientEquator, ambientGround, fogParams, fogColor, pointPos, pointColor, pointCount, farFade,
        colorMask, veil;
};
struct DepthProgram {
    GLuint id = 0;
    GLint viewProj;
};
// Draws the finished cube map into a view, while SkyProgram below paints the cube's faces.
struct SkyViewProgram {
    GLuint id = 0;
    GLint invViewProj, cameraPos, sky, veil;
};
struct SkyProgram {
    GLuint id = 0;
    GLint face, faceSize, zenith, horizon, ground, gradientPower, sunDir, sunColor, sun, clouds, cloudColor,
        stars, horizonKind, horizonShapeColor, horizonHeight, seed, time, fogColor, fogOn;
};
struct ParticleProgram {
    GLuint id = 0;
    GLint viewProj, flipV, texture, cameraPos, fogParams, fogColor, additive, veil;
};
struct UiProgram {
    GLuint id = 0;
    GLint screen, flipV, texture;
};
// For runs without a texture: there is neither a sampler nor a flipV to set.
struct UiPlainProgram {
    GLuint id = 0;
    GLint screen;
};

// GL objects of one mesh. A null owner marks a free slot, which is how ReleaseQueued and the
// destructor tell live records from empty ones.
struct GlMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    const Mesh* owner = nullptr;
    // Compared with a batch's limit to see at once whether the whole mesh can have its fog per
    // vertex.
    float longestEdge = 0;  // of any triangle, in the mesh's units
    // After the mesh's own indices the buffer holds a copy of each sub-mesh's triangles sorted
    // by their longest edge, shortest first, for opaque draws: the triangles short enough for
    // fog worked out per vertex go to that shader, the rest (a road slab's deck beside its tall
    // pillars) to the per-pixel one. `sortedFirst[s]` is where sub-mesh s's copy starts (an
    // index), `sortedEdges[s]` the longest edge of each of its triangles in that order.
    std::vector<uint32_t> sortedFirst;
    std::vector<std::vector<float>> sortedEdges;
};
// Serves both uploaded pictures and render targets. The fbo stays 0 for a picture, and ReadPixels
// relies on that to turn pictures away. mips records that mip levels were asked for at some time.
struct GlTexture {
    GLuint tex = 0;
    int w = 0, h = 0;
    bool mips = false;
    const Texture* owner = nullptr;
    GLuint fbo = 0, depth = 0;  // render targets
};

}  // namespace

// The backend's GL names and bookkeeping. Zero stands for an object not made yet, which GL's
// delete calls ignore, so a half-finished Init can still be torn down.
struct GlBackend::Impl {
    // Number of this GL context, taken in Init. A mesh or texture whose backendContext differs
    // holds a handle from another context and is uploaded anew.
    uint32_t serial = 0;
    bool gles = false;
    // Keyed by LitFlags. A map keeps its entries in place when others are added, so the pointers
    // that Lit returns stay good.
    std::map<uint32_t, LitProgram> lit;
    // Raised once per DrawView; a variant with a different stamp has not had this view's uniforms
    // yet.
    uint32_t viewStamp = 0;
    DepthProgram depth;
    SkyProgram sky;
    SkyViewProgram skyView, skyViewVeil;  // without and with the veil (rain)
    ParticleProgram particle, particleVeil;
    UiProgram ui;
    UiPlainProgram uiPlain;

    GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;
    // Drawing straight into the window's own buffers (no copy to present); see DrawStraightToWindow.
    bool direct = false;
    // Set when a view is drawn to the screen or DrawUi runs; views into a texture do not count.
    bool drewThisFrame = false;
    // Turned false by ForgetFrame while drawing straight to the window, and true again by the next
    // drawing.
    bool holdsLastFrame = true;
    GLuint FrameTarget() const { return direct ? 0 : frameFbo; }
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneW = 0, sceneH = 0;
    // Three flags steer a frame: sceneScaled sends the views to sceneFbo at a reduced size,
    // sceneResolved says that nothing is left to stretch over the frame, and screenCleared says
    // that the screen target has its background.
    bool sceneScaled = false;
    bool sceneResolved = true;
    bool screenCleared = false;
    void ClearScreenTarget();
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    // The picture of a dialog's backdrop (the frame up to and with its dim layer).
    GLuint backdropTex = 0;
    int backdropW = 0, backdropH = 0;
    bool backdropValid = false;
    uint64_t backdropKey = 0;
    uint64_t seenBackdropKey = 0;  // the last frame's
    void KeepBackdrop(int w, int h, uint64_t key);
    // Draws a texture over the whole frame, unblended (row 0 of the texture at the bottom).
    void DrawFullScreen(GLuint texture, int w, int h, RenderStats& stats);
    GLuint dummyShadow = 0;

    GLuint instanceVbo = 0;
    // In bytes. The buffer at least doubles when it grows, so a slowly rising instance count does
    // not reallocate it each frame.
    size_t instanceCapacity = 0;
    GLuint particleVao = 0, particleVbo = 0, particleIbo = 0;
    size_t particleQuadCapacity = 0;
    size_t particleVboCapacity = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    GLuint skyVao = 0;
    GLuint white = 0;
    // The sky cube map and what it was drawn from.
    static constexpr int kSkySize = 512;
    // 512 / 16 gives bands of 32 rows. The count must divide the face size evenly, or the top rows
    // would be left out of the band redraw.
    static constexpr int kSkyStrips = 16;
    GLuint skyCube = 0, skyFbo = 0;
    // The values the cube was last drawn from. It is empty before the first drawing, so the first
    // comparison is sure to differ.
    std::vector<float> skyKey;
    uint32_t frame = 0;
    // Runs from 0 to 95; dividing by 16 gives the face and the remainder the band.
    int skyCursor = 0;
    int skyFacesPending = 0;  // faces still to redraw after a fog-colour change
    // Fences of the last frames handed to the rasteriser, newest first.
    static constexpr int kFramesInFlight = 2;
    GLsync fences[kFramesInFlight] = {};

    std::vector<GlMesh> meshes;
    // Slots given back by ReleaseQueued, used again before the list grows. Handles are slot + 1,
    // which leaves 0 free to mean no handle.
    std::vector<uint32_t> freeMeshes;
    std::vector<GlTexture> textures;
    std::vector<uint32_t> freeTextures;

    GLuint Compile(const char* vs, const char* fs, const char* name, const std::string& defines = {});
    LitProgram* Lit(uint32_t flags);
    // The returned reference points into a vector: a later call for a mesh not seen before may
    // grow the list and leave it dangling.
    GlMesh& EnsureMesh(const Mesh& m);
    GlTexture* FindTexture(const Texture& t);
    GLuint EnsureTexture(const Texture* t, bool mips);
    GlTexture& EnsureTarget(Texture& t);
    void ReleaseQueued();
    void DestroyTexture(GlTexture& t);
    void MakeSceneTarget(int w, int h);
    void MakeShadowMap(int size);
    // Call it with the mesh's vertex array bound, because attribute pointers are stored in
    // whichever array is bound at the time.
    void BindInstances(uint32_t first);
    // Brings the sky cube map up to date for this view; returns the faces drawn.
    int UpdateSky(const SceneView& v);
    // strip >= 0: only that one of kSkyStrips bands of the face.
    void DrawSkyFace(const SceneView& v, int face, int strip = -1);
};

// Compares a key of sky, sun and fog values with the last one and then draws the whole cube, one
// face of a pending fog change, one band for moving clouds or stars, or nothing. It binds a
// framebuffer and viewport of its own, so the caller has to set its target afterwards.
int GlBackend::Impl::UpdateSky(const SceneView& v) {
    const SkyMaterial& s = *v.sky;
    // The fog colour counts in 1/64 steps: a scene easing its fog from one colour to another
    // (the endless road's countries) refreshes the cube a few dozen times, not every frame.
    auto step = [](float c) { return std::round(c * 64.0f) / 64.0f; };
    // The order matters: the fog colour, the fog switch and the detail switch must stay the last
    // five entries, because the fog-only test counts from the end.
    std::vector<float> key = {
        s.zenithColor.r, s.zenithColor.g, s.zenithColor.b, s.horizonColor.r, s.horizonColor.g, s.horizonColor.b,
        s.groundColor.r, s.groundColor.g, s.groundColor.b, s.gradientPower, s.sunColor.r, s.sunColor.g, s.sunColor.b,
        s.sunSize, s.sunGlow, s.clouds, s.cloudColor.r, s.cloudColor.g, s.cloudColor.b, s.stars,
        static_cast<float>(s.horizon), s.horizonShapeColor.r, s.horizonShapeColor.g, s.horizonShapeColor.b,
        s.horizonShapeHeight, static_cast<float>(s.seed), v.towardSun.x, v.towardSun.y, v.towardSun.z,
        step(v.fogColor.r), step(v.fogColor.g), step(v.fogColor.b), v.fog ? 1.0f : 0.0f, v.skyDetail ? 1.0f : 0.0f};
    // Storage for the six faces without any content yet. The key is still empty at this point, so
    // all six are drawn further down in the same call.
    if (!skyCube) {
        glGenTextures(1, &skyCube);
        glBindTexture(GL_TEXTURE_CUBE_MAP, skyCube);
        for (int f = 0; f < 6; ++f)
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(f), 0, GL_RGBA8, kSkySize, kSkySize, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, nullptr);
        // The cube has no mip levels, so the minifying filter must not be a mipmap one; the
        // texture would count as incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &skyFbo);
    }
    int drawn = 0;
    // Only the fog colour moved (a scene easing its fog): the faces are brought up one a frame,
    // so no single frame pays for the whole cube. Anything else redraws it at once.
    constexpr size_t kFogEntries = 5;  // the fog colour, the fog switch and the detail switch
    // True when the first 29 of the 34 entries and the last two agree, which leaves only the three
    // fog colour entries to differ. Turning the fog itself on or off therefore redraws the cube at
    // once.
    bool fogOnly = !skyKey.empty() && key.size() == skyKey.size() &&
                   std::equal(key.begin(), key.end() - kFogEntries, skyKey.begin()) &&
                   std::equal(key.end() - 2, key.end(), skyKey.end() - 2);
    if (key != skyKey && fogOnly) {
        skyKey = key;
        skyFacesPending = 6;
    } else if (key != skyKey) {
        // A full redraw covers whatever a fog change still had pending, so that count is dropped
        // below.
        skyKey = key;
        skyFacesPending = 0;
        for (int f = 0; f < 6; ++f) DrawSkyFace(v, f);
        drawn = 6;
    }
    if (drawn == 0 && skyFacesPending > 0) {
        // The count runs down while the faces go up: 6 pending draws face 0 and 1 pending draws
        // face 5.
        DrawSkyFace(v, 6 - skyFacesPending);
        --skyFacesPending;
        drawn = 1;
    } else if (drawn == 0 && (v.sky->clouds > 0 || v.sky->stars > 0) && v.skyDetail) {
        // Clouds drift and stars twinkle: one narrow band of one face is redrawn every frame
        // (the whole cube in 96 frames), so the work is spread evenly and no frame stands out.
        DrawSkyFace(v, (skyCursor / kSkyStrips) % 6, skyCursor % kSkyStrips);
        // After cursor 17, which is band 1 of face 1, comes 18; after 95 it returns to 0.
        skyCursor = (skyCursor + 1) % (6 * kSkyStrips);
        drawn = 1;
    }
    return drawn;
}

// Paints one cube face, or one band of it, by attaching the face to skyFbo and drawing a single
// triangle. No vertex buffer is involved: skyVao has no attributes and is bound because a core
// context does not draw without a vertex array.
void GlBackend::Impl::DrawSkyFace(const SceneView& v, int face, int strip) {
    const SkyMaterial& s = *v.sky;
    glBindFramebuffer(GL_FRAMEBUFFER, skyFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face),
                           skyCube, 0);
    glViewport(0, 0, kSkySize, kSkySize);
    if (strip >= 0) {
        glEnable(GL_SCISSOR_TEST);
        // Band 3 covers rows 96 to 127. The viewport still spans the whole face, so the picture
        // keeps its geometry and just the rows that are written are limited.
        glScissor(0, strip * kSkySize / kSkyStrips, kSkySize, kSkySize / kSkyStrips);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    auto& S = sky;
    glUseProgram(S.id);
    glUniform1i(S.face, face);
    glUniform1f(S.faceSize, static_cast<float>(kSkySize));
    Srgb(S.zenith, s.zenithColor);
    Srgb(S.horizon, s.horizonColor);
    Srgb(S.ground, s.groundColor);
    glUniform1f(S.gradientPower, std::max(0.05f, s.gradientPower));
    glUniform3f(S.sunDir, v.towardSun.x, v.towardSun.y, v.towardSun.z);
    Srgb(S.sunColor, s.sunColor);
    // The size is held to 0.05..30 degrees and passed as its cosine, so a larger sun has a smaller
    // value.
    glUniform2f(S.sun, std::cos(std::clamp(s.sunSize, 0.05f, 30.0f) * kDeg2Rad), std::max(0.0f, s.sunGlow));
    glUniform1f(S.clouds, v.skyDetail ? std::clamp(s.clouds, 0.0f, 1.0f) : 0.0f);
    Srgb(S.cloudColor, s.cloudColor);
    glUniform1f(S.stars, v.skyDetail ? std::clamp(s.stars, 0.0f, 1.0f) : 0.0f);
    glUniform1i(S.horizonKind, static_cast<int>(s.horizon));
    Srgb(S.horizonShapeColor, s.horizonShapeColor);
    glUniform1f(S.horizonHeight, std::sin(std::clamp(s.horizonShapeHeight, 0.0f, 45.0f) * kDeg2Rad));
    // The remainder keeps the value below 370 (999 * 0.37 = 369.63), where a float still has fine
    // steps. Seeds 1000 apart give the same sky.
    glUniform1f(S.seed, static_cast<float>(s.seed % 1000) * 0.37f);
    // Wrapped at 10000 seconds while still a double, so the float handed over keeps steps of about
    // a millisecond however long the program runs.
    glUniform1f(S.time, static_cast<float>(std::fmod(Time::unscaledTime(), 10000.0)));
    Srgb(S.fogColor, v.fogColor);
    glUniform1f(S.fogOn, v.fog ? 1.0f : 0.0f);
    glBindVertexArray(skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_SCISSOR_TEST);
}

// Builds a program from a vertex and a fragment source with the version line and the defines in
// front of both. A failure is logged with the driver's text, what was made so far is deleted, and
// 0 is returned for the caller to test.
GLuint GlBackend::Impl::Compile(const char* vsSrc, const char* fsSrc, const char* name, const std::string& defines) {
    // The version line has to come first in the source. ES also wants default precisions, and
    // sampler2DShadow has none of its own there.
    std::string head = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                              "precision mediump sampler2DShadow;\n"
                            : "#version 330 core\n";
    head += defines;
    auto stage = [&](GLenum type, const char* src) -> GLuint {
        GLuint s = glCreateShader(type);
        std::string full = head + src;
        const char* p = full.c_str();
        glShaderSource(s, 1, &p, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetShaderInfoLog(s, sizeof log, nullptr, log);
            Log::Error(std::string("Shader ") + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                       " did not compile: " + log);
            glDeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint vs = stage(GL_VERTEX_SHADER, vsSrc), fs = stage(GL_FRAGMENT_SHADER, fsSrc);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // The shaders are only marked for deletion here: they stay while attached and go together with
    // the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string("Shader ") + name + " did not link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Returns the variant for a set of flags, compiling it on first use, or null when it could not be
// built. The entry is added before compiling, so a failed variant is remembered with id 0 and is
// not compiled again for each batch.
LitProgram* GlBackend::Impl::Lit(uint32_t flags) {
    auto it = lit.find(flags);
    if (it != lit.end()) return it->second.id ? &it->second : nullptr;
    std::string defines;
    if (flags & kTextured) defines += "#define TEXTURE 1\n";
    if (flags & kCutout) defines += "#define CUTOUT 1\n";
    if (flags & kUnlit) defines += "#define UNLIT 1\n";
    if (flags & kShadowed) defines += "#define SHADOWS 1\n";
    // The count was stored less one: the two bits holding 2 give POINTS 3.
    if (flags & kPointLit)
        defines += "#define POINTS " + std::to_string(((flags >> kPointCountShift) & 3u) + 1u) + "\n";
    if (flags & kDoubleSided) defines += "#define DOUBLE 1\n";
    if (flags & kVertexFog) defines += "#define VERTEX_FOG 1\n";
    if (flags & kColorMask) defines += "#define COLOR_MASK 1\n";
    if (flags & kVeil) defines += "#define VEIL 1\n";
    LitProgram& p = lit[flags];
    // Appended after the defines so that the common code can test them as well.
    defines += glsl::kLitCommon;
    p.id = Compile(glsl::kLitVertex, glsl::kLitFragment, "lit", defines);
    if (!p.id) return nullptr;
    GLuint id = p.id;
    // A uniform the variant does not use gets location -1, and GL silently ignores values set
    // there. DrawView can therefore load most values without asking which variant has them.
    auto L = [&](const char* n) { return glGetUniformLocation(id, n); };
    p.viewProj = L("uViewProj");
    p.shadowMatrix = L("uShadowMatrix");
    p.uvTransform = L("uUvTransform");
    p.flipV = L("uFlipV");
    p.shadowNormalOffset = L("uShadowNormalOffset");
    p.texture = L("uTexture");
    p.shadowMap = L("uShadowMap");
    p.color = L("uColor");
    p.emission = L("uEmission");
    p.specular = L("uSpecular");
    p.alphaCutoff = L("uAlphaCutoff");
    p.shadowStrength = L("uShadowStrength");
    p.cameraPos = L("uCameraPos");
    p.cameraForward = L("uCameraForward");
    p.sunDir = L("uSunDir");
    p.sunColor = L("uSunColor");
    p.ambientSky = L("uAmbientSky");
    p.ambientEquator = L("uAmbientEquator");
    p.ambientGround = L("uAmbientGround");
    p.fogParams = L("uFogParams");
    p.fogColor = L("uFogColor");
    p.pointPos = L("uPointPos");
    p.pointColor = L("uPointColor");
    p.pointCount = L("uPointCount");
    p.farFade = L("uFarFade");
    p.colorMask = L("uColorMask");
    p.veil = L("uVeil");
    glUseProgram(id);
    // Sampler units are fixed when the program is built: 0 for the colour texture, 1 for the
    // shadow map and 3 for the colour mask. Unit 2 belongs to the sky cube.
    glUniform1i(p.texture, 0);
    glUniform1i(p.shadowMap, 1);
    if (p.colorMask >= 0) glUniform1i(p.colorMask, 3);
    return &p;
}

// Returns the mesh's GL record, uploading when the mesh is new to this context or its version
// moved on. A handle counts only if the context serial matches, the slot exists and the slot's
// owner is this very mesh; otherwise a slot is taken. Vertices and indices are then sent whole,
// with the sorted copies behind the indices.
GlMesh& GlBackend::Impl::EnsureMesh(const Mesh& cm) {
    auto& m = const_cast<Mesh&>(cm);  // the handle fields belong to the backend
    GlMesh* rec = nullptr;
    if (m.backendContext == serial && m.backendHandle > 0 && m.backendHandle <= meshes.size() &&
        meshes[m.backendHandle - 1].owner == &m) {
        rec = &meshes[m.backendHandle - 1];
        if (m.backendVersion == m.version) return *rec;
    } else {
        uint32_t slot;
        if (!freeMeshes.empty()) {
            slot = freeMeshes.back();
            freeMeshes.pop_back();
        } else {
            slot = static_cast<uint32_t>(meshes.size());
            meshes.push_back({});
        }
        rec = &meshes[slot];
        rec->owner = &m;
        glGenVertexArrays(1, &rec->vao);
        glGenBuffers(1, &rec->vbo);
        glGenBuffers(1, &rec->ibo);
        // The vertex array remembers the attribute formats and the index buffer, so this is done
        // once when the slot is taken. A draw later binds the array and sets the instance
        // pointers.
        glBindVertexArray(rec->vao);
        glBindBuffer(GL_ARRAY_BUFFER, rec->vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(24));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), reinterpret_cast<void*>(32));
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // Attributes 4 to 10 advance once per instance instead of once per vertex. Their pointers
        // are left to BindInstances, since they depend on the batch's first instance.
        for (GLuint i = 4; i <= 10; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribDivisor(i, 1);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, rec->ibo);
        m.backendHandle = slot + 1;
        m.backendContext = serial;
    }
    // Upload (again).
    std::vector<MeshVertex> verts(m.vertices.size());
    // Normals, uv and colours may be shorter than the vertex list or empty; the gaps are filled
    // with straight up, zero and white.
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const Vec3& p = m.vertices[i];
        Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3::Up();
        Vec2 t = i < m.uv.size() ? m.uv[i] : Vec2{};
        Color c = i < m.colors.size() ? m.colors[i] : Color::White();
        verts[i] = {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    }
    // Indices past the vertex list would read outside the buffer: clamp them to vertex 0.
    std::vector<uint32_t> idx(m.indices);
    for (auto& i : idx)
        if (i >= verts.size()) i = 0;
    // Longest side of the triangle that starts at index i. Squares are compared and one root is
    // taken at the end, so sides of 3, 4 and 5 give sqrt(25) = 5. Without vertices it answers 0
    // before reading, as even index 0 would point at nothing.
    auto edgeOf = [&](size_t i) {
        if (verts.empty()) return 0.0f;
        const Vec3 &a = m.vertices[idx[i]], &b = m.vertices[idx[i + 1]], &c = m.vertices[idx[i + 2]];
        return std::sqrt(std::max({(b - a).SqrLength(), (c - b).SqrLength(), (a - c).SqrLength()}));
    };
    float longest = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) longest = std::max(longest, edgeOf(i));
    rec->longestEdge = longest;
    // Taken before the copies are appended, so that sub-mesh ranges are cut to the mesh's own
    // indices.
    const size_t own = idx.size();
    // A mesh that keeps changing (a drawn road, a trail) is drawn as it is.
    const int subs = m.detailRebuilds > 2 ? 0 : m.subMeshCount();
    // With subs at 0 both lists are empty, and drawOpaque then draws the batch in one piece.
    rec->sortedFirst.assign(static_cast<size_t>(subs), 0);
    rec->sortedEdges.assign(static_cast<size_t>(subs), {});
    std::vector<std::pair<float, size_t>> order;
    for (int sm = 0; sm < subs; ++sm) {
        SubMesh range = m.GetSubMesh(sm);
        // A range reaching past the end is cut: with 300 own indices, a sub-mesh from 270 with 60
        // indices ends at 300 and yields 10 triangles.
        size_t first = std::min<size_t>(range.firstIndex, own);
        size_t end = std::min<size_t>(first + range.indexCount, own);
        order.clear();
        for (size_t i = first; i + 2 < end; i += 3) order.push_back({edgeOf(i), i});
        // Triangles with longest edges 5, 1 and 3 go in as 1, 3, 5. The stable sort keeps equal
        // ones in the mesh's order.
        std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        // The copy starts where the list ends now: a single sub-mesh over 300 indices gets 300
        // here, and the buffer ends up with 600.
        rec->sortedFirst[static_cast<size_t>(sm)] = static_cast<uint32_t>(idx.size());
        auto& edges = rec->sortedEdges[static_cast<size_t>(sm)];
        edges.reserve(order.size());
        for (const auto& [edge, i] : order) {
            edges.push_back(edge);
            idx.push_back(idx[i]);
            idx.push_back(idx[i + 1]);
            idx.push_back(idx[i + 2]);
        }
    }
    // The array is bound before the index buffer because that binding is stored in it; otherwise
    // the upload would rewire whichever array was bound before.
    glBindVertexArray(rec->vao);
    glBindBuffer(GL_ARRAY_BUFFER, rec->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, rec->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    // Noted last, so calls return early from the top until the mesh changes again.
    m.backendVersion = m.version;
    return *rec;
}

// Looks up a record without making one. It is null when the handle belongs to another context, is
// out of range or its slot now has a different owner.
GlTexture* GlBackend::Impl::FindTexture(const Texture& t) {
    if (t.backendContext == serial && t.backendHandle > 0 && t.backendHandle <= textures.size() &&
        textures[t.backendHandle - 1].owner == &t)
        return &textures[t.backendHandle - 1];
    return nullptr;
}

// Returns a GL texture ready for sampling and uploads as little as the versions allow. A null
// texture gives the white pixel, and a render target is passed on to EnsureTarget. Filter and wrap
// settings are applied past the early return, so a change to them shows with the next version or a
// first request for mips.
GLuint GlBackend::Impl::EnsureTexture(const Texture* ct, bool mips) {
    if (!ct) return white;
    auto& t = const_cast<Texture&>(*ct);
    if (t.isRenderTarget) return EnsureTarget(t).tex;
    GlTexture* rec = FindTexture(t);
    bool fresh = false;
    if (!rec) {
        uint32_t slot;
        if (!freeTextures.empty()) {
            slot = freeTextures.back();
            freeTextures.pop_back();
        } else {
            slot = static_cast<uint32_t>(textures.size());
            textures.push_back({});
        }
        rec = &textures[slot];
        *rec = GlTexture{};
        rec->owner = &t;
        glGenTextures(1, &rec->tex);
        t.backendHandle = slot + 1;
        t.backendContext = serial;
        fresh = true;
    }
    // A picture first used by the interface has no mips. Its first use on a material asks for them
    // and gets past the early return with no pixels to send, just levels to build.
    bool upgradeMips = mips && t.mipmaps && !rec->mips;
    if (!fresh && t.backendVersion == t.version && !upgradeMips) return rec->tex;
    glBindTexture(GL_TEXTURE_2D, rec->tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // New storage is needed for a new record or another size; the other branches write into the
    // storage that is there.
    if (fresh || rec->w != t.width() || rec->h != t.height()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
        rec->w = t.width();
        rec->h = t.height();
    } else if (t.backendVersion != t.version && t.dirtyW > 0 && t.dirtySince == t.backendVersion) {
        // Only the rectangle that changed (a stroke on a large picture).
        glPixelStorei(GL_UNPACK_ROW_LENGTH, t.width());
        // The row length gives GL the stride of the whole picture and the skips tell where the
        // rectangle starts in it, so no separate copy is made. This branch needs dirtySince to
        // equal the version GL holds; otherwise the rectangle might miss changes and the whole
        // picture is sent.
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, t.dirtyX);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, t.dirtyY);
        glTexSubImage2D(GL_TEXTURE_2D, 0, t.dirtyX, t.dirtyY, t.dirtyW, t.dirtyH, GL_RGBA, GL_UNSIGNED_BYTE,
                        t.pixels().data());
        // These settings belong to the context, not to the texture; left in place they would
        // garble later uploads.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    } else if (t.backendVersion != t.version) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width(), t.height(), GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
    }
    // A width of 0 means no rectangle is pending, so unless one is set again the next change sends
    // the whole picture.
    t.dirtyW = 0;
    mips = mips && t.mipmaps;
    // Once a texture has mips it keeps them even if this call did not ask, because a material may
    // still sample it through them.
    rec->mips = rec->mips || mips;
    if (rec->mips && t.linearFilter) glGenerateMipmap(GL_TEXTURE_2D);
    GLint minF = t.linearFilter ? (rec->mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minF);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.linearFilter ? GL_LINEAR : GL_NEAREST);
    GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    t.backendVersion = t.version;
    return rec->tex;
}

// Returns a render target's record with a colour texture, depth buffer and framebuffer of the
// texture's current size. When the size changed, or the record had no framebuffer, the old objects
// are thrown away and new ones go into the same slot, so the handle stays valid but the old
// picture is lost.
GlTexture& GlBackend::Impl::EnsureTarget(Texture& t) {
    GlTexture* rec = FindTexture(t);
    if (rec && rec->fbo && rec->w == t.width() && rec->h == t.height()) return *rec;
    if (rec) {
        DestroyTexture(*rec);
        // DestroyTexture blanks the whole record; without the owner put back the slot would look
        // free.
        rec->owner = &t;
    } else {
        uint32_t slot;
        if (!freeTextures.empty()) {
            slot = freeTextures.back();
            freeTextures.pop_back();
        } else {
            slot = static_cast<uint32_t>(textures.size());
            textures.push_back({});
        }
        rec = &textures[slot];
        *rec = GlTexture{};
        rec->owner = &t;
        t.backendHandle = slot + 1;
        t.backendContext = serial;
    }
    rec->w = t.width();
    rec->h = t.height();
    glGenTextures(1, &rec->tex);
    glBindTexture(GL_TEXTURE_2D, rec->tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rec->w, rec->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &rec->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, rec->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rec->w, rec->h);
    glGenFramebuffers(1, &rec->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, rec->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rec->tex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rec->depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Warning("Render target " + std::to_string(rec->w) + "x" + std::to_string(rec->h) + " is incomplete");
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    t.backendVersion = t.version;
    return *rec;
}

// Deletes whichever objects the record has and resets it, so its null owner marks the slot as
// free. Adding the slot to the free list is left to the caller, because EnsureTarget goes on using
// it.
void GlBackend::Impl::DestroyTexture(GlTexture& t) {
    if (t.tex) glDeleteTextures(1, &t.tex);
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = GlTexture{};
}

// Frees the GL objects of meshes and textures whose release was queued for this context.
// BeginFrame calls it before drawing, so slots emptied here can be used again in the same frame.
void GlBackend::Impl::ReleaseQueued() {
    for (const auto& r : detail::TakeGpuReleases(serial)) {
        // Handle 0 wraps round to the largest uint32_t and fails the range check. The owner check
        // passes over a slot that is already free, which would otherwise enter the free list
        // twice.
        uint32_t slot = r.handle - 1;
        if (r.kind == detail::GpuKind::Mesh) {
            if (slot >= meshes.size() || !meshes[slot].owner) continue;
            GlMesh& m = meshes[slot];
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
            m = GlMesh{};
            freeMeshes.push_back(slot);
        } else {
            if (slot >= textures.size() || !textures[slot].owner) continue;
            DestroyTexture(textures[slot]);
            freeTextures.push_back(slot);
        }
    }
}

// Whatever the cameras leave uncovered is black.
void GlBackend::Impl::ClearScreenTarget() {
    screenCleared = true;
    glBindFramebuffer(GL_FRAMEBUFFER, sceneScaled ? sceneFbo : FrameTarget());
    // glClear obeys the scissor and the write masks, so they are reset first; a scissor left by an
    // earlier view would leave part of the screen as it was.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Makes or resizes the reduced-size scene target. The names are generated once and the storage is
// replaced only when the size changes, so a steady scale costs nothing here.
void GlBackend::Impl::MakeSceneTarget(int w, int h) {
    if (sceneFbo && sceneW == w && sceneH == h) return;
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenTextures(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
    }
    sceneW = w;
    sceneH = h;
    // A texture, not a render buffer: stretching it over the frame with a textured triangle is
    // much cheaper on the software rasteriser than a scaling frame-buffer blit.
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
}

// Makes or resizes the square depth texture that the sun's shadows are drawn into; with an
// unchanged size it returns at once.
void GlBackend::Impl::MakeShadowMap(int size) {
    if (shadowFbo && shadowSize == size) return;
    if (!shadowFbo) {
        glGenFramebuffers(1, &shadowFbo);
        glGenTextures(1, &shadowTex);
    }
    shadowSize = size;
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup gives 1 where the tested depth is less than or equal to the
    // stored one, which means lit. Linear filtering then blends the results of neighbouring texels
    // instead of their depths and softens the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    // There is no colour attachment, and some desktop versions call a framebuffer incomplete when
    // its draw buffer names one that is missing. The setting is stored with the framebuffer, so
    // once is enough.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
}

// Points attributes 4 to 10 of the bound vertex array at the batch's first instance. GL 3.3 and ES
// 3.0 have no draw call with a base instance, so the offset goes into the pointers: first = 10
// starts at byte 1000, with the matrix there and the three vectors at 1064, 1076 and 1088.
void GlBackend::Impl::BindInstances(uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    size_t base = static_cast<size_t>(first) * sizeof(InstanceData);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + i * 16));
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(8 + i, 3, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + 64 + i * 12));
}

GlBackend::GlBackend() : impl_(std::make_unique<Impl>()) {}

// Steps down as the active backend and deletes the GL objects it made, with live slots told by
// their owner and programs by a nonzero id.
GlBackend::~GlBackend() {
    if (RenderBackend::Active() == this) RenderBackend::SetActive(nullptr);
    // The context is still current here (hosts destroy the backend first); free what we made.
    auto& I = *impl_;
    // Without a serial Init never got past its version check, so nothing was created and the GL
    // calls below are skipped.
    if (!I.serial) return;
    for (GLsync& f : I.fences)
        if (f) glDeleteSync(f);
    for (auto& m : I.meshes)
        if (m.owner) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
    for (auto& t : I.textures)
        if (t.owner) I.DestroyTexture(t);
    for (auto& [flags, p] : I.lit)
        if (p.id) glDeleteProgram(p.id);
    GLuint progs[] = {I.depth.id, I.sky.id, I.skyView.id, I.skyViewVeil.id, I.particle.id, I.particleVeil.id, I.ui.id, I.uiPlain.id};
    for (GLuint p : progs)
        if (p) glDeleteProgram(p);
    GLuint fbos[] = {I.frameFbo, I.sceneFbo, I.shadowFbo};
    // Names that were never generated are 0, which the delete calls ignore.
    glDeleteFramebuffers(3, fbos);
    GLuint rbs[] = {I.frameColor, I.frameDepth, I.sceneDepth};
    glDeleteRenderbuffers(3, rbs);
    if (I.sceneColor) glDeleteTextures(1, &I.sceneColor);
    GLuint texs[] = {I.shadowTex, I.white, I.dummyShadow, I.skyCube};
    glDeleteTextures(4, texs);
    if (I.skyFbo) glDeleteFramebuffers(1, &I.skyFbo);
    if (I.backdropTex) glDeleteTextures(1, &I.backdropTex);
    GLuint bufs[] = {I.instanceVbo, I.particleVbo, I.particleIbo, I.uiVbo, I.uiIbo};
    glDeleteBuffers(5, bufs);
    GLuint vaos[] = {I.particleVao, I.uiVao, I.skyVao};
    glDeleteVertexArrays(3, vaos);
    // Takes the releases still queued for this context and drops them, since their objects are
    // already gone.
    detail::TakeGpuReleases(I.serial);
}

// Checks the context, compiles the fixed programs, looks up their uniforms and makes the shared
// buffers and small textures. It returns false when no context is current, the version is too low
// or a shader fails, and the backend must not be drawn with then.
bool GlBackend::Init(int width, int height) {
    auto& I = *impl_;
    const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* ren = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString returns null without a current context, so it doubles as the test for one.
    if (!ver) {
        Log::Error("No GL context is current");
        return false;
    }
    I.gles = !epoxy_is_desktop_gl();
    // The number is major * 10 + minor, so 3.3 reads as 33.
    int glVersion = epoxy_gl_version();
    if ((I.gles && glVersion < 30) || (!I.gles && glVersion < 33)) {
        Log::Error(std::string("GL ") + ver + " is too old (needs 3.3 or ES 3.0)");
        return false;
    }
    rendererName_ = std::string(ren ? ren : "?") + " / " + ver;
    // Software rasterisers are recognised by their names within the renderer string.
    for (const char* sw : {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software"})
        if (rendererName_.find(sw) != std::string::npos) software_ = true;
    // From here on handles can be tied to this context, and the destructor has something to free.
    I.serial = detail::NewGpuContextSerial();

    I.depth.id = I.Compile(glsl::kDepthVertex, glsl::kDepthFragment, "depth");
    I.sky.id = I.Compile(glsl::kSkyVertex, glsl::kSkyFragment, "sky");
    I.skyView.id = I.Compile(glsl::kSkyViewVertex, glsl::kSkyViewFragment, "sky view");
    I.skyViewVeil.id = I.Compile(glsl::kSkyViewVertex, glsl::kSkyViewFragment, "sky view", "#define VEIL 1\n");
    I.particle.id = I.Compile(glsl::kParticleVertex, glsl::kParticleFragment, "particle");
    I.particleVeil.id = I.Compile(glsl::kParticleVertex, glsl::kParticleFragment, "particle", "#define VEIL 1\n");
    I.ui.id = I.Compile(glsl::kUiVertex, glsl::kUiFragment, "ui");
    I.uiPlain.id = I.Compile(glsl::kUiPlainVertex, glsl::kUiPlainFragment, "ui plain");
    // Two lit variants are built at once, the plain one and one with texture, cutout, shadows,
    // four lamps and two sides, so a driver that cannot compile them fails here and not in the
    // middle of play. Further variants wait for their first use in Lit.
    if (!I.Lit(0) || !I.Lit(kTextured | kCutout | kShadowed | kPointLit | 3u << kPointCountShift | kDoubleSided) || !I.depth.id || !I.sky.id || !I.skyView.id ||
        !I.skyViewVeil.id || !I.particle.id || !I.particleVeil.id || !I.ui.id || !I.uiPlain.id)
        return false;

    auto L = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    I.depth.viewProj = L(I.depth.id, "uViewProj");
    {
        auto& p = I.sky;
        GLuint id = p.id;
        p.face = L(id, "uFace");
        p.faceSize = L(id, "uFaceSize");
        p.zenith = L(id, "uZenith");
        p.horizon = L(id, "uHorizon");
        p.ground = L(id, "uGround");
        p.gradientPower = L(id, "uGradientPower");
        p.sunDir = L(id, "uSunDir");
        p.sunColor = L(id, "uSunColor");
        p.sun = L(id, "uSun");
        p.clouds = L(id, "uClouds");
        p.cloudColor = L(id, "uCloudColor");
        p.stars = L(id, "uStars");
        p.horizonKind = L(id, "uHorizonKind");
        p.horizonShapeColor = L(id, "uHorizonShapeColor");
        p.horizonHeight = L(id, "uHorizonHeight");
        p.seed = L(id, "uSeed");
        p.time = L(id, "uTime");
        p.fogColor = L(id, "uFogColor");
        p.fogOn = L(id, "uFogOn");
    }
    for (SkyViewProgram* p : {&I.skyView, &I.skyViewVeil}) {
        p->invViewProj = L(p->id, "uInvViewProj");
        p->cameraPos = L(p->id, "uCameraPos");
        p->sky = L(p->id, "uSky");
        p->veil = L(p->id, "uVeil");
        glUseProgram(p->id);
        glUniform1i(p->sky, 2);
    }
    // Blends across the edges of cube faces, which would otherwise show as seams in the sky. ES
    // 3.0 does this without a switch.
    if (!I.gles) glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    for (ParticleProgram* q : {&I.particle, &I.particleVeil}) {
        auto& p = *q;
        GLuint id = p.id;
        p.viewProj = L(id, "uViewProj");
        p.flipV = L(id, "uFlipV");
        p.texture = L(id, "uTexture");
        p.cameraPos = L(id, "uCameraPos");
        p.fogParams = L(id, "uFogParams");
        p.fogColor = L(id, "uFogColor");
        p.additive = L(id, "uAdditive");
        p.veil = L(id, "uVeil");
        glUseProgram(id);
        glUniform1i(p.texture, 0);
    }
    {
        auto& p = I.ui;
        p.screen = L(p.id, "uScreen");
        p.flipV = L(p.id, "uFlipV");
        p.texture = L(p.id, "uTexture");
        glUseProgram(p.id);
        glUniform1i(p.texture, 0);
    }
    I.uiPlain.screen = L(I.uiPlain.id, "uScreen");

    // Shared buffers.
    glGenBuffers(1, &I.instanceVbo);
    glGenVertexArrays(1, &I.skyVao);
    glGenVertexArrays(1, &I.particleVao);
    glGenBuffers(1, &I.particleVbo);
    glGenBuffers(1, &I.particleIbo);
    // The array is described once, and DrawView later refills the buffers behind it. Both buffers
    // are bound while the array is: each attribute remembers its vertex buffer and the array its
    // index buffer.
    glBindVertexArray(I.particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, I.particleVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleVertex), reinterpret_cast<void*>(20));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, I.particleIbo);
    glGenVertexArrays(1, &I.uiVao);
    glGenBuffers(1, &I.uiVbo);
    glGenBuffers(1, &I.uiIbo);
    glBindVertexArray(I.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, I.uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<void*>(16));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, I.uiIbo);
    glBindVertexArray(0);

    glGenTextures(1, &I.white);
    glBindTexture(GL_TEXTURE_2D, I.white);
    uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A lit depth map for draws without shadows, so the shadow sampler is always complete.
    glGenTextures(1, &I.dummyShadow);
    glBindTexture(GL_TEXTURE_2D, I.dummyShadow);
    // All bits set is depth 1, and a reference depth within 0..1 is less than or equal to that, so
    // the comparison passes.
    uint32_t one = 0xFFFFFFFFu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &one);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

    Resize(width, height);
    // An error left by the set-up is reported but does not make Init fail.
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) Log::Warning("GL set-up left error " + std::to_string(err));
    Log::Info("Renderer: " + rendererName_);
    return true;
}

// Gives the offscreen frame a new size within 1..8192 and clears it to black. A call with the
// current size returns early, so the picture survives it. A kept backdrop is dropped because it
// was taken at the old size.
void GlBackend::Resize(int width, int height) {
    auto& I = *impl_;
    width = std::clamp(width, 1, 8192);
    height = std::clamp(height, 1, 8192);
    if (I.frameFbo && width == width_ && height == height_) return;
    I.backdropValid = false;
    width_ = width;
    height_ = height;
    if (!I.frameFbo) {
        glGenFramebuffers(1, &I.frameFbo);
        glGenRenderbuffers(1, &I.frameColor);
        glGenRenderbuffers(1, &I.frameDepth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, I.frameColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, I.frameDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, I.frameFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, I.frameColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, I.frameDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("Frame buffer incomplete");
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The size that screen views are drawn at: the reduced target's while scaling is on, otherwise the
// frame's. It follows the scale given to BeginFrame, so ask after that call.
void GlBackend::SceneSize(int& w, int& h) const {
    if (impl_->sceneScaled) {
        w = impl_->sceneW;
        h = impl_->sceneH;
    } else {
        w = width_;
        h = height_;
    }
}

// Opens a frame: frees queued objects, chooses the scene's resolution and resets the flags that
// later steps rely on. The scale is held to 0.25..1. For a 1280x720 frame, 0.75 gives a 960x540
// scene target, while 0.999 or more draws into the frame itself.
void GlBackend::BeginFrame(float scale) {
    auto& I = *impl_;
    ++I.frame;
    I.ReleaseQueued();
    scale = std::clamp(scale, 0.25f, 1.0f);
    I.sceneScaled = scale < 0.999f;
    if (I.sceneScaled) {
        I.MakeSceneTarget(std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * scale))),
                          std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * scale))));
    }
    // At full size nothing has to be stretched, so the scene counts as resolved from the start.
    I.sceneResolved = !I.sceneScaled;
    glDisable(GL_SCISSOR_TEST);
    // Write masks still off from earlier drawing would silently stop clears from writing.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    I.screenCleared = false;  // the first screen camera clears (see DrawView)
    I.drewThisFrame = false;
}

// Draws one camera's view in a fixed order of stages. The shadow map and the sky cube render into
// targets of their own, so both come before the view's target is bound. The lambdas share the
// bound program P and cullState to avoid repeated GL calls; a stage that changes either of them
// directly has to reset the variable too.
void GlBackend::DrawView(const SceneView& v, const FrameData& frame, RenderStats& stats) {
    auto& I = *impl_;
    if (!v.target) {
        I.drewThisFrame = true;
        I.holdsLastFrame = true;
    }
    // Instances of every view so far (views share one buffer).
    glBindBuffer(GL_ARRAY_BUFFER, I.instanceVbo);
    size_t bytes = frame.instances.size() * sizeof(InstanceData);
    // Grows to at least twice the old size. The whole list is sent again for each view, since
    // batches count their instances from its start.
    if (bytes > I.instanceCapacity) {
        I.instanceCapacity = std::max(bytes, I.instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(I.instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), frame.instances.data());

    // `count` indices from `first` of the batch's mesh buffer (its own sub-mesh when count is 0).
    auto drawIndices = [&](const DrawBatch& b, uint32_t first, uint32_t count) {
        GlMesh& m = I.EnsureMesh(*b.mesh);
        glBindVertexArray(m.vao);
        I.BindInstances(b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<size_t>(first) * 4),
                                static_cast<GLsizei>(b.instanceCount));
        ++stats.drawCalls;
        stats.triangles += static_cast<int64_t>(count / 3) * b.instanceCount;
    };
    auto drawBatch = [&](const DrawBatch& b) {
        SubMesh s = b.mesh->GetSubMesh(b.subMesh);
        drawIndices(b, s.firstIndex, s.indexCount);
    };

    // 1. Sun shadow map.
    Mat4 shadowMatrix;
    float texel = 0;
    if (v.shadows && !v.shadowCasters.empty()) {
        I.MakeShadowMap(v.shadowMapSize);
        glBindFramebuffer(GL_FRAMEBUFFER, I.shadowFbo);
        glViewport(0, 0, I.shadowSize, I.shadowSize);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Pushes the stored depths slightly away from the sun, and more on slopes, so that lit
        // faces do not shadow themselves.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(I.depth.id);
        glUniformMatrix4fv(I.depth.viewProj, 1, GL_FALSE, v.shadowViewProjection.m);
        // Only faces toward the sun go in (half the triangles); two-sided pieces put in both.
        glCullFace(GL_BACK);
        // 0 draws both sides, 1 takes clockwise faces as the front and 2 counter-clockwise ones,
        // since mirroring turns a mesh's winding over. GL is told only when the value changes, and
        // -1 makes the first batch tell it.
        int cull = -1;
        for (const DrawBatch& b : v.shadowCasters) {
            int c = b.doubleSided ? 0 : (b.mirrored ? 2 : 1);
            if (c != cull) {
                cull = c;
                if (c == 0) glDisable(GL_CULL_FACE);
                else {
                    glEnable(GL_CULL_FACE);
                    glFrontFace(c == 1 ? GL_CW : GL_CCW);
                }
            }
            drawBatch(b);
        }
        glDisable(GL_CULL_FACE);
        glDisable(GL_POLYGON_OFFSET_FILL);
        // Maps clip space to texture space for x, y and depth alike: -1 becomes -0.5 + 0.5 = 0,
        // and 1 becomes 1.
        Mat4 bias;
        bias.at(0, 0) = 0.5f;
        bias.at(1, 1) = 0.5f;
        bias.at(2, 2) = 0.5f;
        bias.at(0, 3) = 0.5f;
        bias.at(1, 3) = 0.5f;
        bias.at(2, 3) = 0.5f;
        shadowMatrix = bias * v.shadowViewProjection;
        texel = 1.0f / static_cast<float>(I.shadowSize);
    }
    bool shadowsOn = v.shadows && !v.shadowCasters.empty();

    bool drawSky = v.clear == CameraClear::Skybox && v.sky;
    if (drawSky) {
        // This leaves skyFbo and its viewport bound, so it must stay ahead of the target set-up
        // below. Each face or band is one draw of one triangle, so the same count serves both
        // statistics.
        int faces = I.UpdateSky(v);
        stats.drawCalls += faces;
        stats.triangles += faces;
    }

    // 2. Target and clear.
    if (v.target) {
        glBindFramebuffer(GL_FRAMEBUFFER, I.EnsureTarget(*v.target).fbo);
    } else {
        int tw = I.sceneScaled ? I.sceneW : width_, th = I.sceneScaled ? I.sceneH : height_;
        // A split-screen half or a DepthOnly view does not cover the screen, so as the first view
        // it gets the black clear.
        bool covers = v.viewportX <= 0 && v.viewportY <= 0 && v.viewportW >= tw && v.viewportH >= th &&
                      (v.clear == CameraClear::Skybox || v.clear == CameraClear::SolidColor);
        // A first camera that paints the whole screen clears it itself; anything else starts black.
        if (!I.screenCleared && !covers) I.ClearScreenTarget();
        I.screenCleared = true;
        glBindFramebuffer(GL_FRAMEBUFFER, I.sceneScaled ? I.sceneFbo : I.FrameTarget());
    }
    glViewport(v.viewportX, v.viewportY, v.viewportW, v.viewportH);
    // glClear ignores the viewport but obeys the scissor; without this a split-screen view would
    // wipe its neighbour.
    glScissor(v.viewportX, v.viewportY, v.viewportW, v.viewportH);
    glEnable(GL_SCISSOR_TEST);
    // A depth clear does nothing while depth writing is off.
    glDepthMask(GL_TRUE);
    if (drawSky) {
        // The sky is drawn over every pixel the pieces leave (its triangle covers the whole
        // view), so the colour needs no clearing first: only the depth.
        glClear(GL_DEPTH_BUFFER_BIT);
    } else if (v.clear == CameraClear::Skybox || v.clear == CameraClear::SolidColor) {
        Color c = v.clear == CameraClear::Skybox && v.sky ? v.sky->horizonColor : v.clearColor;
        // The background moves toward the veil by its alpha: 0.3 takes it 30 percent of the way.
        c = Color::Lerp(c, v.veil, v.veil.a);
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (v.clear == CameraClear::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    // 3. Opaque pieces. Each shader variant gets this view's uniforms the first time it is used.
    ++I.viewStamp;
    float fogParams[4];
    FogShaderParams(v, fogParams);
    // Room for four lamps, each with position and range in four floats and colour in three. The
    // view's pointLightCount must therefore not exceed 4.
    float pointPos[16] = {}, pointCol[12] = {};
    for (int i = 0; i < v.pointLightCount; ++i) {
        const auto& pl = v.pointLights[i];
        pointPos[i * 4] = pl.position.x;
        pointPos[i * 4 + 1] = pl.position.y;
        pointPos[i * 4 + 2] = pl.position.z;
        pointPos[i * 4 + 3] = pl.range;
        Color l = LinearLight(pl.color);
        pointCol[i * 3] = l.r;
        pointCol[i * 3 + 1] = l.g;
        pointCol[i * 3 + 2] = l.b;
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowsOn ? I.shadowTex : I.dummyShadow);
    glActiveTexture(GL_TEXTURE0);

    // A fade from 300 to 400 gives 0.01 per unit of depth; 0 stands for no fading.
    float fadeScale = v.fadeEnd > v.fadeStart ? 1.0f / (v.fadeEnd - v.fadeStart) : 0.0f;
    // The depth over which the fog changes markedly: fog worked out at the corners of a triangle
    // and blended across it is off by about 1/400 (exponential fogs; a little more right at the
    // ends of a linear one) when no edge spans more than a tenth of it. Larger triangles (the
    // ground, the sea) keep their fog per pixel.
    float fogScale = 1e30f;
    // Linear fog from 50 to 150 gives 100, and so does a density of 0.01. Without fog or fade the
    // value stays at 1e30, so even very large triangles pass as small.
    if (v.fog && v.fogMode == FogMode::Linear) fogScale = std::max(v.fogEnd - v.fogStart, 0.001f);
    else if (v.fog && v.fogDensity > 0) fogScale = 1.0f / v.fogDensity;
    if (v.fadeEnd > v.fadeStart) fogScale = std::min(fogScale, v.fadeEnd - v.fadeStart);
    // The longest edge (mesh units) a triangle of the batch may have for fog per vertex.
    auto vertexFogEdge = [&](const DrawBatch& b) {
        // Largest squared length of the model matrix's three axes over the batch's instances,
        // since the most enlarged one sets the limit for the batch. With a fogScale of 100 the
        // limit is 10 world units, which at scale 2 is an edge of 5 in the mesh's units.
        float scale = 0;
        for (uint32_t k = 0; k < b.instanceCount && b.firstInstance + k < frame.instances.size(); ++k) {
            const float* w = frame.instances[b.firstInstance + k].model;
            for (int c = 0; c < 3; ++c)
                scale = std::max(scale, w[c * 4] * w[c * 4] + w[c * 4 + 1] * w[c * 4 + 1] + w[c * 4 + 2] * w[c * 4 + 2]);
        }
        return 0.1f * fogScale / std::max(std::sqrt(scale), 1e-6f);
    };
    auto smallTriangles = [&](const DrawBatch& b) { return I.EnsureMesh(*b.mesh).longestEdge < vertexFogEdge(b); };
    LitProgram* P = nullptr;
    int cullState = -1;  // 0 off, 1 clockwise front, 2 counter-clockwise front
    // The view's lamps that light the batch: those whose reach meets it (none for unlit ones).
    auto lampsOf = [&](const DrawBatch& b) -> uint32_t {
        // With two lamps in the view the mask is (1 << 2) - 1 = 3, so bits for lamps the view does
        // not have are dropped.
        return b.material->unlit ? 0u : b.pointLights & ((1u << std::clamp(v.pointLightCount, 0, 4)) - 1u);
    };
    // Whether the batch's material may take the shader with everything worked out per vertex.
    auto vertexFogAllowed = [&](const DrawBatch& b) {
        // A main texture, received shadows and lamps each rule the vertex path out, and so does
        // the view's own switch. What remains are plainly coloured pieces.
        const Material* m = b.material;
        bool shadowed = shadowsOn && b.receiveShadows && !m->unlit && v.shadowStrength > 0;
        bool pointLit = lampsOf(b) != 0;
        return v.vertexFog && !m->mainTexture && !shadowed && !pointLit;
    };
    // fogAtVertex: -1 decides by the batch's longest triangle; 0 or 1 is the caller's choice.
    auto applyMaterial = [&](const DrawBatch& b, int fogAtVertex = -1) -> bool {
        // Picks the shader variant for the batch and loads what it lacks, in layers that change at
        // different rates: the view's uniforms, the lamps, then the material's values. A false
        // return means the variant could not be built, and the caller leaves the batch out.
        const Material* m = b.material;
        const Texture* tex = m->mainTexture.get();
        // A mask without a main texture is ignored, because the mask flag works together with
        // kTextured.
        const Texture* mask = tex ? m->colorMask.get() : nullptr;
        bool shadowed = shadowsOn && b.receiveShadows && !m->unlit && v.shadowStrength > 0;
        const uint32_t lamps = lampsOf(b);
        const int lampCount = std::popcount(lamps);
        bool pointLit = lampCount > 0;
        bool vertexFog = vertexFogAllowed(b) && (fogAtVertex < 0 ? smallTriangles(b) : fogAtVertex > 0);
        // A textured, cutout, shadowed piece lit by two lamps gives 1 + 2 + 8 + 16 + (1 << 7) =
        // 155.
        uint32_t flags = (tex ? kTextured : 0u) | (m->blend == BlendMode::Cutout ? kCutout : 0u) |
                         (m->unlit ? kUnlit : 0u) | (shadowed ? kShadowed : 0u) | (pointLit ? kPointLit | static_cast<uint32_t>(lampCount - 1) << kPointCountShift : 0u) |
                         (m->doubleSided ? kDoubleSided : 0u) | (vertexFog ? kVertexFog : 0u) | (mask ? kColorMask : 0u) |
                         (v.veil.a > 0 ? kVeil : 0u);
        LitProgram* next = I.Lit(flags);
        if (!next) return false;
        if (next != P) {
            P = next;
            glUseProgram(P->id);
        }
        if (P->viewStamp != I.viewStamp) {
            P->viewStamp = I.viewStamp;
            // The material's values include this view's fog, fade and veil, so a new view has to
            // load them again even for the same material.
            P->material = nullptr;
            glUniformMatrix4fv(P->viewProj, 1, GL_FALSE, v.viewProjection.m);
            glUniformMatrix4fv(P->shadowMatrix, 1, GL_FALSE, shadowMatrix.m);
            // The offset grows with the shadow's radius and shrinks with a finer map: radius 64
            // and a 1024 map give 128 / 1024 * 1.2 = 0.15.
            glUniform1f(P->shadowNormalOffset, shadowsOn ? v.shadowRadius * 2.0f * texel * 1.2f : 0.0f);
            glUniform1f(P->shadowStrength, v.shadowStrength);
            glUniform3f(P->cameraPos, v.cameraPosition.x, v.cameraPosition.y, v.cameraPosition.z);
            glUniform3f(P->cameraForward, v.cameraForward.x, v.cameraForward.y, v.cameraForward.z);
            glUniform3f(P->sunDir, v.towardSun.x, v.towardSun.y, v.towardSun.z);
            // Without a sun the colour is black, which puts its light out without another shader
            // variant.
            LinRaw(P->sunColor, v.hasSun ? v.sunColor : Color::Black());
            LinRaw(P->ambientSky, v.ambientSky);
            LinRaw(P->ambientEquator, v.ambientEquator);
            LinRaw(P->ambientGround, v.ambientGround);
            Srgb(P->fogColor, v.fogColor);
            // lampsOf returns no more than the lowest four bits, so this value matches no real set
            // and the next batch with lamps is sure to load them.
            P->lamps = ~0u;
        }
        if (pointLit && P->lamps != lamps) {
            // The lamps reaching this batch, packed first: the variant's loop runs over them only.
            P->lamps = lamps;
            float pos[16] = {}, col[12] = {};
            // Lamps 1 and 3 (bits 1010) land in places 0 and 1 and leave n at 2, the count the
            // variant was chosen for.
            int n = 0;
            for (int i = 0; i < 4; ++i) {
                if (!(lamps & (1u << i))) continue;
                std::copy(pointPos + i * 4, pointPos + i * 4 + 4, pos + n * 4);
                std::copy(pointCol + i * 3, pointCol + i * 3 + 3, col + n * 3);
                ++n;
            }
            glUniform4fv(P->pointPos, 4, pos);
            glUniform3fv(P->pointColor, 4, col);
            glUniform1i(P->pointCount, n);
        }
        if (P->material != m) {
            P->material = m;
            if (mask) {
                glActiveTexture(GL_TEXTURE3);
                glBindTexture(GL_TEXTURE_2D, I.EnsureTexture(mask, true));
                glActiveTexture(GL_TEXTURE0);
            }
            if (tex) {
                glBindTexture(GL_TEXTURE_2D, I.EnsureTexture(tex, true));
                glUniform1f(P->flipV, tex->isRenderTarget ? 0.0f : 1.0f);
                glUniform4f(P->uvTransform, m->textureScale.x, m->textureScale.y, m->textureOffset.x, m->textureOffset.y);
            }
            glUniform4f(P->color, m->color.r, m->color.g, m->color.b, m->color.a);
            LinRaw(P->emission, m->emission);
            glUniform2f(P->specular, m->unlit ? 0.0f : m->specular, std::max(1.0f, m->glossiness));
            glUniform1f(P->alphaCutoff, m->alphaCutoff);
            // These values make the fog factor min(1, 1) = 1, so a material with fog off stays
            // clear of it in the same shader.
            float off[4] = {0, 0, 1, 0};
            glUniform4fv(P->fogParams, 1, m->fog ? fogParams : off);
            glUniform3f(P->farFade, m->fog ? fadeScale : 0.0f, v.fadeStart, m->transparent() ? 0.0f : 1.0f);
            // Additive pieces add light: under the veil they add less of it, and none of its colour.
            if (m->blend == BlendMode::Additive) glUniform4f(P->veil, 0, 0, 0, v.veil.a);
            else glUniform4f(P->veil, v.veil.r, v.veil.g, v.veil.b, v.veil.a);
        }
        // Handled apart from the material's values because mirrored belongs to the batch: two
        // batches of one material can need opposite windings.
        int cull = m->doubleSided ? 0 : (b.mirrored ? 2 : 1);
        if (cull != cullState) {
            cullState = cull;
            if (cull == 0) glDisable(GL_CULL_FACE);
            else {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
                // The view matrix mirrors Z (left-handed world), so outward faces wind clockwise.
                glFrontFace(cull == 1 ? GL_CW : GL_CCW);
            }
        }
        return true;
    };
    // An opaque batch whose mesh has both triangles short enough for fog per vertex and longer
    // ones is drawn in two parts from the sorted copy of its indices, each with its shader.
    auto drawOpaque = [&](const DrawBatch& b) {
        // The reference stays good through the draws below, since they ask for this same mesh,
        // which already has its slot.
        const GlMesh& gm = I.EnsureMesh(*b.mesh);
        auto sub = static_cast<size_t>(b.subMesh);
        // The batch stays in one piece when the vertex path is not allowed, when the mesh has no
        // sorted copy, or when its longest edge is within the limit. applyMaterial then picks a
        // single shader for it.
        if (!vertexFogAllowed(b) || sub >= gm.sortedEdges.size() || gm.longestEdge < vertexFogEdge(b)) {
            if (applyMaterial(b)) drawBatch(b);
            return;
        }
        const std::vector<float>& edges = gm.sortedEdges[sub];
        // Counts the triangles below the limit: with edges 1, 3, 5 and 12 and a limit of 10 it is
        // 3. Indices 0 to 8 of the copy are then drawn with fog per vertex and 9 to 11 with fog
        // per pixel.
        auto shortCount = static_cast<uint32_t>(std::lower_bound(edges.begin(), edges.end(), vertexFogEdge(b)) - edges.begin());
        auto total = static_cast<uint32_t>(edges.size());
        uint32_t first = gm.sortedFirst[sub];
        if (shortCount > 0 && applyMaterial(b, 1)) drawIndices(b, first, shortCount * 3);
        if (shortCount < total && applyMaterial(b, 0)) drawIndices(b, first + shortCount * 3, (total - shortCount) * 3);
    };
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const DrawBatch& b : v.opaque) drawOpaque(b);

    // 4. Sky where nothing was drawn.
    if (drawSky) {
        const SkyViewProgram& SV = v.veil.a > 0 ? I.skyViewVeil : I.skyView;
        glUseProgram(SV.id);
        // The sky writes no depth, so later pieces are tested against the pieces alone.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        // Culling was switched off directly, without applyMaterial. Noting it makes the next batch
        // that needs culling switch it on again.
        cullState = 0;
        glUniformMatrix4fv(SV.invViewProj, 1, GL_FALSE, v.inverseViewProjection.m);
        glUniform3f(SV.cameraPos, v.cameraPosition.x, v.cameraPosition.y, v.cameraPosition.z);
        glUniform4f(SV.veil, v.veil.r, v.veil.g, v.veil.b, v.veil.a);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_CUBE_MAP, I.skyCube);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(I.skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        stats.triangles += 1;
        glDepthMask(GL_TRUE);
    }

    // 5. Pieces at the fog's far reach, fading out over the sky and whatever else lies behind
    //    them (near first; they are nearly all fog by then, so their order hardly shows).
    if (!v.faded.empty()) {
        P = nullptr;  // the sky's program is bound now
        glEnable(GL_BLEND);
        // Colour is mixed by the piece's alpha, while the alpha channel adds up as coverage: 0.5
        // drawn over an empty target leaves 0.5, where the colour factors would leave 0.25. This
        // counts for render targets that are later shown as pictures.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (const DrawBatch& b : v.faded) drawOpaque(b);
        glDisable(GL_BLEND);
    }

    // 6. See-through pieces, back to front.
    if (!v.transparent.empty()) {
        // Forgets the bound program, so the first batch binds its own whether or not the stages
        // before drew anything.
        P = nullptr;
        glEnable(GL_BLEND);
        // Depth is still tested but no longer written, so one see-through piece cannot cut away
        // another that is drawn after it.
        glDepthMask(GL_FALSE);
        for (const DrawBatch& b : v.transparent) {
            if (b.material->blend == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            if (applyMaterial(b)) drawBatch(b);
        }
        glDepthMask(GL_TRUE);
    }

    // 7. Particles.
    if (!v.particles.empty() && !frame.particleVertices.empty()) {
        auto& Q = v.veil.a > 0 ? I.particleVeil : I.particle;
        // Four vertices make a quad. The index pattern is the same for each quad, so the index
        // buffer is rebuilt only when more quads are needed than it holds.
        size_t quads = frame.particleVertices.size() / 4;
        glBindVertexArray(I.particleVao);
        if (quads > I.particleQuadCapacity) {
            size_t cap = std::max<size_t>(quads, I.particleQuadCapacity * 2);
            std::vector<uint32_t> idx(cap * 6);
            for (size_t q = 0; q < cap; ++q) {
                auto b = static_cast<uint32_t>(q * 4);
                // Two triangles over the quad's four corners: quad 2 gets 8, 9, 10 and 8, 10, 11.
                uint32_t six[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
                std::copy(six, six + 6, idx.begin() + static_cast<long>(q * 6));
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, I.particleIbo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
            I.particleQuadCapacity = cap;
        }
        glBindBuffer(GL_ARRAY_BUFFER, I.particleVbo);
        size_t pb = frame.particleVertices.size() * sizeof(ParticleVertex);
        // Tracked apart from the quad capacity, as the two buffers grow by their own rules. The
        // frame's particle vertices are sent whole, and batches address them by firstVertex.
        if (pb > I.particleVboCapacity) {
            I.particleVboCapacity = std::max(pb, I.particleVboCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(I.particleVboCapacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(pb), frame.particleVertices.data());
        glUseProgram(Q.id);
        glUniformMatrix4fv(Q.viewProj, 1, GL_FALSE, v.viewProjection.m);
        glUniform3f(Q.cameraPos, v.cameraPosition.x, v.cameraPosition.y, v.cameraPosition.z);
        glUniform4fv(Q.fogParams, 1, fogParams);
        Srgb(Q.fogColor, v.fogColor);
        glUniform4f(Q.veil, v.veil.r, v.veil.g, v.veil.b, v.veil.a);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        cullState = 0;
        auto dot = RenderSystem::DefaultParticleTexture();
        for (const ParticleBatch& b : v.particles) {
            const Texture* tex = b.texture ? b.texture : dot.get();
            glBindTexture(GL_TEXTURE_2D, I.EnsureTexture(tex, false));
            glUniform1f(Q.flipV, tex->isRenderTarget ? 1.0f : 0.0f);
            bool add = b.blend == ParticleBlend::Additive;
            glUniform1f(Q.additive, add ? 1.0f : 0.0f);
            if (add) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // The offset turns a vertex number into a byte in the index buffer: firstVertex 8 is
            // quad 2, whose indices start at 12, which is byte 48. firstVertex therefore has to be
            // a multiple of 4.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(b.firstVertex / 4) * 6 * 4));
            ++stats.drawCalls;
            stats.triangles += static_cast<int64_t>(b.quadCount) * 2;
        }
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Draws a quad through the interface program and its buffers, whose contents it replaces, so
// DrawUi uploads its own data after calling this. Depth writing is off meanwhile, and the frame's
// depth stays as it was.
void GlBackend::Impl::DrawFullScreen(GLuint texture, int w, int h, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUseProgram(ui.id);
    glUniform2f(ui.screen, static_cast<float>(w), static_cast<float>(h));
    glUniform1f(ui.flipV, 1.0f);
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    UiVertex quad[4] = {{0, 0, 0, 0, 255, 255, 255, 255}, {fw, 0, 1, 0, 255, 255, 255, 255},
                        {fw, fh, 1, 1, 255, 255, 255, 255}, {0, fh, 0, 1, 255, 255, 255, 255}};
    uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof idx, idx, GL_STREAM_DRAW);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += 2;
    glDepthMask(GL_TRUE);
}

// Copies the frame as drawn so far into backdropTex and files it under the key. The picture is
// shown at its own size, so nearest filtering is enough, and storage is remade only for a new
// size. It leaves the scissor off and backdropTex bound, which matters to a caller in the middle
// of its drawing.
void GlBackend::Impl::KeepBackdrop(int w, int h, uint64_t key) {
    if (!backdropTex) glGenTextures(1, &backdropTex);
    glBindTexture(GL_TEXTURE_2D, backdropTex);
    if (backdropW != w || backdropH != h) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        backdropW = w;
        backdropH = h;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FrameTarget());
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
    backdropValid = true;
    backdropKey = key;
}

// A kept picture counts only for the same key and the current frame size, so DrawUi falls back to
// drawing the layers when either differs.
bool GlBackend::HoldsBackdrop(uint64_t key) const {
    const auto& I = *impl_;
    return I.backdropValid && I.backdropKey == key && I.backdropW == width_ && I.backdropH == height_;
}

// Completes the screen and draws the interface over it: first the backdrop or the stretched scene,
// then the plan's runs in order. Vertices come from the plan, indices and commands from the batch.
// An empty plan is allowed, and EndFrame uses one to have the scene stretched.
void GlBackend::DrawUi(const UiBatch& batch, const UiDrawPlan& plan, RenderStats& stats) {
    auto& I = *impl_;
    I.drewThisFrame = true;
    I.holdsLastFrame = true;
    glDisable(GL_SCISSOR_TEST);
    // A kept backdrop stands for everything under the dialog, the world included.
    bool useBackdrop = plan.hasBackdrop && HoldsBackdrop(plan.backdropKey);
    // Kept once it is the same two frames running: a layer fading in or a flash changes every
    // frame, and keeping a picture makes the rasteriser finish the frame so far first.
    bool keepBackdrop = plan.hasBackdrop && !useBackdrop && plan.backdropKey == I.seenBackdropKey;
    // With an unchanging key the first frame just notes it, the second keeps the picture and the
    // third draws from it.
    I.seenBackdropKey = plan.hasBackdrop ? plan.backdropKey : 0;
    if (useBackdrop) {
        I.DrawFullScreen(I.backdropTex, width_, height_, stats);
        // The picture already contains the world, so neither the black clear nor the stretched
        // scene may be drawn over it.
        I.screenCleared = true;
        I.sceneResolved = true;
    }
    if (!I.screenCleared) I.ClearScreenTarget();
    if (!I.sceneResolved) {
        // The scene was drawn at a lower resolution: stretch it over the frame.
        I.DrawFullScreen(I.sceneColor, width_, height_, stats);
        I.sceneResolved = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, I.FrameTarget());
    // When no run belongs to the backdrop, or there are no indices to draw, the frame as it stands
    // is the backdrop. It is kept here because the return below would skip the later places.
    if (keepBackdrop && (plan.backdropRuns == 0 || batch.indices.empty())) {
        I.KeepBackdrop(width_, height_, plan.backdropKey);
        keepBackdrop = false;
    }
    if (plan.runs.empty() || batch.indices.empty()) return;
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Uniforms belong to a program, so the size is set in both before the runs switch between
    // them.
    glUseProgram(I.uiPlain.id);
    glUniform2f(I.uiPlain.screen, static_cast<float>(width_), static_cast<float>(height_));
    glUseProgram(I.ui.id);
    glUniform2f(I.ui.screen, static_cast<float>(width_), static_cast<float>(height_));
    GLuint program = I.ui.id;
    glBindVertexArray(I.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, I.uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(plan.vertices.size() * sizeof(UiVertex)),
                 plan.vertices.data(), GL_STREAM_DRAW);
    // Indices pointing past the vertices would read outside the buffer: drop such draws.
    auto vcount = static_cast<uint32_t>(plan.vertices.size());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, I.uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.indices.size() * 4), batch.indices.data(),
                 GL_STREAM_DRAW);
    // Matches neither 0 nor 1, so the first run drawn sets the blending.
    int blendState = -1;
    // The first backdropRuns runs are part of the kept picture; drawing them again would lay the
    // dim layer over the world twice.
    for (size_t ri = useBackdrop ? plan.backdropRuns : 0; ri < plan.runs.size(); ++ri) {
        // The backdrop's runs are drawn by now and the dialog's own are not, which makes this the
        // moment to take the picture.
        if (keepBackdrop && ri == plan.backdropRuns) {
            I.KeepBackdrop(width_, height_, plan.backdropKey);
            keepBackdrop = false;
            glBindTexture(GL_TEXTURE_2D, 0);
            if (blendState == 1) glEnable(GL_BLEND);
            glDisable(GL_SCISSOR_TEST);
        }
        const UiDrawRun& r = plan.runs[ri];
        // Runs that name a missing command, hold nothing or reach past the index list are passed
        // over, and the rest are still drawn.
        if (r.command >= batch.commands.size() || r.indexCount == 0 || r.firstIndex + r.indexCount > batch.indices.size())
            continue;
        bool bad = false;
        for (uint32_t i = r.firstIndex; i < r.firstIndex + r.indexCount; ++i)
            if (batch.indices[i] >= vcount) {
                bad = true;
                break;
            }
        if (bad) continue;
        const UiDrawCmd& c = batch.commands[r.command];
        if (c.clip) {
            if (c.clipRect.w <= 0 || c.clipRect.h <= 0) continue;
            // The rectangle is rounded outward to whole pixels, so no partly covered pixel is
            // lost. y is then turned over for GL's bottom-left origin: in a frame 720 high, y 100
            // with height 50 becomes 720 - 150 = 570.
            int x0 = static_cast<int>(std::floor(c.clipRect.x)), y0 = static_cast<int>(std::floor(c.clipRect.y));
            int x1 = static_cast<int>(std::ceil(c.clipRect.x + c.clipRect.w));
            int y1 = static_cast<int>(std::ceil(c.clipRect.y + c.clipRect.h));
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, height_ - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (static_cast<int>(r.blend) != blendState) {
            blendState = r.blend;
            if (r.blend) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
        }
        // Runs are drawn in their given order, so the program is switched only where neighbouring
        // runs differ.
        GLuint want = r.textured ? I.ui.id : I.uiPlain.id;
        if (want != program) {
            program = want;
            glUseProgram(program);
        }
        if (r.textured) {
            glBindTexture(GL_TEXTURE_2D, I.EnsureTexture(c.texture, false));
            glUniform1f(I.ui.flipV, c.texture && c.texture->isRenderTarget ? 1.0f : 0.0f);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(r.firstIndex) * 4));
        ++stats.drawCalls;
        stats.triangles += r.indexCount / 3;
    }
    // Still set when the backdrop includes the last run, since the loop then ends before reaching
    // a run after it.
    if (keepBackdrop) I.KeepBackdrop(width_, height_, plan.backdropKey);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Closes the frame: has a reduced scene stretched if DrawUi was not called, hands the commands
// over and sets a fence for WaitForFrame.
void GlBackend::EndFrame() {
    auto& I = *impl_;
    if (!I.sceneResolved) {
        // With an empty plan DrawUi clears or stretches as needed and returns before it draws a
        // run.
        UiBatch empty;
        UiDrawPlan none;
        RenderStats s;
        DrawUi(empty, none, s);
    }
    // The frame goes to the rasteriser now; the host's present waits for it (a window's swap
    // does anyway), so its cost shows as the present's, and offscreen the game's next frame
    // overlaps the rasteriser's threads finishing this one.
    glFlush();
    // The oldest fence is dropped, the others move one place back and the new frame takes place 0.
    // fences[1] is then the frame before this one.
    if (I.fences[I.kFramesInFlight - 1]) glDeleteSync(I.fences[I.kFramesInFlight - 1]);
    for (int i = I.kFramesInFlight - 1; i > 0; --i) I.fences[i] = I.fences[i - 1];
    I.fences[0] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

// Blocks until a recent frame is finished: 0 is the latest and 1 the one before it, which lets the
// caller work one frame ahead. Larger values are held to 1. Where no fence is set it returns at
// once.
void GlBackend::WaitForFrame(int framesBack) {
    auto& I = *impl_;
    framesBack = std::clamp(framesBack, 0, I.kFramesInFlight - 1);
    GLsync f = I.fences[framesBack];
    if (!f) return;
    // A frame that never finishes within a second is not waited for any longer.
    glClientWaitSync(f, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
    // Older frames were handed over earlier, so their fences go as well. A second wait for the
    // same frame finds no fence and returns.
    for (int i = framesBack; i < I.kFramesInFlight; ++i) {
        if (I.fences[i]) glDeleteSync(I.fences[i]);
        I.fences[i] = nullptr;
    }
}

// Switches FrameTarget between the offscreen frame and the window's own framebuffer 0, and returns
// whether the window is really used. Views are drawn with depth testing, so a window with fewer
// than 16 depth bits is refused and drawing stays offscreen.
bool GlBackend::DrawStraightToWindow(bool on) {
    auto& I = *impl_;
    I.direct = false;
    I.holdsLastFrame = true;
    // The window must have a depth buffer of its own.
    if (!on) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint depthBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    // A failed query leaves depthBits at 0 and an error behind; the errors are emptied so that a
    // later check does not report them as its own.
    while (glGetError() != GL_NO_ERROR) {
    }
    I.direct = depthBits >= 16;
    glBindFramebuffer(GL_FRAMEBUFFER, I.FrameTarget());
    return I.direct;
}

bool GlBackend::drawsToWindow() const { return impl_->direct; }
bool GlBackend::drewThisFrame() const { return impl_->drewThisFrame; }
// An offscreen frame survives being shown, so only one drawn straight into the window counts as
// gone.
void GlBackend::ForgetFrame() { impl_->holdsLastFrame = !impl_->direct; }
bool GlBackend::HoldsLastFrame() const { return impl_->holdsLastFrame; }

// Copies the offscreen frame into the window at the window's size. Equal sizes are copied pixel
// for pixel and others are smoothed. The scissor is switched off first because it limits blits as
// well.
void GlBackend::BlitToDefault(int ww, int wh) {
    auto& I = *impl_;
    if (I.direct) return;  // already there
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, I.frameFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, ww, wh, GL_COLOR_BUFFER_BIT,
                      (ww == width_ && wh == height_) ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, I.frameFbo);
}

namespace {
// Reads the bound read frame buffer; GL rows run bottom-up, the texture's top-down.
void ReadInto(Texture& t, int w, int h) {
    // Read into a buffer first because the rows have to be turned over: with h = 3, the texture's
    // row 0 comes from buffer row 2. Four bytes a pixel keep each row a multiple of the pack
    // alignment, so there are no gaps between rows.
    std::vector<uint8_t> buf(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, buf.data());
    auto& px = t.pixels();
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(px.data() + static_cast<size_t>(y) * row, buf.data() + static_cast<size_t>(h - 1 - y) * row, row);
}
}  // namespace

// Copies a render target's picture back into the texture's own pixels. It returns false for a
// texture that has no framebuffer in this context. The read waits until earlier drawing is
// finished, so it is costly in the middle of a frame; afterwards the frame's target is bound
// again.
bool GlBackend::ReadPixels(Texture& t) {
    auto& I = *impl_;
    GlTexture* rec = I.FindTexture(t);
    if (!rec || !rec->fbo) return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, rec->fbo);
    ReadInto(t, std::min(rec->w, t.width()), std::min(rec->h, t.height()));
    glBindFramebuffer(GL_FRAMEBUFFER, I.FrameTarget());
    return true;
}

// Returns a new texture with the offscreen frame at the frame's own size, whatever the window's
// size is, or null when there is no such frame to read.
std::shared_ptr<Texture> GlBackend::CaptureFrame() {
    auto& I = *impl_;
    if (!I.frameFbo) return nullptr;
    // Frames drawn straight into a window are gone once swapped (the window's back buffer is
    // undefined then, and its front buffer cannot be read everywhere).
    if (I.direct) return nullptr;
    auto t = std::make_shared<Texture>(width_, height_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, I.frameFbo);
    ReadInto(*t, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, I.FrameTarget());
    // Blending leaves partial alpha behind; a picture of the screen is opaque.
    auto& px = t->pixels();
    // Alpha is the fourth byte of each pixel: 3, 7, 11 and so on.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return t;
}

}  // namespace orin
