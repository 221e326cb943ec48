/*
 * Redraws a growing part of a path each frame, its length taken from unscaled time, and puts the
 * finger on the last point drawn.
 */
#include "drawline/draw_hint.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/render/line_renderer.h"

namespace orin {

void DrawHint::Update() {
    if (path.size() < 2) return;
    float phase = static_cast<float>(std::fmod(Time::unscaledTime(), static_cast<double>(period))) / period;
    float drawn = std::min(1.0f, phase / 0.75f);  // the last quarter rests on the finished stroke
    // At least two points, so there is a line to show. With 11 points and period 2.2, 0.825 s
    // gives phase 0.375, drawn 0.5 and n = 6.
    size_t n = std::max<size_t>(2, static_cast<size_t>(drawn * static_cast<float>(path.size() - 1)) + 1);
    n = std::min(n, path.size());
    if (trail) {
        std::vector<Vec3> pts;
        for (size_t i = 0; i < n; ++i) pts.push_back({path[i].x, path[i].y, 0});
        trail->SetPositions(pts);
    }
    if (finger) {
        Vec2 p = path[n - 1];
        Vec3 at = finger->transform().localPosition();
        finger->transform().SetLocalPosition({p.x, p.y, at.z});
    }
}

}  // namespace orin
