/*
 * Turns the child transforms into cached tables of points, running distances, segment directions
 * and total length. Public queries that need the tables go through Ensure, which rebuilds them
 * when the node count, a node's version or the closed flag has changed, so even const queries may
 * write to the cache. Distance queries bring the distance into range, find its segment by binary
 * search and read or interpolate there. Nearest queries project a point onto segments and return a
 * distance along the path.
 */
#include "platform/vehicle/waypoint_path.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace orin {

void WaypointPath::SetPoints(const std::vector<Vec3>& points) {
    // This is a copy, because detaching a child changes the list being walked.
    auto kids = transform().children();
    for (Transform* t : kids) {
        // Detaching first takes the old nodes out of the child list at once, even if their
        // destruction completes later.
        t->SetParent(nullptr, true);
        GameObject::Destroy(t->gameObject());
    }
    for (size_t i = 0; i < points.size(); ++i) {
        GameObject* g = GameObject::Create("Waypoint " + std::to_string(i), gameObject());
        g->transform().SetPosition(points[i]);
    }
    versions_.clear();
    checkedFrame_ = -1;
}

std::vector<Transform*> WaypointPath::nodes() const { return transform().children(); }

void WaypointPath::Ensure() const {
    const auto& kids = transform().children();
    // Drivers ask hundreds of times a step; nodes are compared once a frame and once a step.
    int64_t frame = Time::frameCount();
    double step = Time::fixedTime();
    // Within the same frame and step a moved node goes unnoticed, but a changed node count or
    // closed flag still gets past this test.
    if (frame == checkedFrame_ && step == checkedStep_ && kids.size() == versions_.size() && builtClosed_ == closed)
        return;
    checkedFrame_ = frame;
    checkedStep_ = step;
    bool fresh = kids.size() == versions_.size() && builtClosed_ == closed;
    for (size_t i = 0; fresh && i < kids.size(); ++i)
        if (kids[i]->version() != versions_[i]) fresh = false;
    if (fresh) return;
    points_.clear();
    versions_.clear();
    for (Transform* t : kids) {
        points_.push_back(t->position());
        versions_.push_back(t->version());
    }
    dist_.assign(points_.size(), 0);
    for (size_t i = 1; i < points_.size(); ++i) dist_[i] = dist_[i - 1] + Vec3::Distance(points_[i - 1], points_[i]);
    length_ = points_.empty() ? 0 : dist_.back();
    // The closing segment counts in length_ but has no entry in dist_: closed nodes at x = 0, 10
    // and 30 give dist_ 0, 10, 30 and a length of 60.
    if (closed && points_.size() > 1) length_ += Vec3::Distance(points_.back(), points_.front());
    builtClosed_ = closed;
    segDir_.assign(points_.size(), Vec3::Forward());
    // A closed path also handles its last node, whose next node wraps to 0; an open path stops one
    // node earlier.
    for (size_t i = 0; i + 1 < points_.size() || (closed && i < points_.size() && points_.size() > 1); ++i) {
        Vec3 d = (points_[(i + 1) % points_.size()] - points_[i]).Normalized();
        // Two nodes at the same place give no direction, so the segment borrows the previous
        // one's, or forward when it is the first.
        segDir_[i] = d.SqrLength() > 0 ? d : (i > 0 ? segDir_[i - 1] : Vec3::Forward());
    }
    // The last node of an open path starts no segment; repeating the direction before it gives
    // lookups at the very end a usable value.
    if (!closed && points_.size() > 1) segDir_.back() = segDir_[points_.size() - 2];
}

int WaypointPath::NodeCount() const {
    Ensure();
    return static_cast<int>(points_.size());
}

Vec3 WaypointPath::NodePosition(int i) const {
    Ensure();
    int n = static_cast<int>(points_.size());
    if (n == 0) return transform().position();
    // The second modulo brings negative indices into range: with 5 nodes, -1 becomes 4.
    if (closed) i = ((i % n) + n) % n;
    else i = std::clamp(i, 0, n - 1);
    return points_[static_cast<size_t>(i)];
}

const std::vector<float>& WaypointPath::distances() const {
    Ensure();
    return dist_;
}

float WaypointPath::DistanceOfNode(int i) const {
    Ensure();
    if (dist_.empty()) return 0;
    return dist_[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(dist_.size()) - 1))];
}

float WaypointPath::Length() const {
    Ensure();
    return length_;
}

float WaypointPath::Wrap(float d) const {
    Ensure();
    if (length_ <= 0) return 0;
    if (closed) {
        // fmod keeps the sign of d, hence the correction: on a length of 60, -5 stays -5 and then
        // becomes 55.
        d = std::fmod(d, length_);
        if (d < 0) d += length_;
        return d;
    }
    return std::clamp(d, 0.0f, length_);
}

int WaypointPath::NodeAtDistance(float d) const {
    Ensure();
    if (points_.empty()) return 0;
    d = Wrap(d);
    // Finds the first node strictly beyond d, then steps back one: with dist_ 0, 10, 30, a d of 10
    // gives node 1. Of several nodes at the same distance, the last is chosen.
    auto it = std::upper_bound(dist_.begin(), dist_.end(), d);
    int i = static_cast<int>(it - dist_.begin()) - 1;
    return std::max(0, i);
}

Vec3 WaypointPath::PointAtDistance(float d) const {
    Ensure();
    size_t n = points_.size();
    if (n == 0) return transform().position();
    if (n == 1) return points_[0];
    d = Wrap(d);
    size_t i = static_cast<size_t>(NodeAtDistance(d));
    size_t j = i + 1;
    float segEnd;
    // Beyond the last node, a closed path is on its closing segment, which ends at length_ rather
    // than at a dist_ entry.
    if (j >= n) {
        if (!closed) return points_.back();
        j = 0;
        segEnd = length_;
    } else {
        segEnd = dist_[j];
    }
    float segLen = segEnd - dist_[i];
    // The length test avoids dividing by zero when two nodes coincide.
    float t = segLen > 1e-6f ? (d - dist_[i]) / segLen : 0.0f;
    return Vec3::LerpUnclamped(points_[i], points_[j], std::clamp(t, 0.0f, 1.0f));
}

Vec3 WaypointPath::DirectionAtDistance(float d) const {
    Ensure();
    if (points_.size() < 2) return transform().forward();
    float h = 1.0f;
    // The tangent is the chord between points 1 metre before and after d, so it turns gradually
    // across a node instead of jumping.
    Vec3 a = PointAtDistance(d - h), b = PointAtDistance(d + h);
    if (!closed) {
        a = PointAtDistance(std::max(0.0f, d - h));
        b = PointAtDistance(std::min(length_, d + h));
    }
    Vec3 dir = (b - a).Normalized();
    // Both samples can fall on the same point, as on a closed path 2 metres long; the first
    // segment's direction then stands in.
    if (dir.SqrLength() == 0) dir = (points_[1] - points_[0]).Normalized();
    return dir;
}

// Unlike NodeAtDistance this neither refreshes the tables nor wraps d, so callers must have done
// both.
int WaypointPath::SegmentAt(float d) const {
    auto it = std::upper_bound(dist_.begin(), dist_.end(), d);
    return std::max(0, static_cast<int>(it - dist_.begin()) - 1);
}

float WaypointPath::TurnRateAtDistance(float d, float span) const {
    Ensure();
    if (points_.size() < 2) return 0;
    Vec3 a = segDir_[static_cast<size_t>(SegmentAt(Wrap(d - span * 0.5f)))];
    Vec3 b = segDir_[static_cast<size_t>(SegmentAt(Wrap(d + span * 0.5f)))];
    // Loops and steep ramps turn in the vertical: they are no reason to brake.
    if (std::fabs(a.y) > 0.7f || std::fabs(b.y) > 0.7f) return 0;
    Vec3 ha = Vec3{a.x, 0, a.z}.Normalized(), hb = Vec3{b.x, 0, b.z}.Normalized();
    if (ha.SqrLength() == 0 || hb.SqrLength() == 0) return 0;
    // Heading change between the two samples, spread over the span: a 90 degree corner inside 8
    // metres gives 1.57 / 8, about 0.2 radians per metre.
    return Vec3::Angle(ha, hb) * kDeg2Rad / std::max(0.1f, span);
}

float WaypointPath::SpeedLimitAtDistance(float d) const {
    if (speedLimits.empty()) return 0;
    int i = NodeAtDistance(d);
    // A limit holds from its node up to the next one; nodes past the end of the list have none.
    return i < static_cast<int>(speedLimits.size()) ? speedLimits[static_cast<size_t>(i)] : 0;
}

// Projects p onto the segment, clamped to its ends, and returns the distance along the path. On
// the closing segment the result can reach length_, so callers wrap it. dist2 is squared, which is
// enough for comparing.
float WaypointPath::NearestOnSegment(int seg, const Vec3& p, float& dist2) const {
    size_t n = points_.size();
    size_t i = static_cast<size_t>(seg), j = (i + 1) % n;
    Vec3 a = points_[i], b = points_[j];
    Vec3 ab = b - a;
    float l2 = ab.SqrLength();
    float t = l2 > 1e-9f ? std::clamp(Vec3::Dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
    Vec3 q = a + ab * t;
    dist2 = (p - q).SqrLength();
    return dist_[i] + std::sqrt(l2) * t;
}

float WaypointPath::NearestDistance(const Vec3& p) const {
    Ensure();
    size_t n = points_.size();
    if (n < 2) return 0;
    int segs = static_cast<int>(closed ? n : n - 1);
    float best = 1e30f, bestD = 0;
    for (int s = 0; s < segs; ++s) {
        float d2;
        float d = NearestOnSegment(s, p, d2);
        if (d2 < best) {
            best = d2;
            bestD = d;
        }
    }
    return Wrap(bestD);
}

float WaypointPath::NearestDistance(const Vec3& p, float hint, float window) const {
    Ensure();
    size_t n = points_.size();
    if (n < 2) return 0;
    // On a closed path a window this wide reaches all the way round, so the full scan does the
    // job.
    if (window >= length_ * 0.5f) return NearestDistance(p);
    int segs = static_cast<int>(closed ? n : n - 1);
    float best = 1e30f, bestD = hint;
    // Walk out from the hint's segment both ways until the window is left behind.
    int start = SegmentAt(Wrap(hint));
    auto visit = [&](int s) {
        float d2;
        float d = NearestOnSegment(s, p, d2);
        float off = d - hint;
        // remainder takes the shorter way round: on a length of 100, a hint of 95 and a d of 5
        // differ by 10, not 90.
        off = closed ? std::fabs(std::remainder(off, length_)) : std::fabs(off);
        if (off <= window && d2 < best) {  // the point on the segment must be in the window
            best = d2;
            bestD = d;
        }
    };
    auto gap = [&](int s) {  // distance from the hint to the near end of segment s
        float a = dist_[static_cast<size_t>(s)] - hint, b = a + Vec3::Distance(points_[static_cast<size_t>(s)], points_[(static_cast<size_t>(s) + 1) % n]);
        if (closed) {
            a = std::remainder(a, length_);
            b = std::remainder(b, length_);
        }
        if (a <= 0 && b >= 0) return 0.0f;
        return std::min(std::fabs(a), std::fabs(b));
    };
    visit(start);
    for (int k = 1; k < segs; ++k) {
        bool any = false;
        for (int s : {start + k, start - k}) {
            if (closed) s = ((s % segs) + segs) % segs;
            else if (s < 0 || s >= segs) continue;
            if (gap(s) > window) continue;
            visit(s);
            any = true;
        }
        // Once neither side has a segment within the window, going further out is pointless.
        if (!any) break;
    }
    // No segment gave a point inside the window, so the whole path is searched instead.
    if (best >= 1e30f) return NearestDistance(p);
    return Wrap(bestD);
}

int WaypointPath::NearestNode(const Vec3& p) const {
    Ensure();
    // An empty path also returns 0, so check NodeCount before using the result as an index.
    int best = 0;
    float bd = 1e30f;
    for (size_t i = 0; i < points_.size(); ++i) {
        float d = (points_[i] - p).SqrLength();
        if (d < bd) {
            bd = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace orin
