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
    // PaintFrame at most once per engine frame (the frame's UI system and renderer both call it).
    static void PaintFrameOnce();

private:
    void StartCommand(const Texture* tex);
    std::vector<UiRect> clipStack_;
};

}  // namespace orin
