/*
 * Turns keyed tracks into poses and writes them to transforms. Sample finds each track's target by
 * path under the root, asks Evaluate for the pose at the given time and applies it in world or
 * local space. Flight packs one list of keys into a controller with a single clip. No play state
 * is kept here, so the caller supplies the time.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace orin {

namespace {
// The curve runs from exactly p1 at t = 0 to exactly p2 at t = 1; p0 and p3 only shape the
// tangents, (p2 - p0) / 2 at the start.
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}
}  // namespace

float AnimationClip::length() const {
    float l = 0;
    for (const auto& tr : tracks)
        if (!tr.keys.empty()) l = std::max(l, tr.keys.back().time);
    return l;
}

PoseKey AnimationClip::Evaluate(const AnimationTrack& track, float t) {
    const auto& k = track.keys;
    if (k.empty()) return {};
    if (k.size() == 1 || t <= k.front().time) return k.front();
    if (t >= k.back().time) return k.back();
    // The returns above leave t strictly between the first and last key times, so the search stops
    // on a valid index and b is the first key at or after t.
    size_t i = 1;
    while (i < k.size() && k[i].time < t) ++i;
    const PoseKey& a = k[i - 1];
    const PoseKey& b = k[i];
    float span = b.time - a.time;
    // Keys at 1 s and 3 s give u = 0.25 at t = 1.5. Keys closer than a microsecond take the later
    // pose instead of dividing by almost zero.
    float u = span > 1e-6f ? (t - a.time) / span : 1.0f;
    PoseKey out;
    out.time = t;
    if (track.smooth) {
        // The first and last stretches lack an outer neighbour, so the end key stands in for it.
        const Vec3& p0 = i >= 2 ? k[i - 2].position : a.position;
        const Vec3& p3 = i + 1 < k.size() ? k[i + 1].position : b.position;
        out.position = CatmullRom(p0, a.position, b.position, p3, u);
        out.rotation = Quat::Slerp(a.rotation, b.rotation, mathf::SmoothStep(0, 1, u));
    } else {
        out.position = Vec3::LerpUnclamped(a.position, b.position, u);
        out.rotation = Quat::Slerp(a.rotation, b.rotation, u);
    }
    return out;
}

void AnimationClip::Sample(GameObject& root, float t) const {
    for (const auto& track : tracks) {
        Transform* target = track.path.empty() ? &root.transform() : root.transform().Find(track.path);
        if (!target || track.keys.empty()) continue;
        PoseKey pose = Evaluate(track, t);
        if (track.worldSpace) {
            if (track.animatePosition) target->SetPosition(pose.position);
            if (track.animateRotation) target->SetRotation(pose.rotation);
        } else {
            if (track.animatePosition) target->SetLocalPosition(pose.position);
            if (track.animateRotation) target->SetLocalRotation(pose.rotation);
        }
    }
}

const AnimationClip* AnimationController::Find(const std::string& state) const {
    for (const auto& c : states)
        if (c.name == state) return &c;
    return nullptr;
}

std::shared_ptr<AnimationController> AnimationController::Flight(const std::string& name, const std::string& state,
                                                                 std::vector<PoseKey> keys, bool loop) {
    auto ctrl = std::make_shared<AnimationController>();
    ctrl->name = name;
    ctrl->defaultState = state;
    AnimationClip clip;
    clip.name = state;
    clip.loop = loop;
    AnimationTrack track;
    // The path stays empty and smooth stays on, so the keys carry the animated object itself along
    // a curve.
    track.worldSpace = true;
    track.keys = std::move(keys);
    clip.tracks.push_back(std::move(track));
    ctrl->states.push_back(std::move(clip));
    return ctrl;
}

}  // namespace orin
