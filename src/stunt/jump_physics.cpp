/*
 * Steps a point car along its arc from the lip and probes the landing piece at each sample, until
 * it touches down, meets the piece's front face, drops well below the piece or runs out of time.
 * TraceFlight takes every position from FlightPoint, so the samples and the refined touchdown lie
 * on one curve.
 */
#include "stunt/jump_physics.h"

#include <cmath>

namespace orin {

// After 1 s the point is 4.905 m under the straight line along the lip. The lip's direction must
// have unit length for `speed` to mean metres per second.
Vec3 FlightPoint(const RoadPort& lip, float speed, float t) {
    return lip.position + lip.direction * (speed * t) + Vec3{0, -0.5f * kGravity * t * t, 0};
}

FlightResult TraceFlight(const RoadPort& lip, float speed, const PlacedPiece& landing, float dt) {
    FlightResult r;
    road::Box bounds = road::SurfaceBounds(landing);
    bool seenOver = false;
    float prevHeight = 0;
    float maxAlong = -1e30f;
    const float maxTime = 12.0f;
    for (float t = dt; t < maxTime; t += dt) {
        Vec3 p = FlightPoint(lip, speed, t);
        r.apex = std::max(r.apex, p.y - lip.position.y);
        road::SurfaceProbe probe = road::Probe(landing, p);
        if (std::fabs(probe.lateral) <= probe.halfWidth) maxAlong = std::max(maxAlong, probe.along);
        if (probe.over) {
            if (!seenOver) {
                seenOver = true;
                // First time over the footprint already below the surface: the car meets the
                // piece's front face, not its top.
                if (probe.heightAbove <= 0 && probe.along < 1.0f) {
                    r.cleared = false;
                    r.problem = "hits the front";
                    r.point = p;
                    r.time = t;
                    return r;
                }
            }
            if (probe.heightAbove <= 0) {
                // Refine between the last two samples.
                float f = prevHeight > 0 ? prevHeight / (prevHeight - probe.heightAbove) : 1.0f;
                // With 0.03 m above the surface at the last sample and 0.01 m below it now, f is
                // 0.75 and touchdown falls three quarters of the way through the step.
                float tl = t - dt + dt * f;
                Vec3 q = FlightPoint(lip, speed, tl);
                road::SurfaceProbe at = road::Probe(landing, q);
                Vec3 v = lip.direction * speed + Vec3{0, -kGravity * tl, 0};
                r.landed = true;
                r.time = tl;
                r.point = q;
                r.along = at.along;
                r.lateral = at.lateral;
                r.impactSpeed = std::max(0.0f, -Vec3::Dot(v, at.normal));
                Vec3 d = q - lip.position;
                r.distance = std::sqrt(d.x * d.x + d.z * d.z);
                return r;
            }
            prevHeight = probe.heightAbove;
        } else {
            // Kept off the footprint too, so a contact on the first sample over the piece has an
            // earlier height to refine from.
            prevHeight = probe.heightAbove;
        }
        // Below the piece and still falling: it will not come back up (a flight to a higher deck
        // starts below it).
        bool falling = lip.direction.y * speed - kGravity * t < 0;
        if (falling && p.y < bounds.min.y - 4.0f) {
            // A flight that never came within the road's width leaves maxAlong at its start value
            // and reads as "falls short".
            r.problem = maxAlong > probe.length ? "overshoots" : "falls short";
            r.point = p;
            r.time = t;
            return r;
        }
    }
    r.problem = "still flying";
    return r;
}

}  // namespace orin
