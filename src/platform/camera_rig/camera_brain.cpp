/*
 * Picks the best virtual camera of a channel and turns its state into the pose and lens of the
 * real camera. LateUpdate feeds ManualUpdate, which first deals with a change of camera, then
 * advances a running blend, and last has Apply write state_ out. state_ doubles as the record of
 * what is on screen, so the next blend can start from it.
 */
#include "platform/camera_rig/camera_brain.h"

#include <algorithm>

#include "platform/camera_rig/virtual_camera.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"

namespace orin {

namespace {

bool Matches(const std::string& pattern, const VirtualCamera* cam) {
    // The wildcard matches a null camera too, so such a blend also covers a switch from no camera;
    // a named pattern needs a real object.
    if (pattern == "*") return true;
    return cam && cam->gameObject() && cam->gameObject()->name == pattern;
}

}  // namespace

float CameraBrain::BlendProgress() const {
    if (!blending_ || blend_.time <= 0) return 1.0f;
    return std::clamp(elapsed_ / blend_.time, 0.0f, 1.0f);
}

CameraBlendDefinition CameraBrain::BlendFor(const VirtualCamera* from, const VirtualCamera* to) const {
    for (const CustomCameraBlend& b : customBlends)
        if (Matches(b.from, from) && Matches(b.to, to)) return b.blend;
    return defaultBlend;
}

void CameraBrain::OnEnable() {
    // Switched on: the first camera is shown at once, not blended from wherever the view was.
    active_.reset();
    from_.reset();
    blending_ = false;
    hasState_ = false;
}

void CameraBrain::LateUpdate() {
    ManualUpdate(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void CameraBrain::ManualUpdate(float dt) {
    VirtualCamera* best = VirtualCamera::Best(channel);
    VirtualCamera* current = active_.get();
    if (best != current) {
        if (!best) {
            // Nothing live: the view stays where it is.
            active_.reset();
            // hasState_ stays true, so a camera that turns up later blends from the held view
            // instead of cutting.
            blending_ = false;
            return;
        }
        CameraBlendDefinition def = BlendFor(current, best);
        if (!hasState_ || def.IsCut()) {
            blending_ = false;
        } else {
            // Blend from what is on screen now (mid-blend views included), frozen.
            fromState_ = state_;
            // A settled camera stays a live source and may keep moving during the blend. An
            // interrupted blend has no single camera behind its view, so from_ is null and the
            // frozen fromState_ serves throughout.
            from_ = blending_ ? nullptr : current;
            blend_ = def;
            elapsed_ = 0;
            blending_ = true;
            dt = 0;  // the first blended frame shows the old view
        }
        active_ = best;
        if (onCameraActivated) onCameraActivated(current, best);
    }
    if (!best) return;

    CameraState target = best->State();
    if (blending_) {
        elapsed_ += std::max(0.0f, dt);
        if (VirtualCamera* src = from_.get(); src && src->isActiveAndEnabled()) fromState_ = src->State();
        // With a 2 s blend and 0.5 s elapsed, t is 0.25; from 1 on the target is taken as it is
        // and the source is let go.
        float t = blend_.time > 0 ? elapsed_ / blend_.time : 1.0f;
        if (t >= 1.0f) {
            blending_ = false;
            from_.reset();
            state_ = target;
        } else {
            state_ = CameraState::Lerp(fromState_, target, blend_.Evaluate(t));
        }
    } else {
        state_ = target;
    }
    hasState_ = true;
    Apply();
}

void CameraBrain::Apply() {
    Transform& t = transform();
    t.SetPosition(state_.position);
    t.SetRotation(state_.rotation);
    if (Camera* cam = GetComponent<Camera>()) {
        cam->fieldOfView = state_.lens.fieldOfView;
        cam->nearClipPlane = state_.lens.nearClipPlane;
        cam->farClipPlane = state_.lens.farClipPlane;
    }
}

}  // namespace orin
