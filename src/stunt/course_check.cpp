/*
 * Tests a level's table entry against its placed layout and gathers what does not fit as readable
 * text. CheckCourse places the pieces, resolves the course steps to a driving line, and stops
 * there if a step fails, since later checks index the line and the course together. One walk along
 * the line then tests seams and jumps and collects flights and path length, which the fall volume,
 * pickup and obstacle checks reuse. The last checks compare the table's own figures with what the
 * layout gave. CheckJump also works alone, and the small time functions need no layout.
 */
#include "stunt/course_check.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "platform/render/render_settings.h"
#include "stunt/jump_physics.h"

namespace orin {

namespace {

std::string Fmt(float v, int decimals = 1) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(decimals);
    s << v;
    return s.str();
}

std::string Name(const PieceRef& r) { return r.levelObject + "#" + std::to_string(r.index); }

// Smallest turn between two headings, from 0 to 180 degrees: 350 and 10 differ by 340, which is
// over 180 and becomes 20.
float AngleDiff(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

// Works in the box's own space, where rotation and scale are already taken out, so triggerSize is
// used unscaled. A point exactly on a face counts as inside.
bool InsideBox(const PlacedPiece& box, const Vec3& world) {
    Vec3 l = box.ToLocal(world);
    const Vec3 c = box.info->triggerCenter, s = box.info->triggerSize;
    return std::fabs(l.x - c.x) <= s.x * 0.5f && std::fabs(l.y - c.y) <= s.y * 0.5f && std::fabs(l.z - c.z) <= s.z * 0.5f;
}

// Does the segment a..b pass through the (rotated, scaled) box?
bool SegmentHitsBox(const PlacedPiece& box, const Vec3& a, const Vec3& b) {
    // Slab test in the box's own space, with the box centred on the origin. t0..t1 is the part of
    // the segment still inside all axes tested so far; the segment misses as soon as that part is
    // empty.
    Vec3 la = box.ToLocal(a) - box.info->triggerCenter, lb = box.ToLocal(b) - box.info->triggerCenter;
    Vec3 h = box.info->triggerSize * 0.5f;
    float t0 = 0, t1 = 1;
    for (int k = 0; k < 3; ++k) {
        float o = la[k], d = lb[k] - la[k];
        // Parallel to this pair of faces: dividing by d would blow up, and the segment is either
        // between them for its whole length or misses the box.
        if (std::fabs(d) < 1e-7f) {
            if (o < -h[k] || o > h[k]) return false;
            continue;
        }
        // With half size 1 and a segment running from -3 to 1 on this axis, o is -3 and d is 4, so
        // it enters at 0.5 and leaves at 1.
        float ta = (-h[k] - o) / d, tb = (h[k] - o) / d;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

// World height of the highest point of the trigger box; on a tilted box other parts of the top lie
// lower.
float BoxTop(const PlacedPiece& box) {
    auto b = road::LocalBoxBounds(box.position, box.rotation, box.scale, box.info->triggerCenter, box.info->triggerSize);
    return b.max.y;
}

float PointSegmentDistance(const Vec3& p, const Vec3& a, const Vec3& b) {
    Vec3 ab = b - a;
    float l2 = ab.SqrLength();
    // The clamp keeps the nearest point between a and b. A segment of almost no length uses a
    // itself, which avoids dividing by zero.
    float t = l2 > 1e-9f ? std::clamp(Vec3::Dot(p - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
    return Vec3::Distance(p, a + ab * t);
}

bool HasComponent(const PieceInfo& info, const char* component) {
    auto c = info.raw.find("components");
    return c != info.raw.end() && c->is_object() && c->contains(component);
}

// Every {"levelObject": ..., "index": ...} inside a device's settings.
void CollectRefs(const nlohmann::ordered_json& j, std::vector<PieceRef>& out) {
    if (j.is_object()) {
        auto lo = j.find("levelObject");
        auto ix = j.find("index");
        if (lo != j.end() && ix != j.end() && lo->is_string() && ix->is_number_integer())
            out.push_back({lo->get<std::string>(), ix->get<int>()});
        // Goes on into the members even when this object was itself a reference, so nested
        // references are found at any depth.
        for (auto& [k, v] : j.items()) CollectRefs(v, out);
    } else if (j.is_array()) {
        for (auto& v : j) CollectRefs(v, out);
    }
}

// True when p is over the piece, from 0.3 m below its surface up to maxAbove. The height is
// written to above even when the answer is false.
bool OnPiece(const PlacedPiece& piece, const Vec3& p, float maxAbove, float* above = nullptr) {
    auto probe = road::Probe(piece, p);
    if (above) *above = probe.heightAbove;
    return probe.over && probe.heightAbove >= -0.3f && probe.heightAbove <= maxAbove;
}

}  // namespace

float LandingSightDistance(const std::string& environment) {
    // Exponential-squared haze: a landing is clear enough while at least half its colour shows.
    EnvironmentLook look = EnvironmentLook::Preset(environment.empty() ? std::string("SUNNY") : environment);
    if (!look.fog || look.fogDensity <= 0) return 1e9f;
    // 1e9 means no practical limit; it is also the answer without fog.
    if (look.fogMode == FogMode::Linear) return 1e9f;
    if (look.fogMode == FogMode::Exponential) return std::log(2.0f) / look.fogDensity;
    // Solves exp(-(density * d)^2) = 0.5 for d. A density of 0.002 gives 0.833 / 0.002, about 416
    // m; the plain exponential case above solves exp(-density * d) = 0.5 in the same way.
    return std::sqrt(std::log(2.0f)) / look.fogDensity;
}

float StartOverheadSeconds(const std::string& list) {
    // Countdown 10.7 s plus the level's preparation; the career adds the overview flight, the
    // character choice and the walk; the multiplayer card waits for its Next button.
    if (list == "career") return 45.0f;
    if (list == "multiplayer") return 20.0f;
    return 14.0f;
}

// Scales the autopilot's time by a margin that falls from 1.6 at difficulty 0 to 1.3 at difficulty
// 1, adds 10 s, and rounds up to a multiple of 5. For 60 s at difficulty 0.5 the margin is 1.45,
// the need 97 s and the limit 100 s. A larger floorSeconds replaces the need before rounding.
int FairTimeLimit(float autopilotSeconds, float difficulty, float floorSeconds) {
    float d = std::clamp(difficulty, 0.0f, 1.0f);
    float margin = 1.6f + (1.3f - 1.6f) * d;
    float need = std::max({0.0f, autopilotSeconds * margin + 10.0f, floorSeconds});
    // The small subtraction absorbs float error: a need of 100.0001 stays at 100 instead of
    // jumping to 105.
    return static_cast<int>(std::ceil(need / 5.0f - 1e-4f)) * 5;
}

// The slower of two estimates: the path at the lowest allowed average speed, or the par time plus
// 15 percent. With a par of 60 s the result is never below 69 s.
float SteadyDriveSeconds(float pathLength, float parTime, const CourseLimits& limits) {
    return std::max(pathLength / limits.minAverageSpeed, parTime * 1.15f);
}

int RollCountForSpeed(float v) {
    if (v > 40 && v < 60) return 1;
    if (v > 60 && v < 70) return 2;
    return 3;
}

// Air time the barrel roll takes at take-off speed v, with none below 40 m/s. More rolls make each
// term smaller: 50 m/s gives about 1.77 s, 65 m/s about 1.18 s and 80 m/s about 0.99 s.
float RollSeconds(float v) {
    if (v < 40) return 0;
    return 0.1f + v / 30.0f / static_cast<float>(RollCountForSpeed(v));
}

// Flies the jump at evenly spaced speeds over the whole band and stops at the first speed that
// fails, so a bad jump gives one message, not one per sample. problems may be null when only the
// answer is wanted.
bool CheckJump(const PlacedPiece& takeoff, const PlacedPiece& landing, float minSpeed, float maxSpeed,
               const CourseLimits& lim, const std::string& what, std::vector<std::string>* problems) {
    bool ok = true;
    auto add = [&](const std::string& s) {
        ok = false;
        if (problems) problems->push_back(what + ": " + s);
    };
    if (!takeoff.shape().takeoff) add(Name(takeoff.ref) + " is not a take-off ramp");
    RoadPort lip = road::Exit(takeoff);
    bool rolls = HasComponent(*takeoff.info, "RollTrigger");
    // At least two samples, so both ends of the band are flown and n - 1 below is never zero.
    int n = std::max(2, lim.jumpSamples);
    for (int i = 0; i < n && ok; ++i) {
        // A band of 20 to 30 m/s with 5 samples flies 20, 22.5, 25, 27.5 and 30.
        float v = minSpeed + (maxSpeed - minSpeed) * static_cast<float>(i) / (n - 1);
        FlightResult f = TraceFlight(lip, v, landing, lim.flightStep);
        std::string at = " at " + Fmt(v) + " m/s";
        if (!f.landed) {
            add("the car " + (f.problem.empty() ? std::string("misses") : f.problem) + " " + Name(landing.ref) + at);
            break;
        }
        auto probe = road::Probe(landing, f.point);
        // along is measured from the landing piece's entry, so the margin is kept at both ends.
        // With a 60 m piece and a 5 m margin the touchdown must lie between 5 and 55 m.
        if (f.along < lim.landingMargin) add("lands " + Fmt(f.along) + " m from the entry of " + Name(landing.ref) + at);
        else if (f.along > probe.length - lim.landingMargin)
            add("lands " + Fmt(probe.length - f.along) + " m before the end of " + Name(landing.ref) + at);
        else if (std::fabs(f.lateral) > probe.halfWidth - lim.landingSideMargin)
            add("lands off the side of " + Name(landing.ref) + at);
        else if (f.impactSpeed > lim.maxImpactSpeed)
            add("hits " + Name(landing.ref) + " at " + Fmt(f.impactSpeed) + " m/s" + at);
        // Tested only when the landing itself passed. At 50 m/s the roll takes about 1.77 s, so
        // the flight must last at least about 1.97 s, leaving 0.2 s to spare.
        if (ok && rolls && v >= 40 && f.time < RollSeconds(v) + 0.2f)
            add("is in the air " + Fmt(f.time, 2) + " s, too short for the barrel roll" + at);
    }
    return ok;
}

CourseReport CheckCourse(const Level_Data& level, const LevelDataScriptable& layout, const PieceCatalogue& catalogue,
                         const std::string& list, const CourseLimits& lim) {
    CourseReport rep;
    auto& P = rep.problems;

    // Every template the level names exists, and each kind of piece has one entry (devices and
    // the placement name groups after their template).
    std::set<std::string> seen;
    for (auto& e : layout.levelData) {
        if (!catalogue.Find(e.levelObject)) P.push_back("template \"" + e.levelObject + "\" is not in the piece catalogue");
        if (!seen.insert(e.levelObject).second) P.push_back("template \"" + e.levelObject + "\" has two entries");
    }
    for (auto* gate : {&layout.startPoint, &layout.endPoint})
        if (!gate->empty() && !catalogue.Find(*gate)) P.push_back("gate template \"" + *gate + "\" is not in the piece catalogue");
    // The bonus run ends on its kicker, where the flight to the prize platform takes over.
    if (layout.endPoint.empty() && list != "bonus") P.push_back("the layout has no finish gate");

    // The pad and fall lists below keep addresses of elements in pieces, so it must not grow or be
    // reordered after this point.
    auto pieces = CollectPieces(layout, catalogue);
    std::vector<const PlacedPiece*> line;
    for (size_t i = 0; i < level.course.size(); ++i) {
        auto& step = level.course[i];
        const PlacedPiece* p = FindPiece(pieces, step.piece);
        if (!p) {
            P.push_back("course step " + std::to_string(i) + " names " + Name(step.piece) + ", which the layout does not place");
            continue;
        }
        if (!p->info->IsRoad()) {
            P.push_back("course step " + std::to_string(i) + " (" + Name(step.piece) + ") is not a road piece");
            continue;
        }
        // The first step must have the link "start" and no later step may have it.
        if ((i == 0) != (step.link == "start")) P.push_back("course step " + std::to_string(i) + " has link \"" + step.link + "\"");
        line.push_back(p);
    }
    // A skipped step would shift line against level.course, and everything below uses one index
    // for both. The problems found so far are still returned.
    if (line.empty() || line.size() != level.course.size()) {
        if (line.empty()) P.push_back("the level has no driving line");
        return rep;
    }

    // Seams and jumps along the line.
    struct Flight {
        RoadPort lip;
        float speed;
        float time;
        float distance;
        float landAlong;
        float gap;  // horizontal distance from the lip to the landing piece's entry
        float lo, hi;  // the take-off speed band
    };
    // One entry per jump, flown at the middle of its speed band; lo and hi keep the band's ends
    // for the star and obstacle checks.
    std::vector<Flight> flights;
    std::vector<float> startDistance(line.size(), 0);  // path distance at each piece's entry
    float dist = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const PlacedPiece& B = *line[i];
        auto& step = level.course[i];
        if (i > 0) {
            const PlacedPiece& A = *line[i - 1];
            std::string what = "step " + std::to_string(i) + " " + Name(A.ref) + " -> " + Name(B.ref);
            if (step.link == "joined") {
                RoadPort ex = road::Exit(A), en = road::Entry(B);
                float gap = Vec3::Distance(ex.position, en.position);
                float dh = AngleDiff(road::HeadingOf(ex.direction), road::HeadingOf(en.direction));
                float dp = std::fabs(road::PitchOf(ex.direction) - road::PitchOf(en.direction));
                // A piece may allow more slope difference at its entry than the general limit; the
                // larger of the two applies.
                float pitchTol = std::max(lim.joinPitch, B.shape().joinTolerance);
                if (gap > lim.joinDistance) P.push_back(what + ": the seam is open by " + Fmt(gap, 2) + " m");
                if (dh > lim.joinHeading) P.push_back(what + ": headings differ by " + Fmt(dh) + " degrees");
                if (dp > pitchTol) P.push_back(what + ": slopes differ by " + Fmt(dp) + " degrees");
            } else if (step.link == "jump") {
                ++rep.jumps;
                CheckJump(A, B, step.minSpeed, step.maxSpeed, lim, what, &P);
                Flight f;
                f.lip = road::Exit(A);
                f.speed = 0.5f * (step.minSpeed + step.maxSpeed);
                FlightResult r = TraceFlight(f.lip, f.speed, B);
                f.time = r.time;
                // A flight that does not land adds no distance here; CheckJump has already
                // reported it if that speed was among its samples.
                f.distance = r.landed ? r.distance : 0;
                f.landAlong = r.landed ? r.along : 0;
                Vec3 toEntry = road::Entry(B).position - f.lip.position;
                f.gap = std::sqrt(toEntry.x * toEntry.x + toEntry.z * toEntry.z);
                f.lo = step.minSpeed;
                f.hi = step.maxSpeed;
                flights.push_back(f);
                // The driver must see where to land: the fastest touchdown lies within the
                // distance the level's haze leaves clear.
                FlightResult far = TraceFlight(f.lip, step.maxSpeed, B);
                // Uses the straight distance from lip to touchdown, not the length of the arc.
                float sight = LandingSightDistance(level.environment);
                if (far.landed && Vec3::Distance(f.lip.position, far.point) > sight)
                    P.push_back(what + ": the landing lies " + Fmt(Vec3::Distance(f.lip.position, far.point)) +
                                " m from the lip, farther than the " + Fmt(sight) + " m the haze leaves clear");
                // Takes the path back to the landing piece's entry, because that piece's full
                // length is added below. A 50 m flight touching down 12 m along adds 38 m here,
                // and the 12 m come in with the piece.
                dist += f.distance - f.landAlong;
            }
        }
        if (B.shape().profile == "loop") {
            ++rep.loops;
            // The textbook speed for staying on the track at the top of a loop without friction,
            // sqrt(5 g r), plus 10 percent. With a radius of 10 m and g at 9.81 that is 22.1 *
            // 1.1, about 24.4 m/s. The radius grows with the piece's vertical scale.
            float need = 1.1f * std::sqrt(5.0f * kGravity * B.shape().radius * std::fabs(B.scale.y));
            if (step.minSpeed < need)
                P.push_back("loop " + Name(B.ref) + " needs an entry speed of " + Fmt(need) + " m/s; the course promises " +
                            Fmt(step.minSpeed));
        }
        startDistance[i] = dist;
        dist += road::Length(B);
    }
    // Road lengths plus the jump gaps. The table's own figure may differ from it by 3 percent plus
    // 5 m, so by 35 m on a 1000 m path.
    rep.pathLength = dist;
    if (level.closedLoop) {
        // Distance and heading are held to the same limits as a joined seam.
        RoadPort ex = road::Exit(*line.back()), en = road::Entry(*line.front());
        if (Vec3::Distance(ex.position, en.position) > lim.joinDistance ||
            AngleDiff(road::HeadingOf(ex.direction), road::HeadingOf(en.direction)) > lim.joinHeading)
            P.push_back("the circuit does not close: its last piece does not lead back onto its first");
    }

    // Fast jumps and loops get a nitro pad on the run-up.
    std::vector<const PlacedPiece*> pads;
    for (auto& p : pieces)
        if (p.info->kind == "nitro_pad") pads.push_back(&p);
    // Starts at 1 because the first piece has no run-up before it.
    for (size_t i = 1; i < line.size(); ++i) {
        auto& step = level.course[i];
        bool loop = line[i]->shape().profile == "loop";
        if (!((step.link == "jump" || loop) && step.minSpeed > lim.noBoostSpeed)) continue;
        // Walk back from the lip (the loop's entry) over the pieces before it.
        bool found = false;
        // Distance from the lip, or the loop's entry, back to the exit of the piece being
        // searched.
        float back = 0;
        for (int j = static_cast<int>(i) - 1; j >= 0 && back < lim.padReach && !found; --j) {
            const PlacedPiece& piece = *line[j];
            float len = road::Length(piece);
            for (auto* pad : pads) {
                auto probe = road::Probe(piece, pad->position);
                // The height test ignores pads on roads passing above or below this one. With 40 m
                // already walked back and a pad 10 m along a 50 m piece, the pad lies 40 + 40 = 80
                // m before the lip, and this must be within padReach.
                if (probe.over && std::fabs(probe.heightAbove) < 1.5f && back + (len - probe.along) <= lim.padReach) found = true;
            }
            back += len;
            // Comes after the pad search because the piece a jump lands on still belongs to this
            // run-up; only what lies before that jump is cut off.
            if (level.course[j].link == "jump") break;  // a pad before an earlier jump does not count
        }
        if (!found)
            P.push_back("step " + std::to_string(i) + " (" + Name(line[i]->ref) + ") needs " + Fmt(step.minSpeed) +
                        " m/s but has no nitro pad on its run-up");
    }

    // Spawn and gates.
    float spawnAbove = 0;
    if (!OnPiece(*line.front(), level.playerSpawnPoint.position, 3.0f, &spawnAbove))
        P.push_back("the player spawns off the first piece (" + Name(line.front()->ref) + ")");
    if (!layout.startPoint.empty()) {
        // The gate may stand on either of the first two pieces, so a short first piece does not
        // fail the level.
        bool onStart = OnPiece(*line.front(), layout.startPointPosition, 1.0f) ||
                       (line.size() > 1 && OnPiece(*line[1], layout.startPointPosition, 1.0f));
        if (!onStart) P.push_back("the start gate does not stand on the first two pieces");
    }
    if (!layout.endPoint.empty() && !OnPiece(*line.back(), layout.endPointPosition, 1.0f))
        P.push_back("the finish gate does not stand on the last piece of the line (" + Name(line.back()->ref) + ")");
    // Height from spawn to finish, negative on a descent; the mountain climb list sets a minimum
    // for it.
    rep.climb = layout.endPointPosition.y - level.playerSpawnPoint.position.y;

    // Waypoints: from the spawn to the finish, on the road, close together.
    const auto& W = level.waypoints;
    if (W.size() < 2) {
        P.push_back("the level has no waypoint path");
    } else {
        if (Vec3::Distance(W.front().position, level.playerSpawnPoint.position) > 30.0f)
            P.push_back("the waypoint path starts " + Fmt(Vec3::Distance(W.front().position, level.playerSpawnPoint.position)) +
                        " m from the spawn");
        if (!layout.endPoint.empty() && Vec3::Distance(W.back().position, layout.endPointPosition) > 40.0f)
            P.push_back("the waypoint path ends " + Fmt(Vec3::Distance(W.back().position, layout.endPointPosition)) +
                        " m from the finish gate");
        int offRoad = 0;
        for (size_t i = 0; i < W.size(); ++i) {
            if (i > 0) {
                float d = Vec3::Distance(W[i].position, W[i - 1].position);
                // The stretch from a take-off to its landing is flown, so the spacing limit does
                // not apply to it.
                bool overJump = W[i - 1].kind == "takeoff" && W[i].kind == "landing";
                if (!overJump && d > lim.waypointSpacing)
                    P.push_back("waypoints " + std::to_string(i - 1) + " and " + std::to_string(i) + " are " + Fmt(d) + " m apart");
            }
            // Loop waypoints skip the on-road test but have already passed through the spacing
            // test.
            if (W[i].kind == "loop") continue;
            bool on = false;
            for (auto& p : pieces)
                if (p.info->IsRoad() && OnPiece(p, W[i].position, 2.0f)) { on = true; break; }
            // Counts each miss but reports only the first three, so one misplaced section does not
            // flood the list; the later counters here work the same way.
            if (!on && ++offRoad <= 3)
                P.push_back("waypoint " + std::to_string(i) + " (" + W[i].kind + ") at " + Fmt(W[i].position.x) + ", " +
                            Fmt(W[i].position.y) + ", " + Fmt(W[i].position.z) + " is not on the road");
        }
        if (level.closedLoop && Vec3::Distance(W.back().position, W.front().position) > 60.0f)
            P.push_back("the circuit's waypoints do not come back to their start");
    }

    // Fall volumes: under every part of the line, never cutting into any road.
    std::vector<const PlacedPiece*> falls;
    for (auto& p : pieces)
        if (p.info->kind == "fall_trigger") falls.push_back(&p);
    if (falls.empty()) P.push_back("the level has no fall volume");
    // True when a fall volume's top lies between 1 m and fallSearchDepth below the point. With a
    // depth of 50, a point at height 20 needs a top between -30 and 19.
    auto covered = [&](const Vec3& pt) {
        for (auto* f : falls) {
            float top = BoxTop(*f);
            if (top > pt.y - 1.0f || top < pt.y - lim.fallSearchDepth) continue;
            // Tests just under the top, straight below the point. On a tilted volume the highest
            // corner may be elsewhere, and then this spot is outside the box and does not count.
            if (InsideBox(*f, {pt.x, top - 0.05f, pt.z})) return true;
        }
        return false;
    };
    if (!falls.empty()) {
        int uncovered = 0;
        for (auto* piece : line) {
            float half = road::Probe(*piece, road::Entry(*piece).position).halfWidth;
            for (auto& c : road::Centreline(*piece, 10.0f)) {
                Vec3 right = Vec3::Cross(Vec3::Up(), c.forward).Normalized();
                for (float side : {-1.0f, 0.0f, 1.0f}) {
                    // The outer samples lie 2 m beyond the road's edges, where a car leaving the
                    // side would drop.
                    Vec3 pt = c.position + right * (side * (half + 2.0f));
                    // A loop's centreline climbs far above its base, which would put the volume
                    // out of search depth, so the base height is used.
                    if (piece->shape().profile == "loop") pt.y = piece->position.y;
                    if (!covered(pt) && ++uncovered <= 3) P.push_back("no fall volume below " + Name(piece->ref));
                }
            }
        }
        for (auto& f : flights) {
            // Up to the landing piece's edge; past it the landing piece's own cover counts.
            for (float d = 0; d < f.gap; d += 10.0f) {
                Vec3 h = f.lip.direction;
                h.y = 0;
                Vec3 pt = f.lip.position + h.Normalized() * d;
                if (!covered(pt) && ++uncovered <= 3) P.push_back("no fall volume below the gap after the lip at " +
                                                                   Fmt(f.lip.position.x) + ", " + Fmt(f.lip.position.z));
            }
        }
        int cuts = 0;
        for (auto& p : pieces) {
            if (!p.info->IsRoad()) continue;
            if (p.shape().profile == "loop") {
                // For a loop whole bounding boxes are compared, with headroom added on top; this
                // also catches a volume reaching into the open middle.
                auto b = road::SurfaceBounds(p);
                b.max.y += lim.envelopeHeight;
                for (auto* f : falls) {
                    auto fb = road::LocalBoxBounds(f->position, f->rotation, f->scale, f->info->triggerCenter, f->info->triggerSize);
                    if (fb.Overlaps(b) && ++cuts <= 3) P.push_back("fall volume " + Name(f->ref) + " cuts into " + Name(p.ref));
                }
                continue;
            }
            float half = road::Probe(p, road::Entry(p).position).halfWidth;
            for (auto& c : road::Centreline(p, 3.0f)) {
                Vec3 right = Vec3::Cross(Vec3::Up(), c.forward).Normalized();
                for (float side : {-1.0f, 0.0f, 1.0f}) {
                    Vec3 base = c.position + right * (side * half);
                    // Stands an upright line on the road, from 0.3 m under the surface to
                    // envelopeHeight above it, at the middle and both edges. A volume touching it
                    // would catch a car that is still driving.
                    Vec3 a = base - Vec3{0, 0.3f, 0}, b = base + Vec3{0, lim.envelopeHeight, 0};
                    for (auto* f : falls)
                        if (SegmentHitsBox(*f, a, b) && ++cuts <= 3)
                            P.push_back("fall volume " + Name(f->ref) + " cuts into the road at " + Name(p.ref));
                }
            }
        }
    }

    // Pickups along the line.
    std::vector<Vec3> path;
    // Keeps the same indexes as W, which nearLine relies on to look up the waypoint kinds.
    for (auto& w : W) path.push_back(w.position);
    std::vector<std::vector<Vec3>> arcs;
    for (auto& f : flights) {
        std::vector<Vec3> arc;
        // Samples every 0.05 s, about 1.5 m apart at 30 m/s, close enough to treat the arc as
        // straight pieces.
        for (float t = 0; t <= f.time; t += 0.05f) arc.push_back(FlightPoint(f.lip, f.speed, t));
        arcs.push_back(std::move(arc));
    }
    auto nearLine = [&](const Vec3& p) {
        float best = 1e30f;
        for (size_t i = 1; i < path.size(); ++i) {
            // The straight line from take-off to landing is not what the car flies; the arcs below
            // stand for that stretch.
            if (W[i - 1].kind == "takeoff" && W[i].kind == "landing") continue;
            best = std::min(best, PointSegmentDistance(p, path[i - 1], path[i]));
        }
        for (auto& a : arcs)
            for (size_t i = 1; i < a.size(); ++i) best = std::min(best, PointSegmentDistance(p, a[i - 1], a[i]));
        // Still 1e30 when there is neither a path segment nor an arc, so a coin then counts as
        // stray.
        return best;
    };
    // Stars are for players who look off the obvious line: anywhere over the road, or on the
    // flight of a jump taken at either end of its speed band.
    std::vector<std::vector<Vec3>> bandArcs;
    for (auto& f : flights)
        for (float v : {f.lo, f.hi}) {
            std::vector<Vec3> arc;
            // The time runs 30 percent past the middle-speed flight, since a faster take-off can
            // stay in the air longer.
            for (float t = 0; t <= f.time * 1.3f; t += 0.05f) arc.push_back(FlightPoint(f.lip, v, t));
            bandArcs.push_back(std::move(arc));
        }
    auto starReachable = [&](const Vec3& p) {
        for (auto* piece : line)
            if (OnPiece(*piece, p, 3.0f)) return true;
        for (auto& a : bandArcs)
            for (size_t i = 1; i < a.size(); ++i)
                if (PointSegmentDistance(p, a[i - 1], a[i]) <= lim.pickupDistance) return true;
        return false;
    };
    int stars = 0, coins = 0, stray = 0;
    for (auto& p : pieces) {
        if (p.info->kind != "coin" && p.info->kind != "star") continue;
        (p.info->kind == "star" ? stars : coins)++;
        // A star that fails this can still pass the driving-line test used for coins.
        if (p.info->kind == "star" && starReachable(p.position)) continue;
        float d = nearLine(p.position);
        if (d > lim.pickupDistance && ++stray <= 3) P.push_back(Name(p.ref) + " lies " + Fmt(d) + " m off the driving line");
    }
    if (stars > 3) P.push_back("the level has " + std::to_string(stars) + " stars; the rewards count 3 at most");
    if (stars != level.stars) P.push_back("the table says " + std::to_string(level.stars) + " stars, the layout has " + std::to_string(stars));
    if (coins != level.coins) P.push_back("the table says " + std::to_string(level.coins) + " coins, the layout has " + std::to_string(coins));

    // Checkpoints on the line, none too far from the last (the bonus run has none: a fall goes
    // back to its one respawn point).
    if (!W.empty() && list != "bonus") {
        // Path distance at each waypoint, summed from the first: steps of 20 and 25 m give 0, 20
        // and 45.
        std::vector<float> wpDist(W.size(), 0);
        for (size_t i = 1; i < W.size(); ++i) wpDist[i] = wpDist[i - 1] + Vec3::Distance(W[i].position, W[i - 1].position);
        auto pathDistanceOf = [&](const Vec3& p) {
            size_t best = 0;
            float bd = 1e30f;
            for (size_t i = 0; i < W.size(); ++i) {
                float d = Vec3::Distance(p, W[i].position);
                // A checkpoint takes the distance of its nearest waypoint, so its mark is only as
                // fine as the waypoint spacing; on a tie the earlier waypoint wins.
                if (d < bd) { bd = d; best = i; }
            }
            return wpDist[best];
        };
        // The start and the end of the path count as marks, so the stretches before the first
        // checkpoint and after the last are measured too.
        std::vector<float> marks{0.0f};
        for (auto& p : pieces) {
            if (p.info->kind != "checkpoint") continue;
            bool on = false;
            for (auto* piece : line)
                if (OnPiece(*piece, p.position, 1.0f)) on = true;
            if (!on) P.push_back("checkpoint " + Name(p.ref) + " does not stand on the driving line");
            marks.push_back(pathDistanceOf(p.position));
        }
        marks.push_back(wpDist.back());
        // Pieces come in layout order, not driving order. With checkpoints at 500 and 300 m on a
        // 900 m path the gaps become 300, 200 and 400 m, and a spacing limit of 350 reports the
        // one after 500 m.
        std::sort(marks.begin(), marks.end());
        for (size_t i = 1; i < marks.size(); ++i)
            if (marks[i] - marks[i - 1] > lim.checkpointSpacing) {
                P.push_back("no checkpoint for " + Fmt(marks[i] - marks[i - 1], 0) + " m of the path after " + Fmt(marks[i - 1], 0) + " m");
                break;
            }
    }

    // Obstacles, devices and their volumes, boost pads: over the road (above it, or sunk in it
    // until they rise), never beside it in the air.
    int stray2 = 0;
    for (auto& p : pieces) {
        const std::string& cat = p.info->category;
        const std::string& kind = p.info->kind;
        // A spectator camera stands beside its jump, and device volumes sit where the car flies
        // (over a jump's gap, for a barrel roll), so neither is bound to the road.
        bool onRoad = kind == "nitro_pad" ||
                      ((cat == "obstacle" || cat == "device") && !p.info->IsRoad() && kind != "spectator_camera");
        if (!onRoad) continue;
        // Hazards sweeping a jump's gap stand under it, well below its slowest flight.
        bool underFlight = false;
        // Takes the piece's position as its foot and adds its scaled height.
        float top = p.position.y + p.info->size.y * std::fabs(p.scale.y);
        for (auto& f : flights) {
            Vec3 lipFlat{f.lip.position.x, 0, f.lip.position.z};
            for (float t = 0; t <= f.time * 1.2f && !underFlight; t += 0.05f) {
                Vec3 q = FlightPoint(f.lip, f.lo, t);
                float dx = q.x - p.position.x, dz = q.z - p.position.z;
                // Within 3 m of the flight seen from above, with at least 6 m of air over the
                // hazard, and before the landing piece's entry. A hazard topping out at 4 m passes
                // where the slowest flight is at 11 m.
                if (dx * dx + dz * dz < 9.0f && q.y - top >= 6.0f &&
                    Vec3::Distance(Vec3{q.x, 0, q.z}, lipFlat) < f.gap)
                    underFlight = true;
            }
        }
        if (underFlight) continue;
        std::vector<Vec3> samples{p.position};
        bool found = false;
        for (auto& r : pieces) {
            if (!r.info->IsRoad()) continue;
            for (const Vec3& at : samples) {
                auto probe = road::Probe(r, at);
                // Reaches 6 m under the surface for things that start sunk and 30 m over it for
                // things that hang high; any road piece counts, not only those on the line.
                if (probe.over && probe.heightAbove >= -6.0f && probe.heightAbove <= 30.0f) { found = true; break; }
            }
            if (found) break;
        }
        if (!found && ++stray2 <= 3) P.push_back(Name(p.ref) + " does not stand on the road");
    }

    // Devices name pieces that exist.
    auto exists = [&](const PieceRef& r) {
        auto* e = layout.FindEntry(r.levelObject);
        // The index counts within one template's entry, from 0 to Count() - 1.
        return e && r.index >= 0 && r.index < static_cast<int>(e->Count());
    };
    for (size_t i = 0; i < level.devices.size(); ++i) {
        auto& d = level.devices[i];
        if (!exists(d.piece)) P.push_back("device " + std::to_string(i) + " (" + d.component + ") sits on missing " + Name(d.piece));
        std::vector<PieceRef> refs;
        // Settings can name further pieces, for example in lists, so the whole tree is searched.
        CollectRefs(d.settings, refs);
        for (auto& r : refs)
            if (!exists(r)) P.push_back("device " + std::to_string(i) + " (" + d.component + ") names missing " + Name(r));
    }

    // What each list needs besides.
    if (level.Objectives.empty()) P.push_back("the level has no objective");
    if (list == "mountain_climb" && rep.climb < lim.minClimb)
        P.push_back("the climb ends only " + Fmt(rep.climb) + " m above its start");
    if (list == "multiplayer") {
        size_t n = level.opponentSpawnPoints.size();
        if (n < 2 || n > 4) P.push_back(std::to_string(n) + " opponent slots; a race has 2 to 4");
        // Begins with the player's slot and grows as opponents pass, so each pair of slots is
        // compared once.
        std::vector<Vec3> slots{level.playerSpawnPoint.position};
        for (auto& o : level.opponentSpawnPoints) {
            if (!OnPiece(*line.front(), o.position, 3.0f)) P.push_back("an opponent slot is off the first piece");
            for (auto& s : slots)
                if (Vec3::Distance(s, o.position) < 3.5f) P.push_back("two start slots overlap");
            slots.push_back(o.position);
        }
    }
    if (list == "career") {
        if (level.carSpawnPoints.empty()) P.push_back("a career level needs parked cars");
        for (auto& c : level.carSpawnPoints)
            if (!OnPiece(*line.front(), c.position, 3.0f)) P.push_back("a parked car stands off the first piece");
        if (level.charactersSpawnPoints.empty()) P.push_back("a career level needs characters");
        if (level.charactersSpawnPoints.size() != level.cameraPos.size())
            P.push_back("each character needs one selection camera pose");
        for (auto& c : level.charactersSpawnPoints)
            if (!OnPiece(*line.front(), c.position, 3.0f)) P.push_back("a character stands off the first piece");
        if (level.overviewPath.size() < 2) P.push_back("a career level needs an overview flight");
        // Written as a negated test so that a NaN duration fails as well; the par time below is
        // tested the same way.
        for (auto& k : level.overviewPath)
            if (!(k.duration > 0)) { P.push_back("an overview key has no duration"); break; }
    }

    // The figures of the table agree with the layout, and the clock (running from "GO!") leaves
    // room for a steady drive.
    if (std::fabs(level.pathLength - rep.pathLength) > 0.03f * rep.pathLength + 5.0f)
        P.push_back("the table says the path is " + Fmt(level.pathLength, 0) + " m; the layout gives " + Fmt(rep.pathLength, 0) + " m");
    // The limit must cover the steady drive over the measured path, not the length in the table.
    float limit = static_cast<float>(level.TimeLimitSeconds());
    if (!(level.parTime > 0)) P.push_back("the level has no par time");
    if (limit < SteadyDriveSeconds(rep.pathLength, level.parTime, lim))
        P.push_back("the time limit " + std::to_string(level.TimeLimitSeconds()) + " s is too tight for " + Fmt(rep.pathLength, 0) +
                    " m (par " + Fmt(level.parTime) + " s)");
    return rep;
}

}  // namespace orin
