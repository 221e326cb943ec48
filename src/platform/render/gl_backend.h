#pragma once
// The OpenGL backend (desktop 3.3 core or ES 3.0, through libepoxy). It draws every frame into
// its own full-size frame buffer (the scene possibly at a lower resolution first), so the
// window host only copies that to the screen and a screenshot can read it at any time.
// Needs a current GL context for its whole life.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/render_backend.h"

namespace orin {

class GlBackend : public RenderBackend {
public:
    GlBackend();
    ~GlBackend() override;
    // Compiles shaders and makes the buffers; false (and a logged reason) when the context is
    // not usable.
    bool Init(int width, int height);
    void Resize(int width, int height);
    // Copies the finished frame to the default frame buffer (a window), scaled to its size;
    // nothing to do when frames are drawn there straight.
    void BlitToDefault(int windowWidth, int windowHeight);
    // Draws frames straight into the window's buffers, the same size as the output, instead of
    // the backend's own (saving the copy on every present). Only with a window depth buffer;
    // returns whether it is on. The window host then swaps only frames drawn (drewThisFrame) and
    // calls ForgetFrame when the window's picture is lost (exposed); CaptureFrame has no frame.
    bool DrawStraightToWindow(bool on);
    bool drawsToWindow() const;
    bool drewThisFrame() const;
    void ForgetFrame();
    bool HoldsLastFrame() const override;
    // Waits until the rasteriser has finished the frame `framesBack` frames before the last one
    // ended (0: the last frame itself). Offscreen, presenting waits for the previous frame only,
    // so the game's next frame runs while the rasteriser's threads finish this one.
    void WaitForFrame(int framesBack);
    const std::string& rendererName() const { return rendererName_; }
    bool isSoftware() const override { return software_; }

    int outputWidth() const override { return width_; }
    int outputHeight() const override { return height_; }
    void BeginFrame(float resolutionScale) override;
    void SceneSize(int& w, int& h) const override;
    void DrawView(const SceneView& view, const FrameData& frame, RenderStats& stats) override;
    void DrawUi(const UiBatch& batch, const UiDrawPlan& plan, RenderStats& stats) override;
    bool HoldsBackdrop(uint64_t key) const override;
    void EndFrame() override;
    bool ReadPixels(Texture& renderTarget) override;
    std::shared_ptr<Texture> CaptureFrame() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int width_ = 0, height_ = 0;
    bool software_ = false;
    std::string rendererName_;
};

}  // namespace orin
