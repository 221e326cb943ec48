/*
 * Keeps a list of decaying shakes and turns it into one position and one rotation offset for the
 * camera. Shake, StopAll and Advance change the list and each end in Recompute, so the offsets
 * always match it. OnPreRender adds the offsets to the transform and OnPostRender puts the saved
 * pose back, with applied_ pairing the two.
 */
#include "platform/camera_rig/camera_shake.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace orin {

namespace {

constexpr float kAttack = 0.04f;  // seconds to reach full strength

}  // namespace

void CameraShake::Shake(float amplitude, float duration, float frequency) {
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(amplitude > 0) || !(duration > 0) || !std::isfinite(amplitude) || !std::isfinite(duration)) return;
    if (!std::isfinite(frequency) || frequency <= 0) frequency = 12.0f;
    Shake_ s{amplitude, duration, std::min(frequency, 60.0f), 0, {}};
    // Each shake gets its own phases, so two equal shakes do not simply double one curve.
    for (float& p : s.phase) {
        seed_ = seed_ * 1664525u + 1013904223u;
        // The top 24 bits of the seed fit a float exactly, giving a share from 0 up to but not
        // including 1, then scaled to a full turn.
        p = static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24) * 2.0f * kPi;
    }
    shakes_.push_back(s);
    // The new shake has age 0 and so strength 0; it first shows after an Advance.
    Recompute();
}

void CameraShake::StopAll() {
    shakes_.clear();
    Recompute();
}

// Rises in a straight line, then falls as a square. For a 0.44 s shake the attack is 0.04 s; at
// age 0.24 u is 0.5, leaving a quarter of the amplitude. Shakes under 0.16 s spend a quarter of
// their time rising instead.
float CameraShake::Envelope(const Shake_& s) {
    if (s.age >= s.duration) return 0;
    float attack = std::min(kAttack, s.duration * 0.25f);
    if (s.age < attack) return s.amplitude * (s.age / attack);
    float u = (s.age - attack) / std::max(1e-4f, s.duration - attack);
    float d = 1.0f - u;
    return s.amplitude * d * d;
}

void CameraShake::Advance(float dt) {
    dt = std::max(0.0f, dt);
    for (Shake_& s : shakes_) s.age += dt;
    shakes_.erase(std::remove_if(shakes_.begin(), shakes_.end(), [](const Shake_& s) { return s.age >= s.duration; }),
                  shakes_.end());
    Recompute();
}

void CameraShake::Recompute() {
    amplitude_ = 0;
    Vec3 noisePos, noiseRot;
    for (const Shake_& s : shakes_) {
        float e = Envelope(s);
        amplitude_ += e;
        float w = 2.0f * kPi * s.frequency * s.age;
        // Two sines a little out of tune per axis: irregular, but smooth from frame to frame.
        auto n = [&](int i) { return 0.65f * std::sin(w + s.phase[i]) + 0.35f * std::sin(1.93f * w + s.phase[(i + 3) % 6]); };
        noisePos += Vec3{n(0), n(1), n(2)} * e;
        noiseRot += Vec3{n(3), n(4), n(5)} * e;
    }
    // Scales noise and sum together, which keeps the direction of the movement: a sum of 6 with a
    // limit of 3 halves both.
    if (amplitude_ > maxAmplitude && amplitude_ > 0) {
        float k = maxAmplitude / amplitude_;
        noisePos *= k;
        noiseRot *= k;
        amplitude_ = maxAmplitude;
    }
    posOffset_ = Vec3::Scale(noisePos, positionScale);
    rotOffset_ = Vec3::Scale(noiseRot, rotationScale);
}

void CameraShake::LateUpdate() { Advance(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void CameraShake::OnDisable() { StopAll(); }

void CameraShake::OnPreRender(Camera& camera) {
    if (camera.gameObject() != gameObject() || !isActiveAndEnabled() || shakes_.empty()) return;
    Transform& t = transform();
    // Saving the local pose lets OnPostRender restore it exactly, with no rounding drift from a
    // trip through world space.
    savedLocalPos_ = t.localPosition();
    savedLocalRot_ = t.localRotation();
    applied_ = true;
    Quat r = t.rotation();
    t.SetPosition(t.position() + r * posOffset_);
    // Multiplying on the right turns the camera about its own axes, not the world's.
    t.SetRotation(r * Quat::Euler(rotOffset_.x, rotOffset_.y, rotOffset_.z));
}

void CameraShake::OnPostRender(Camera& camera) {
    // Goes by applied_, not by the shake list or enabled state, which may have changed since
    // OnPreRender.
    if (!applied_ || camera.gameObject() != gameObject()) return;
    applied_ = false;
    transform().SetLocalPosition(savedLocalPos_);
    transform().SetLocalRotation(savedLocalRot_);
}

}  // namespace orin
