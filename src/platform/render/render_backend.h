#pragma once
// What the renderer hands a drawing backend each frame: per camera, the sorted and batched
// draw list with its lights, fog, sky and shadow set-up; then the UI batch. The GL backend
// draws it; with no backend (headless) the lists are still built and counted.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"

namespace orin {

class Mesh;
class Material;
class Texture;
class SkyMaterial;
class UiBatch;
struct UiDrawPlan;

// One drawn copy of a mesh: world matrix and the matrix for its normals (both column-major).
struct InstanceData {
    float model[16];
    float normal[9];
};

struct DrawBatch {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
    bool mirrored = false;        // negative scale: winding flips
    bool receiveShadows = true;
    bool doubleSided = false;     // shadow casters: both faces go into the shadow map
    // Which of the view's lamps (bit i: pointLights[i]) reach the batch's bounds; only those are
    // worked out for its pixels, and none at all where none reaches.
    uint8_t pointLights = 0xF;
};

struct ParticleVertex {
    float x, y, z;
    float u, v;
    uint8_t r, g, b, a;
};

struct ParticleBatch {
    const Texture* texture = nullptr;  // null: the soft dot
    ParticleBlend blend = ParticleBlend::Alpha;
    uint32_t firstVertex = 0;  // four vertices per particle
    uint32_t quadCount = 0;
};

struct PointLightData {
    Vec3 position;
    float range = 10;
    Color color;  // times intensity
};

struct SceneView {
    const Camera* camera = nullptr;
    Texture* target = nullptr;         // null: the screen
    int viewportX = 0, viewportY = 0, viewportW = 1, viewportH = 1;  // pixels, origin bottom-left
    CameraClear clear = CameraClear::Skybox;
    Color clearColor;
    const SkyMaterial* sky = nullptr;
    bool skyDetail = true;

    Mat4 view, projection, viewProjection, inverseViewProjection;
    Vec3 cameraPosition;
    Vec3 cameraForward{0, 0, 1};

    bool hasSun = false;
    Vec3 towardSun{0, 1, 0};
    Color sunColor = Color::Black();   // times intensity
    Color ambientSky, ambientEquator, ambientGround;  // times intensity
    PointLightData pointLights[4];
    int pointLightCount = 0;

    bool fog = false;
    bool vertexFog = false;  // fog (and all shading) per vertex where triangles are small enough
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0, fogStart = 0, fogEnd = 1;
    Color fogColor;
    Color veil{0, 0, 0, 0};  // RenderSettings::veil for the screen's cameras (alpha: how much)

    bool shadows = false;
    int shadowMapSize = 2048;
    Mat4 shadowViewProjection;
    float shadowStrength = 0.7f;
    Vec3 shadowCenter;
    float shadowRadius = 1;

    // The fog's far reach (view depth): things start fading out over what lies behind them at
    // fadeStart and are gone (skipped) at fadeEnd. Both 0: no fog-limited distance.
    float fadeStart = 0, fadeEnd = 0;

    std::vector<DrawBatch> opaque;       // grouped by material, then mesh
    std::vector<DrawBatch> faded;        // opaque pieces reaching into the fade: after the sky, blended
    std::vector<DrawBatch> transparent;  // back to front
    std::vector<DrawBatch> shadowCasters;
    std::vector<ParticleBatch> particles;
};

// Everything of one frame that views share.
struct FrameData {
    std::vector<InstanceData> instances;
    std::vector<ParticleVertex> particleVertices;
};

struct RenderStats {
    int drawCalls = 0;
    int64_t triangles = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Size of the picture the screen cameras draw into, in pixels.
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;
    // Scene pixels per output pixel this frame (quality level).
    virtual void BeginFrame(float resolutionScale) = 0;
    // Size of the 3D scene's target for screen cameras after the resolution scale.
    virtual void SceneSize(int& w, int& h) const = 0;
    virtual void DrawView(const SceneView& view, const FrameData& frame, RenderStats& stats) = 0;
    // The UI batch, drawn as the plan says (see UiDrawPlan).
    virtual void DrawUi(const UiBatch& batch, const UiDrawPlan& plan, RenderStats& stats) = 0;
    // Whether the backend keeps a picture of a dialog's backdrop (UiDrawPlan::backdropKey) from an
    // earlier frame; DrawUi then draws that picture in place of the world and the UI under it.
    virtual bool HoldsBackdrop(uint64_t /*key*/) const { return false; }
    virtual void EndFrame() = 0;
    // Copies a render target's pixels back into its Texture (row 0 at the top).
    virtual bool ReadPixels(Texture& renderTarget) = 0;
    // The last complete frame (scene and UI) at output size; null when there is none.
    virtual std::shared_ptr<Texture> CaptureFrame() = 0;

    // Whether the last frame drawn is still on show, so a frame that would repeat it need not be
    // drawn (false once a window lost its picture).
    virtual bool HoldsLastFrame() const { return true; }
    // A software rasteriser (the quality default drops to Medium on one).
    virtual bool isSoftware() const { return false; }

    static RenderBackend* Active();
    static void SetActive(RenderBackend* backend);
};

}  // namespace orin
