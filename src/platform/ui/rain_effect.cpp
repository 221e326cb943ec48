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
        auto t = Texture::Create(kTexSize, kTexSize, Color{0.30f, 0.35f, 0.43f, 0.26f});
        t->repeat = true;
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> u(0, 1);
        // Thin slanted streaks, brighter in the middle, wrapping at the edges so tiles join.
        for (int s = 0; s < 110; ++s) {
            float x0 = u(rng) * kTexSize, y0 = u(rng) * kTexSize;
            float len = 14 + u(rng) * 30;
            float a = 0.25f + u(rng) * 0.35f;
            for (int i = 0; i < static_cast<int>(len); ++i) {
                float k = static_cast<float>(i) / len;
                float w = std::sin(k * 3.14159f);
                int x = (static_cast<int>(x0 + static_cast<float>(i) * 0.12f) % kTexSize + kTexSize) % kTexSize;
                int y = (static_cast<int>(y0) + i) % kTexSize;
                Color c = t->GetPixel(x, y);
                // Over the veil: lighter and more opaque along the streak.
                float s2 = a * w;
                c.r = c.r + (0.9f - c.r) * s2;
                c.g = c.g + (0.93f - c.g) * s2;
                c.b = c.b + (1.0f - c.b) * s2;
                c.a = std::min(1.0f, c.a + s2 * 0.8f);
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
    // One quad over the screen and a tile more, the picture repeating across it (no seams).
    const float none[4] = {0, 0, 0, 0};
    auto sprite = Sprite::FromTexture(StreakTexture(), UiRect{0, 0, static_cast<float>(kTexSize * kCols),
                                                              static_cast<float>(kTexSize * kRows)}, none);
    Layer layer;
    GameObject* root = ui::CreateObject(canvas, "RainLayer", {kTile * kCols, kTile * kRows});
    ui::Place(root, {0, 1}, {0, 0}, {kTile * kCols, kTile * kRows}, {0, 1});
    Image* img = ui::CreateImage(root, "Drops", sprite, Color::White(), {kTile * kCols, kTile * kRows});
    ui::Stretch(img->gameObject());
    img->raycastTarget = false;
    layer.tiles.emplace_back(img);
    layer.root = root;
    layer.speed = fallSpeed;
    layer.alpha = 1.0f;
    layers_.push_back(std::move(layer));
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
    for (auto& l : layers_) {
        bool show = f > 0.001f;
        if (l.root && l.root->activeSelf() != show) l.root->SetActive(show);
        for (auto& t : l.tiles)
            if (t) t->color.a = l.alpha * f;
    }
}

}  // namespace orin
