#include "platform/ui/rain_effect.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_builder.h"

namespace orin {

namespace {
constexpr int kTexSize = 256;
constexpr float kTile = 400;  // canvas units a tile covers
constexpr int kCols = 6, kRows = 4;  // wide windows too, plus a row to scroll in
}  // namespace

std::shared_ptr<Texture> RainEffect::StreakTexture() {
    static std::shared_ptr<Texture> tex = [] {
        auto t = Texture::Create(kTexSize, kTexSize, Color{0.8f, 0.86f, 0.95f, 0});
        t->repeat = true;
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> u(0, 1);
        // Thin slanted streaks, brighter in the middle, wrapping at the edges so tiles join.
        for (int s = 0; s < 70; ++s) {
            float x0 = u(rng) * kTexSize, y0 = u(rng) * kTexSize;
            float len = 14 + u(rng) * 30;
            float a = 0.25f + u(rng) * 0.35f;
            for (int i = 0; i < static_cast<int>(len); ++i) {
                float k = static_cast<float>(i) / len;
                float w = std::sin(k * 3.14159f);
                int x = (static_cast<int>(x0 + static_cast<float>(i) * 0.12f) % kTexSize + kTexSize) % kTexSize;
                int y = (static_cast<int>(y0) + i) % kTexSize;
                Color c = t->GetPixel(x, y);
                c.a = std::min(1.0f, c.a + a * w);
                c.r = c.g = 0.92f;
                c.b = 1.0f;
                t->SetPixel(x, y, c);
            }
        }
        t->Apply();
        return t;
    }();
    return tex;
}

void RainEffect::Awake() {
    GameObject* canvas = ui::CreateCanvas("RainCanvas", sortingOrder);
    canvas_ = canvas;
    // The veil: the colour filter of a rainy day.
    Image* veil = ui::CreateImage(canvas, "RainVeil", nullptr, Color::RGB255(70, 84, 104, 0));
    ui::Stretch(veil->gameObject());
    veil->raycastTarget = false;
    veil_ = veil;
    auto sprite = Sprite::FromTexture(StreakTexture());
    struct Spec { float speed, alpha, scale; };
    for (Spec spec : {Spec{0.6f, 0.55f, 0.7f}, Spec{1.0f, 0.85f, 1.0f}}) {
        Layer layer;
        GameObject* root = ui::CreateObject(canvas, "RainLayer", {kTile * kCols, kTile * kRows});
        float tile = kTile * spec.scale;
        ui::Place(root, {0, 1}, {0, 0}, {tile * kCols, tile * kRows}, {0, 1});
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                Image* img = ui::CreateImage(root, "Drops", sprite, Color::White(), {tile, tile});
                ui::Place(img->gameObject(), {0, 1}, {static_cast<float>(c) * tile, -static_cast<float>(r) * tile},
                          {tile + 1, tile + 1}, {0, 1});
                img->raycastTarget = false;
                layer.tiles.emplace_back(img);
            }
        layer.root = root;
        layer.speed = fallSpeed * spec.speed;
        layer.alpha = spec.alpha;
        layers_.push_back(std::move(layer));
    }
    Apply();
}

void RainEffect::OnEnable() {
    if (canvas_) canvas_->SetActive(true);
}

void RainEffect::OnDisable() {
    if (canvas_) canvas_->SetActive(false);
}

void RainEffect::OnDestroy() {
    layers_.clear();
    if (canvas_) GameObject::Destroy(canvas_.get());
}

void RainEffect::LateUpdate() {
    float dt = Time::deltaTime();
    for (auto& l : layers_) {
        if (!l.root) continue;
        RectTransform* rt = ui::Rt(l.root.get());
        if (!rt) continue;
        float tile = rt->sizeDelta.y / static_cast<float>(kRows);
        l.offset = std::fmod(l.offset + l.speed * dt, tile);
        // Start one tile above the screen and fall into it.
        rt->anchoredPosition = {0, tile - l.offset};
    }
    Apply();
}

void RainEffect::Apply() {
    const float f = std::clamp(fade, 0.0f, 1.0f);
    if (veil_) veil_->color.a = 0.28f * f;
    for (auto& l : layers_) {
        bool show = f > 0.001f;
        if (l.root && l.root->activeSelf() != show) l.root->SetActive(show);
        for (auto& t : l.tiles)
            if (t) t->color.a = l.alpha * f;
    }
    if (veil_ && veil_->gameObject()->activeSelf() != (f > 0.001f)) veil_->gameObject()->SetActive(f > 0.001f);
}

}  // namespace orin
