/*
 * Turns way points into a dense list of curve samples with the running length at each, so that a
 * distance can be looked up instead of solved for. SetPoints rebuilds both lists through Sample;
 * the queries only read them. Lookups work in the path's own frame, and PositionAt converts to
 * world space last. Sample reads looped, so set that before calling SetPoints.
 */
#include "platform/camera_rig/rig_path.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace orin {

namespace {

// Centripetal Catmull-Rom between p1 and p2 (alpha 0.5: no loops or cusps on uneven spacing).
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    // The floor keeps neighbouring knots apart when two points coincide; otherwise the divisions
    // below would be by zero.
    auto knot = [](float ti, const Vec3& a, const Vec3& b) {
        return ti + std::max(1e-4f, std::sqrt(Vec3::Distance(a, b)));
    };
    float t0 = 0, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
    // t = 0 lands on p1 and t = 1 on p2; p0 and p3 only shape the bend.
    float u = t1 + (t2 - t1) * t;
    Vec3 a1 = p0 * ((t1 - u) / (t1 - t0)) + p1 * ((u - t0) / (t1 - t0));
    Vec3 a2 = p1 * ((t2 - u) / (t2 - t1)) + p2 * ((u - t1) / (t2 - t1));
    Vec3 a3 = p2 * ((t3 - u) / (t3 - t2)) + p3 * ((u - t2) / (t3 - t2));
    Vec3 b1 = a1 * ((t2 - u) / (t2 - t0)) + a2 * ((u - t0) / (t2 - t0));
    Vec3 b2 = a2 * ((t3 - u) / (t3 - t1)) + a3 * ((u - t1) / (t3 - t1));
    return b1 * ((t2 - u) / (t2 - t1)) + b2 * ((u - t1) / (t2 - t1));
}

}  // namespace

void RigPath::SetPoints(std::vector<Vec3> localPoints) {
    points_ = std::move(localPoints);
    Sample();
}

void RigPath::Sample() {
    samples_.clear();
    distances_.clear();
    const size_t n = points_.size();
    if (n == 0) return;
    if (n == 1) {
        samples_ = {points_[0]};
        distances_ = {0};
        return;
    }
    auto at = [&](long i) -> const Vec3& {
        long m = static_cast<long>(n);
        // The second modulo handles negative indices: with 4 points, -1 becomes 3.
        if (looped) return points_[static_cast<size_t>(((i % m) + m) % m)];
        return points_[static_cast<size_t>(std::clamp(i, 0L, m - 1))];
    };
    // A loop has one segment more, from the last point back to the first.
    size_t segments = looped ? n : n - 1;
    for (size_t s = 0; s < segments; ++s) {
        long i = static_cast<long>(s);
        // The ends get mirrored neighbours so the curve leaves the first point heading for the second.
        Vec3 p1 = at(i), p2 = at(i + 1);
        Vec3 p0 = (!looped && i == 0) ? p1 * 2.0f - p2 : at(i - 1);
        Vec3 p3 = (!looped && i + 2 >= static_cast<long>(n)) ? p2 * 2.0f - p1 : at(i + 2);
        // Aims at a step per 0.25 m of straight distance: 10 m gives 40 steps, while 0.5 m would
        // give 2 and is raised to 4.
        int steps = std::clamp(static_cast<int>(Vec3::Distance(p1, p2) / 0.25f), 4, 400);
        // Later segments skip k = 0, since the segment before already stored that point.
        for (int k = (s == 0 ? 0 : 1); k <= steps; ++k)
            samples_.push_back(CatmullRom(p0, p1, p2, p3, static_cast<float>(k) / static_cast<float>(steps)));
    }
    distances_.resize(samples_.size());
    distances_[0] = 0;
    for (size_t i = 1; i < samples_.size(); ++i) distances_[i] = distances_[i - 1] + Vec3::Distance(samples_[i - 1], samples_[i]);
}

float RigPath::Length() const { return distances_.empty() ? 0.0f : distances_.back(); }

Vec3 RigPath::LocalAt(float d) const {
    if (samples_.empty()) return Vec3::Zero();
    if (samples_.size() == 1) return samples_[0];
    float len = Length();
    // Wraps negative distances as well: -1 on a 10 m loop becomes 9.
    if (looped && len > 0) d = std::fmod(std::fmod(d, len) + len, len);
    d = std::clamp(d, 0.0f, len);
    // Finds the first sample beyond d and mixes it with the one before. With running lengths 0, 1,
    // 2 and d = 1.5, i is 2 and t is 0.5. At the full length nothing lies beyond, so the last
    // sample is used.
    auto it = std::upper_bound(distances_.begin(), distances_.end(), d);
    size_t i = it == distances_.end() ? distances_.size() - 1 : static_cast<size_t>(it - distances_.begin());
    if (i == 0) return samples_[0];
    float span = distances_[i] - distances_[i - 1];
    float t = span > 0 ? (d - distances_[i - 1]) / span : 0.0f;
    return Vec3::LerpUnclamped(samples_[i - 1], samples_[i], t);
}

Vec3 RigPath::PositionAt(float distance) const { return transform().TransformPoint(LocalAt(distance)); }

Vec3 RigPath::TangentAt(float distance) const {
    const float h = 0.2f;
    float len = Length();
    // Takes the direction from points 0.2 m either side. A loop passes its distances on unclamped
    // for LocalAt to wrap; on an open path the clamp makes the difference one-sided at the ends.
    float a = looped ? distance - h : std::clamp(distance - h, 0.0f, len);
    float b = looped ? distance + h : std::clamp(distance + h, 0.0f, len);
    Vec3 d = PositionAt(b) - PositionAt(a);
    // An empty or single-point path has no direction, so the object's own forward serves.
    if (d.SqrLength() < 1e-10f) return transform().rotation() * Vec3::Forward();
    return d.Normalized();
}

// Checks the samples only, not the stretches between them, so the answer is as fine as the
// sampling. On a tie the earlier sample wins.
float RigPath::NearestDistance(const Vec3& world) const {
    if (samples_.empty()) return 0;
    Vec3 local = transform().InverseTransformPoint(world);
    size_t best = 0;
    float bestD = 1e30f;
    for (size_t i = 0; i < samples_.size(); ++i)
        if (float d = (samples_[i] - local).SqrLength(); d < bestD) bestD = d, best = i;
    return distances_[best];
}

}  // namespace orin
