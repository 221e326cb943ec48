/*
 * Advances a distance in metres each Update and asks the path for the matching place and
 * direction. Apply writes the pose; Restart rewinds and clears the end flag that otherwise stops
 * Update.
 */
#include "platform/camera_rig/dolly_cart.h"

#include <algorithm>
#include <cmath>

#include "platform/camera_rig/rig_path.h"
#include "platform/engine/engine.h"

namespace orin {

void DollyCart::Apply() {
    RigPath* p = path.get();
    if (!p) return;
    Transform& t = transform();
    t.SetPosition(p->PositionAt(position));
    if (orientToPath) {
        Vec3 dir = p->TangentAt(position);
        dir.y = 0;
        // Where the path runs straight up or down no level direction is left, so the old facing
        // stays.
        if (dir.SqrLength() > 1e-8f) t.SetRotation(Quat::LookRotation(dir.Normalized(), Vec3::Up()));
    }
}

void DollyCart::Restart(float from) {
    position = from;
    reachedEnd_ = false;
    Apply();
}

void DollyCart::Update() {
    RigPath* p = path.get();
    if (!p || reachedEnd_) return;
    float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    float len = p->Length();
    float v = speed;
    if (easeDistance > 0 && !p->looped) {
        // Never slower than a tenth of the speed, so the cart does set off and does arrive.
        float fromStart = position, toEnd = len - position;
        // The nearer end decides: 2.5 m from it with an easeDistance of 10 gives k = 0.25, so half
        // speed.
        float k = std::min(fromStart, toEnd) / easeDistance;
        v *= std::clamp(std::sqrt(std::max(0.0f, k)), 0.1f, 1.0f);
    }
    position += v * dt;
    if (!p->looped && position >= len) {
        position = len;
        Apply();
        // Set before the callback, so that a Restart made inside it is not undone.
        reachedEnd_ = true;
        if (onReachedEnd) onReachedEnd();
        return;
    }
    Apply();
}

}  // namespace orin
