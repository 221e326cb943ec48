#include "platform/ui/rain_effect.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/render/render_settings.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_system.h"

namespace orin {

void RainStreaks::MakeLayers() {
    layers.clear();
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> u(0, 1);
    // Near: long, bright, fast; far: short, dim, slower (the rain has depth as the view moves).
    struct Kind {
        int count;
        float minLength, maxLength, minAlpha, maxAlpha, width, speed;
    };
    const Kind kinds[2] = {{50, 34, 72, 0.26f, 0.46f, 2.0f, 1.0f}, {60, 16, 34, 0.18f, 0.30f, 1.6f, 0.62f}};
    for (const Kind& k : kinds) {
        Layer l;
        l.width = k.width;
        l.speed = k.speed;
        for (int i = 0; i < k.count; ++i) {
            Streak s;
            s.x = u(rng) * kTile;
            s.y = u(rng) * kTile;
            s.length = k.minLength + u(rng) * (k.maxLength - k.minLength);
            s.alpha = k.minAlpha + u(rng) * (k.maxAlpha - k.minAlpha);
            l.streaks.push_back(s);
        }
        layers.push_back(std::move(l));
    }
}

void RainStreaks::Populate(const UiNode& node, UiMesh& mesh) {
    const float f = std::clamp(fade, 0.0f, 1.0f) * node.alpha;
    if (f <= 0.001f) return;
    const Rect2& r = node.rect;
    // Local units with y up: a streak falls from its top end down and a little to the right,
    // clear at the top and brightest at its lower end, one quad (two triangles) each: the
    // rasteriser's cost of a thin triangle is in the blocks of pixels it touches, not its area.
    const float top = r.y + r.height;
    for (const Layer& l : layers) {
        const float half = l.width * 0.5f;
        const float reach = 80.0f;  // longest streak and its slant, so none is cut at an edge
        int cols = static_cast<int>(std::ceil((r.width + reach) / kTile)) + 1;
        int rows = static_cast<int>(std::ceil((r.height + reach) / kTile)) + 1;
        float shift = std::fmod(l.offset, kTile);
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col) {
                float tx = r.x - reach + static_cast<float>(col) * kTile;
                float ty = top + kTile - static_cast<float>(row) * kTile - shift;  // tile's top edge
                for (const Streak& s : l.streaks) {
                    float x0 = tx + s.x, y0 = ty - s.y;
                    float x1 = x0 + s.length * l.slant, y1 = y0 - s.length;
                    if (y1 > top || y0 < r.y || x0 - half > r.x + r.width || x1 + half < r.x) continue;
                    Color tail{streak.r, streak.g, streak.b, 0};
                    Color head{streak.r, streak.g, streak.b, streak.a * s.alpha * f};
                    uint32_t a = mesh.AddVert({x0 - half, y0}, {0, 0}, tail);
                    uint32_t b = mesh.AddVert({x0 + half, y0}, {0, 0}, tail);
                    uint32_t c = mesh.AddVert({x1 + half, y1}, {0, 0}, head);
                    uint32_t d = mesh.AddVert({x1 - half, y1}, {0, 0}, head);
                    mesh.AddTriangle(a, b, c, nullptr);
                    mesh.AddTriangle(a, c, d, nullptr);
                }
            }
    }
}

void RainEffect::Awake() {
    RenderSettings::veilAhead = true;
    GameObject* canvas = ui::CreateCanvas("RainCanvas", sortingOrder);
    canvas_ = canvas;
    GameObject* layer = ui::CreateObject(canvas, "RainLayer", {0, 0});
    ui::Stretch(layer);
    auto* streaks = layer->AddComponent<RainStreaks>();
    streaks->raycastTarget = false;
    streaks->MakeLayers();
    streaks_ = streaks;
    Apply();
}

void RainEffect::OnEnable() {
    if (canvas_) canvas_->SetActive(true);
}

void RainEffect::OnDisable() {
    if (canvas_) canvas_->SetActive(false);
    RenderSettings::veil = Color{0, 0, 0, 0};
}

void RainEffect::OnDestroy() {
    if (canvas_) GameObject::Destroy(canvas_.get());
    RenderSettings::veil = Color{0, 0, 0, 0};
}

void RainEffect::LateUpdate() {
    float dt = Time::deltaTime();
    if (streaks_)
        for (auto& l : streaks_->layers) l.offset = std::fmod(l.offset + fallSpeed * l.speed * dt, RainStreaks::kTile);
    Apply();
}

void RainEffect::Apply() {
    const float f = std::clamp(fade, 0.0f, 1.0f);
    if (!streaks_) return;
    streaks_->fade = f;
    bool show = f > 0.001f;
    // The veil goes with the streaks (not while the effect is off: OnDisable clears it).
    if (isActiveAndEnabled()) RenderSettings::veil = show ? Color{veil.r, veil.g, veil.b, veil.a * f} : Color{0, 0, 0, 0};
    if (streaks_->gameObject()->activeSelf() != show) streaks_->gameObject()->SetActive(show);
}

}  // namespace orin
