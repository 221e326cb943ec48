/*
 * Turns a list of points into samples with their running distance from the start, all computed
 * once in the constructor. PointAt searches those distances and interpolates between two samples,
 * so equal fractions cover equal lengths however unevenly the points are spaced.
 */
#include "platform/tween/path_curve.h"

#include <algorithm>

namespace orin {

namespace {
constexpr int kSamplesPerSegment = 24;
}

PathCurve::PathCurve(std::vector<Vec3> points, PathType type, bool closed)
    : points_(std::move(points)), type_(type), closed_(closed && points_.size() > 1) {
    if (points_.empty()) return;
    // Closing adds a segment from the last point to the first: four points give three segments
    // open and four closed.
    size_t segments = closed_ ? points_.size() : points_.size() - 1;
    int per = type_ == PathType::Linear ? 1 : kSamplesPerSegment;
    samples_.push_back(points_.front());
    cumulative_.push_back(0);
    for (size_t s = 0; s < segments; ++s)
        for (int k = 1; k <= per; ++k) {
            Vec3 p = Segment(s, static_cast<float>(k) / static_cast<float>(per));
            length_ += Vec3::Distance(samples_.back(), p);
            samples_.push_back(p);
            cumulative_.push_back(length_);
        }
}

Vec3 PathCurve::Segment(size_t i, float t) const {
    const size_t n = points_.size();
    auto at = [&](long k) -> const Vec3& {
        // Adding n before the second remainder wraps negative indices: with four points, -1
        // becomes 3.
        if (closed_) return points_[static_cast<size_t>(((k % static_cast<long>(n)) + static_cast<long>(n)) % static_cast<long>(n))];
        return points_[static_cast<size_t>(std::clamp(k, 0L, static_cast<long>(n) - 1))];
    };
    long k = static_cast<long>(i);
    const Vec3& p1 = at(k);
    const Vec3& p2 = at(k + 1);
    if (type_ == PathType::Linear) return Vec3::LerpUnclamped(p1, p2, t);
    // Open ends mirror their neighbour so the curve leaves and arrives along the path.
    Vec3 p0 = (!closed_ && k == 0) ? p1 * 2.0f - p2 : at(k - 1);
    Vec3 p3 = (!closed_ && k + 2 >= static_cast<long>(n)) ? p2 * 2.0f - p1 : at(k + 2);
    float t2 = t * t, t3 = t2 * t;
    // The weights give exactly p1 at t = 0 and p2 at t = 1, so neighbouring segments meet at the
    // given points.
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) * 0.5f;
}

Vec3 PathCurve::PointAt(float fraction) const {
    if (samples_.empty()) return {};
    if (samples_.size() == 1 || length_ <= 0) return samples_.front();
    float d = std::clamp(fraction, 0.0f, 1.0f) * length_;
    // Finds the first sample at or beyond the distance. With distances 0, 1 and 4, fraction 0.5
    // gives d = 2 and a point one third of the way from the second sample to the third.
    auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), d);
    size_t i = static_cast<size_t>(std::distance(cumulative_.begin(), it));
    if (i == 0) return samples_.front();
    if (i >= samples_.size()) return samples_.back();
    float a = cumulative_[i - 1], b = cumulative_[i];
    float t = b > a ? (d - a) / (b - a) : 0.0f;
    return Vec3::LerpUnclamped(samples_[i - 1], samples_[i], t);
}

}  // namespace orin
