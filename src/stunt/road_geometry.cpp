/*
 * Turns placed road pieces into geometry that can be measured: end ports, centrelines, surface
 * probes and bounding boxes. A piece's shape is one of three kinds, an arc, a loop or, for any
 * other profile, a straight or ramp with a curved height. LocalCentre describes the centre in
 * unscaled local space, and the ports and Centreline carry it into the world; Length and
 * SurfaceBounds build on Centreline. Probe goes the other way, taking a world point into the
 * piece's frame, so its formulas must stay in step with LocalCentre.
 */
#include "stunt/road_geometry.h"

#include <algorithm>
#include <cmath>

namespace orin {

// Takes off position, then rotation, then scale. An axis with almost no scale yields 0 instead of
// a huge or infinite coordinate.
Vec3 PlacedPiece::ToLocal(const Vec3& world) const {
    Vec3 l = rotation.Inverse() * (world - position);
    auto div = [](float a, float s) { return std::fabs(s) > 1e-6f ? a / s : 0.0f; };
    return {div(l.x, scale.x), div(l.y, scale.y), div(l.z, scale.z)};
}

std::vector<PlacedPiece> CollectPieces(const LevelDataScriptable& layout, const PieceCatalogue& catalogue) {
    std::vector<PlacedPiece> out;
    for (auto& e : layout.levelData) {
        const PieceInfo* info = catalogue.Find(e.levelObject);
        if (!info) continue;
        for (size_t i = 0; i < e.Count(); ++i) {
            PlacedPiece p;
            p.info = info;
            // The index counts within the layout entry, not within the result, so it still names
            // the same piece when entries unknown to the catalogue are skipped.
            p.ref = {e.levelObject, static_cast<int>(i)};
            p.position = e.levelObjectPositions[i];
            p.rotation = e.levelObjectRotations[i];
            p.scale = e.levelObjectScales[i];
            out.push_back(p);
        }
    }
    return out;
}

// The pointer refers into the caller's vector and goes stale when that vector reallocates; null
// means no match.
const PlacedPiece* FindPiece(const std::vector<PlacedPiece>& pieces, const PieceRef& ref) {
    for (auto& p : pieces)
        if (p.ref == ref) return &p;
    return nullptr;
}

namespace road {

namespace {

constexpr float kTau = 2.0f * kPi;

float Tan(float deg) { return std::tan(deg * kDeg2Rad); }

// Centre of an arc in its frame: on the right for right turns.
Vec3 ArcCentre(const RoadShape& s) { return {s.turn > 0 ? s.radius : -s.radius, 0, 0}; }

// Local (unscaled) centre point and direction at fraction t of the piece.
void LocalCentre(const RoadShape& s, float t, Vec3& pos, Vec3& dir) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (s.profile == "arc") {
        // A 90 degree right turn of radius 20 at t = 0.5 gives phi = 45 degrees, so x = 20 - 14.14
        // = 5.86 and z = 14.14; with a rise of 4 the height is 2.
        float phi = t * std::fabs(s.turn) * kDeg2Rad;
        float sg = s.turn > 0 ? 1.0f : -1.0f;
        // The climb eases in and out (smoothstep) so the ends join flat pieces without a kink.
        pos = {sg * (s.radius - s.radius * std::cos(phi)), s.rise * (3 * t * t - 2 * t * t * t), s.radius * std::sin(phi)};
        float arcLen = std::fabs(s.turn) * kDeg2Rad * s.radius;
        // This is the slope of the smoothstep climb, its derivative 6t(1 - t) times the rise, per
        // unit of arc length. It is zero at both ends.
        float grade = arcLen > 0 ? s.rise * 6 * t * (1 - t) / arcLen : 0;
        dir = Vec3{sg * std::sin(phi), grade, std::cos(phi)}.Normalized();
    } else if (s.profile == "loop") {
        // The flat length is split evenly before and after the ring. With length 20 and radius 10
        // the total is 82.8, so t = 0.5 lies 31.4 into the ring, at its top, 20 up.
        float run = s.length * 0.5f, ring = kTau * s.radius, total = 2 * run + ring;
        float d = t * total;
        if (d <= run) {
            pos = {0, 0, d};
            dir = Vec3::Forward();
        } else if (d <= run + ring) {
            float a = (d - run) / s.radius;  // radians round the ring
            float u = a / kTau;
            // The sideways offset grows evenly round the ring, so the way out lands beside the way
            // in and not on it.
            pos = {s.offset * u, s.radius - s.radius * std::cos(a), run + s.radius * std::sin(a)};
            dir = Vec3{s.offset / ring, std::sin(a), std::cos(a)}.Normalized();
        } else {
            pos = {s.offset, 0, run + (d - run - ring)};
            dir = Vec3::Forward();
        }
    } else {
        float z = t * s.length;
        pos = {0, Height(s, z), z};
        dir = Vec3{0, Slope(s, z), 1}.Normalized();
    }
}

Vec3 Up(const PlacedPiece& p) { return p.DirectionToWorld(Vec3::Up()); }

// Curves scale their width with the plan scale; straights and ramps with the sideways scale.
float WidthScale(const PlacedPiece& p) {
    // The geometric mean suits a bend that runs along both axes: scales 4 and 1 give 2. Probe uses
    // the same factor for arcs.
    if (p.shape().profile == "arc") return std::sqrt(std::fabs(p.scale.x * p.scale.z));
    return std::fabs(p.scale.x);
}

}  // namespace

float HeadingOf(const Vec3& d) {
    // Zero is along +z and 90 along +x; a direction along -x comes out as -90 and is wrapped to
    // 270.
    float h = std::atan2(d.x, d.z) * kRad2Deg;
    return h < 0 ? h + 360.0f : h;
}

float PitchOf(const Vec3& d) {
    float horiz = std::sqrt(d.x * d.x + d.z * d.z);
    return std::atan2(d.y, horiz) * kRad2Deg;
}

// A cubic Hermite curve from height 0 to the rise, with end slopes set by the two pitches; the
// term for the starting height drops out because it is 0. With level ends, length 20 and rise 4, z
// = 10 gives 0.5 * 4 = 2.
float Height(const RoadShape& s, float z) {
    if (s.length <= 0) return 0;
    float u = std::clamp(z / s.length, 0.0f, 1.0f);
    float m0 = Tan(s.entryPitch) * s.length, m1 = Tan(s.exitPitch) * s.length;
    float h10 = u * u * u - 2 * u * u + u, h01 = -2 * u * u * u + 3 * u * u, h11 = u * u * u - u * u;
    return h10 * m0 + h01 * s.rise + h11 * m1;
}

// The derivative of Height, divided by the length because u runs from 0 to 1. In the same example
// the middle slope is 1.5 * 4 / 20 = 0.3.
float Slope(const RoadShape& s, float z) {
    if (s.length <= 0) return 0;
    float u = std::clamp(z / s.length, 0.0f, 1.0f);
    float m0 = Tan(s.entryPitch) * s.length, m1 = Tan(s.exitPitch) * s.length;
    float d10 = 3 * u * u - 4 * u + 1, d01 = -6 * u * u + 6 * u, d11 = 3 * u * u - 2 * u;
    return (d10 * m0 + d01 * s.rise + d11 * m1) / s.length;
}

// Entry and Exit both point in the direction of travel, so one piece's exit can be compared
// directly with the next one's entry.
RoadPort Entry(const PlacedPiece& p) {
    const RoadShape& s = p.shape();
    Vec3 pos, dir;
    LocalCentre(s, 0, pos, dir);
    return {p.ToWorld(pos), p.DirectionToWorld(dir), s.width * WidthScale(p)};
}

RoadPort Exit(const PlacedPiece& p) {
    const RoadShape& s = p.shape();
    Vec3 pos, dir;
    LocalCentre(s, 1, pos, dir);
    return {p.ToWorld(pos), p.DirectionToWorld(dir), s.width * WidthScale(p)};
}

std::vector<CentrePoint> Centreline(const PlacedPiece& p, float step, float lateral) {
    const RoadShape& s = p.shape();
    // Sample finely first, then keep points about `step` apart.
    const int fine = 256;
    std::vector<CentrePoint> finePts;
    finePts.reserve(fine + 1);
    float dist = 0;
    Vec3 prev;
    for (int i = 0; i <= fine; ++i) {
        Vec3 pos, dir;
        LocalCentre(s, static_cast<float>(i) / fine, pos, dir);
        Vec3 w = p.ToWorld(pos);
        Vec3 f = p.DirectionToWorld(dir);
        // Distance is added up before the sideways shift, so points of a shifted line still carry
        // centreline distances.
        if (i > 0) dist += Vec3::Distance(w, prev);
        prev = w;
        if (lateral != 0) {
            Vec3 right = Vec3::Cross(Up(p), f).Normalized();
            // In a ring the forward direction turns vertical and then backwards, which would make
            // the cross product vanish or flip; the piece's own sideways axis stays constant.
            if (s.profile == "loop") right = p.DirectionToWorld(Vec3::Right());
            w += right * lateral;
        }
        finePts.push_back({w, f, dist});
    }
    std::vector<CentrePoint> out;
    out.push_back(finePts.front());
    float total = finePts.back().distance;
    // A total of 95 with step 10 gives 10 intervals and 11 points. Beyond 256 intervals the fine
    // samples run out and some are repeated.
    int n = std::max(1, static_cast<int>(std::ceil(total / std::max(step, 0.1f))));
    size_t k = 0;
    for (int i = 1; i < n; ++i) {
        // The wanted distance only grows, so k never has to go back; the point kept is the first
        // fine sample at or past it.
        float want = total * i / n;
        while (k + 1 < finePts.size() && finePts[k + 1].distance < want) ++k;
        out.push_back(finePts[std::min(k + 1, finePts.size() - 1)]);
    }
    out.push_back(finePts.back());
    return out;
}

float Length(const PlacedPiece& p) {
    // The step only limits how many points are kept; the distance still comes from all the fine
    // samples.
    auto pts = Centreline(p, 1000.0f);
    return pts.back().distance;
}

SurfaceProbe Probe(const PlacedPiece& p, const Vec3& world) {
    const RoadShape& s = p.shape();
    SurfaceProbe r;
    Vec3 l = p.ToLocal(world);
    float sx = std::fabs(p.scale.x), sy = std::fabs(p.scale.y), sz = std::fabs(p.scale.z);
    float localY = 0, slope = 0;
    bool over = false;
    if (s.profile == "arc") {
        Vec3 c = ArcCentre(s);
        float dx = l.x - c.x, dz = l.z;
        float rad = std::sqrt(dx * dx + dz * dz);
        // Angle travelled from the entry, measured round the centre.
        float phi = s.turn > 0 ? std::atan2(dz, -dx) : std::atan2(dz, dx);
        float span = std::fabs(s.turn) * kDeg2Rad;
        // The unused part of the circle is shared between "before the entry" and "past the exit".
        // For a 270 degree turn the limit is -45 degrees, so -135 becomes 225, while -10 stays
        // just before the entry.
        if (phi < -0.5f * (kTau - span)) phi += kTau;  // keep angles past the exit positive
        float scaleXZ = std::sqrt(sx * sz);
        r.along = phi * s.radius * scaleXZ;
        // Positive is to the right of travel in both cases: towards the centre on a right turn,
        // away from it on a left turn.
        r.lateral = (s.turn > 0 ? s.radius - rad : rad - s.radius) * scaleXZ;
        r.halfWidth = s.width * 0.5f * scaleXZ;
        r.length = span * s.radius * scaleXZ;
        float t = span > 0 ? std::clamp(phi / span, 0.0f, 1.0f) : 0;
        localY = s.rise * (3 * t * t - 2 * t * t * t);
        // A distance of 0.02 turned into an angle, so the slack at the ends does not depend on the
        // radius.
        float tol = 0.02f / std::max(s.radius * scaleXZ, 1e-3f);
        over = phi >= -tol && phi <= span + tol && std::fabs(rad - s.radius) <= s.width * 0.5f;
        r.normal = Up(p);
    } else if (s.profile == "loop") {
        // The run-in lies on x = 0, the run-out on x = offset; near the ring's foot either may
        // be under the point, so take the nearer one.
        float centreX = std::fabs(l.x) <= std::fabs(l.x - s.offset) ? 0.0f : s.offset;
        // Only the flat strips are probed: localY stays 0 and the surface of the ring is not
        // considered.
        r.along = l.z * sz;
        r.lateral = (l.x - centreX) * sx;
        r.halfWidth = s.width * 0.5f * sx;
        r.length = (s.length + kTau * s.radius) * sz;
        float tol = 0.02f / std::max(sz, 1e-3f);
        over = l.z >= -tol && l.z <= s.length + tol && std::fabs(l.x - centreX) <= s.width * 0.5f;
        r.normal = Up(p);
    } else {
        // Height and slope hold their end values outside the piece, while the distance along it is
        // left unclamped so callers can see how far off the point is.
        float z = std::clamp(l.z, 0.0f, s.length);
        localY = Height(s, z);
        slope = Slope(s, z);
        r.along = l.z * sz;
        r.lateral = l.x * sx;
        r.halfWidth = s.width * 0.5f * sx;
        r.length = s.length * sz;
        // A hair of tolerance so the very lip or seam of a piece counts as on it.
        float tol = 0.02f / std::max(sz, 1e-3f);
        over = l.z >= -tol && l.z <= s.length + tol && std::fabs(l.x) <= s.width * 0.5f;
        // Surface normal (0, 1, -slope) through the inverse-transpose of the scale.
        auto inv = [](float v) { return std::fabs(v) > 1e-6f ? 1.0f / v : 0.0f; };
        // A local slope of 0.3 with z scaled by 2 becomes 0.15, as the same climb is spread over
        // twice the run.
        r.normal = (p.rotation * Vec3{0, inv(p.scale.y), -slope * inv(p.scale.z)}).Normalized();
    }
    r.over = over;
    r.surfacePoint = p.ToWorld({l.x, localY, l.z});
    // Measured along the piece's own up axis and signed: negative means the point is below the
    // surface.
    r.heightAbove = (l.y - localY) * sy;
    return r;
}

Box SurfaceBounds(const PlacedPiece& p) {
    const RoadShape& s = p.shape();
    // The box starts inside out, so the first point added sets both corners.
    Box b{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
    auto add = [&](const Vec3& v) {
        b.min = {std::min(b.min.x, v.x), std::min(b.min.y, v.y), std::min(b.min.z, v.z)};
        b.max = {std::max(b.max.x, v.x), std::max(b.max.y, v.y), std::max(b.max.z, v.z)};
    };
    float half = s.width * 0.5f * WidthScale(p);
    for (auto& c : Centreline(p, 4.0f)) {
        Vec3 right = Vec3::Cross(Up(p), c.forward).Normalized();
        // The cross product is also unusable when the road runs along the up axis, where it has no
        // length.
        if (s.profile == "loop" || right.SqrLength() < 0.5f) right = p.DirectionToWorld(Vec3::Right());
        add(c.position + right * half);
        add(c.position - right * half);
    }
    return b;
}

Box LocalBoxBounds(const Vec3& position, const Quat& rotation, const Vec3& scale, const Vec3& center, const Vec3& size) {
    Box b{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
    // The three bits of i pick the sides: i = 5 is +x, -y, +z. Each corner is scaled before it is
    // rotated, so the scale acts along the box's own axes.
    for (int i = 0; i < 8; ++i) {
        Vec3 corner{center.x + size.x * ((i & 1) ? 0.5f : -0.5f), center.y + size.y * ((i & 2) ? 0.5f : -0.5f),
                    center.z + size.z * ((i & 4) ? 0.5f : -0.5f)};
        Vec3 w = position + rotation * Vec3::Scale(scale, corner);
        b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y), std::min(b.min.z, w.z)};
        b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y), std::max(b.max.z, w.z)};
    }
    return b;
}

}  // namespace road
}  // namespace orin
