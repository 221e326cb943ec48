#pragma once
// The renderer as a frame system: after LateUpdate it draws every enabled camera (render
// targets first, then the screen in depth order) with culling, batching, sun shadows, fog,
// sky and particles, then paints and draws the UI batch, and records its CPU time, draw
// calls and triangles in the frame record. Without a drawing backend (headless) it still
// builds and counts the draw lists and paints the UI.
#include <cstdint>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "platform/engine/engine_core.h"
#include "platform/render/frame_time_watch.h"
#include "platform/render/render_backend.h"
#include "platform/render/ui_batch.h"

namespace orin {

class Texture;
class Mesh;
class Material;

class RenderSystem : public EngineSystem {
public:
    void Render() override;
    void OnSceneUnloaded(int sceneHandle) override;

    // Share of the output's pixels the 3D scene is drawn at, replacing the quality level's
    // choice when set (0..1; below 0: the quality level decides). A frame-rate watcher can
    // lower it; tools and tests pin it.
    float resolutionScaleOverride = -1.0f;
    // Draws every frame, even one that would come out exactly as the last (benchmarks timing
    // one still view over and over).
    bool redrawRepeats = false;

    // Copies a render target's pixels (what its camera drew last) into the texture so it can be
    // read or saved. False when nothing drew it (no backend, or never rendered).
    bool ReadPixels(Texture& renderTarget);

    const RenderStats& lastStats() const { return stats_; }
    // Frames not drawn again because they would have come out exactly as the one before.
    int64_t unchangedFrames() const { return unchangedFrames_; }
    // The views of the last frame (draw lists included), for tools and tests.
    const std::vector<SceneView>& lastViews() const { return views_; }
    const FrameData& lastFrameData() const { return frame_; }

    // Builds one camera's view at the given target size (public for tests and tools).
    SceneView BuildView(Camera& camera, int targetW, int targetH);

    static std::shared_ptr<Texture> DefaultParticleTexture();

private:
    void GatherParticles(Camera& camera, SceneView& view);
    // While the device's default quality is High, measures whether it keeps up (see
    // FrameTimeWatch) and lowers the default to Medium when it does not.
    void WatchFrameTimes(const RenderBackend* backend);
    FrameTimeWatch watch_;
    // While a cover hides the screen (a scene loading behind it), what the scene will draw is
    // made ready: meshes uploaded, the sky drawn and the shader variants its materials need
    // compiled, by drawing each new mesh and material pair once into a tiny target. The first
    // frames after the cover then have nothing new to prepare.
    void WarmUp(RenderBackend& backend);
    std::shared_ptr<Texture> warmTarget_;
    std::set<std::tuple<const Mesh*, int, const Material*>> warmed_;
    std::set<std::tuple<const Mesh*, int, const Material*>> warmedVeil_;  // drawn again with a veil
    bool warmedSky_ = false;
    UiDrawPlan uiPlan_;
    // What went into the last frame drawn (views, instances, particles, UI), to see a repeat.
    uint64_t FrameSignature(const UiBatch& ui, int outW, int outH, int sceneW, int sceneH) const;
    uint64_t lastSignature_ = 0;
    int64_t unchangedFrames_ = 0;
    void SetupShadows(Camera& camera, SceneView& view, float aspect);
    std::vector<SceneView> views_;
    FrameData frame_;
    RenderStats stats_;
};

}  // namespace orin
