#pragma once
// 2D geometry the UI draws over the 3D scene each frame: textured, coloured quads in window
// pixels (origin top-left), in draw order, with optional clipping rectangles.
// The render backend draws it after the scene; with no backend it is still filled (tests read it).
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/math.h"

namespace orin {

class Texture;

struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

struct UiVertex {
    float x, y;
    float u, v;
    uint8_t r, g, b, a;
};

struct UiDrawCmd {
    const Texture* texture = nullptr;  // nullptr: plain colour
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clip = false;
    UiRect clipRect;
};

class UiBatch {
public:
    void Clear();
    // Adds a quad; uv is in 0..1 texture space.
    void AddQuad(const UiRect& r, const UiRect& uv, const Color& c, const Texture* tex);
    // Adds a triangle fan or any triangles (radial fill and such).
    void AddTriangles(const std::vector<UiVertex>& verts, const std::vector<uint32_t>& localIndices,
                      const Texture* tex);
    void PushClip(const UiRect& r);
    void PopClip();

    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCmd> commands;

    // The frame's batch, and the painters that fill it (the UI system registers one).
    static UiBatch& Frame();
    static void AddPainter(int order, std::function<void(UiBatch&)> painter);
    static void ClearPainters();
    // Clears the frame batch and runs the painters in order.
    static void PaintFrame();
    // Whether PaintFrame already ran in the current engine frame (the renderer paints only
    // when nothing else did).
    static bool PaintedThisFrame();

private:
    void StartCommand(const Texture* tex);
    std::vector<UiRect> clipStack_;
};

// How a backend draws a frame's batch cheaply where filling pixels is the cost (a software
// rasteriser): nothing under the last quad that covers the whole screen with opaque pixels
// (a loading cover), and the rest in draw order, in runs that are blended or not (quads whose
// every pixel is opaque need no blending) and textured or plain (quads stretching a patch of
// one colour need no texture lookups). The picture is the same as drawing every command.
struct UiDrawRun {
    uint32_t command = 0;  // the command whose texture and clipping it draws with
    uint32_t firstIndex = 0, indexCount = 0;
    bool blend = true;
    bool textured = true;  // false: vertex colours only (the patch's colour is folded in)
};

struct UiDrawPlan {
    std::vector<UiDrawRun> runs;
    std::vector<UiVertex> vertices;  // the batch's, with plain quads' patch colour folded in
    // An opaque quad covers the whole screen: whatever the cameras would draw under it is hidden.
    bool coversScreen = false;
    // A layer of one colour, at least half opaque, over the whole screen (a dialog's dimmed
    // backdrop): the world and the UI under it are kept as one picture while the layer and the
    // UI under it stay as they are, so the frames behind a dialog cost one opaque quad. The
    // scene under the layer holds still meanwhile, as it does behind any dialog.
    bool hasBackdrop = false;
    size_t backdropRuns = 0;   // the first runs: what lies under the layer and the layer itself
    uint64_t backdropKey = 0;  // what those runs draw and the screen size (not the 3D scene)
    static constexpr uint8_t kBackdropAlpha = 128;

    // Quads smaller than this (pixels) keep the batch's default (blended, textured): splitting
    // runs for them would cost more draws than it saves pixels.
    static constexpr float kMinArea = 4096.0f;
    static UiDrawPlan Make(const UiBatch& batch, int screenWidth, int screenHeight);
};

}  // namespace orin
