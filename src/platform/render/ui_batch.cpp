#include "platform/render/ui_batch.h"

#include <algorithm>
#include <map>

#include "platform/engine/engine_core.h"
#include "platform/engine/time.h"

namespace orin {

namespace {
uint8_t B(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
std::multimap<int, std::function<void(UiBatch&)>>& Painters() {
    static std::multimap<int, std::function<void(UiBatch&)>> p;
    return p;
}
}  // namespace

void UiBatch::Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
    clipStack_.clear();
}

void UiBatch::StartCommand(const Texture* tex) {
    bool clip = !clipStack_.empty();
    UiRect cr = clip ? clipStack_.back() : UiRect{};
    if (!commands.empty()) {
        auto& last = commands.back();
        bool sameClip = last.clip == clip && (!clip || (last.clipRect.x == cr.x && last.clipRect.y == cr.y &&
                                                        last.clipRect.w == cr.w && last.clipRect.h == cr.h));
        if (last.texture == tex && sameClip) return;
    }
    UiDrawCmd c;
    c.texture = tex;
    c.firstIndex = static_cast<uint32_t>(indices.size());
    c.clip = clip;
    c.clipRect = cr;
    commands.push_back(c);
}

void UiBatch::AddQuad(const UiRect& r, const UiRect& uv, const Color& c, const Texture* tex) {
    if (c.a <= 0.0f || r.w == 0 || r.h == 0) return;
    StartCommand(tex);
    auto base = static_cast<uint32_t>(vertices.size());
    uint8_t cr = B(c.r), cg = B(c.g), cb = B(c.b), ca = B(c.a);
    vertices.push_back({r.x, r.y, uv.x, uv.y, cr, cg, cb, ca});
    vertices.push_back({r.x + r.w, r.y, uv.x + uv.w, uv.y, cr, cg, cb, ca});
    vertices.push_back({r.x + r.w, r.y + r.h, uv.x + uv.w, uv.y + uv.h, cr, cg, cb, ca});
    vertices.push_back({r.x, r.y + r.h, uv.x, uv.y + uv.h, cr, cg, cb, ca});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    commands.back().indexCount += 6;
}

void UiBatch::AddTriangles(const std::vector<UiVertex>& verts, const std::vector<uint32_t>& local,
                           const Texture* tex) {
    if (verts.empty() || local.empty()) return;
    StartCommand(tex);
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    for (uint32_t i : local) indices.push_back(base + i);
    commands.back().indexCount += static_cast<uint32_t>(local.size());
}

void UiBatch::PushClip(const UiRect& r) {
    UiRect c = r;
    if (!clipStack_.empty()) {
        const UiRect& p = clipStack_.back();
        float x0 = std::max(p.x, r.x), y0 = std::max(p.y, r.y);
        float x1 = std::min(p.x + p.w, r.x + r.w), y1 = std::min(p.y + p.h, r.y + r.h);
        c = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clipStack_.push_back(c);
}

void UiBatch::PopClip() {
    if (!clipStack_.empty()) clipStack_.pop_back();
}

UiBatch& UiBatch::Frame() {
    static UiBatch b;
    return b;
}

void UiBatch::AddPainter(int order, std::function<void(UiBatch&)> painter) {
    Painters().emplace(order, std::move(painter));
}
void UiBatch::ClearPainters() { Painters().clear(); }

void UiBatch::PaintFrame() {
    auto& b = Frame();
    b.Clear();
    for (auto& [order, p] : Painters()) p(b);
}

}  // namespace orin

namespace orin {
void UiBatch::PaintFrameOnce() {
    // The UI system paints before rendering and the renderer asks again when it draws: once a frame.
    static int64_t paintedFrame = -1;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Engine::AddResetHook([] { paintedFrame = -1; });
    }
    if (paintedFrame == Time::frameCount()) return;
    paintedFrame = Time::frameCount();
    PaintFrame();
}
}  // namespace orin
