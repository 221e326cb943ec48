/*
 * Holds the arithmetic of a camera blend. Evaluate first bends the elapsed share of time into a
 * progress value, and Lerp then mixes two camera states by that value. Both clamp their input, so
 * overshooting time cannot push a view past its target.
 */
#include "platform/camera_rig/camera_state.h"

#include <algorithm>

#include "platform/tween/ease.h"

namespace orin {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    // The clamp matters because the unclamped mixes below would extrapolate.
    t = std::clamp(t, 0.0f, 1.0f);
    CameraState s;
    s.position = Vec3::LerpUnclamped(a.position, b.position, t);
    s.rotation = Quat::Slerp(a.rotation, b.rotation, t);
    s.lens.fieldOfView = mathf::LerpUnclamped(a.lens.fieldOfView, b.lens.fieldOfView, t);
    s.lens.nearClipPlane = mathf::LerpUnclamped(a.lens.nearClipPlane, b.lens.nearClipPlane, t);
    s.lens.farClipPlane = mathf::LerpUnclamped(a.lens.farClipPlane, b.lens.farClipPlane, t);
    return s;
}

// Halfway through the time, EaseIn has covered 0.25 of the way, HardIn 0.125 and HardOut 0.875.
// Cut gives 1 for every t.
float CameraBlendDefinition::Evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (curve) {
    case BlendCurve::Cut: return 1.0f;
    case BlendCurve::EaseInOut: return EvaluateEase(Ease::InOutSine, t);
    case BlendCurve::EaseIn: return EvaluateEase(Ease::InQuad, t);
    case BlendCurve::EaseOut: return EvaluateEase(Ease::OutQuad, t);
    case BlendCurve::HardIn: return EvaluateEase(Ease::InCubic, t);
    case BlendCurve::HardOut: return EvaluateEase(Ease::OutCubic, t);
    case BlendCurve::Linear: return t;
    }
    // Reached only by a value outside the enum, which then acts as Linear.
    return t;
}

const char* BlendCurveName(BlendCurve curve) {
    switch (curve) {
    case BlendCurve::Cut: return "Cut";
    case BlendCurve::EaseInOut: return "EaseInOut";
    case BlendCurve::EaseIn: return "EaseIn";
    case BlendCurve::EaseOut: return "EaseOut";
    case BlendCurve::HardIn: return "HardIn";
    case BlendCurve::HardOut: return "HardOut";
    case BlendCurve::Linear: return "Linear";
    }
    return "?";
}

}  // namespace orin
