// Writes the thirty race tracks (data/levels/racing/track_NN.json), one per entry of the
// race-track table (data/tracks.json), and checks each before it is kept: a closed loop of its
// entry's length (within 2 %), no bend tighter than the cars can take, no two stretches of road
// close enough for the barriers to meet, scenery clear of the road. Each track's shape comes
// from its own seed: a loop of a few overlapping waves around a centre (oval, triangle, square,
// kidney, peanut ...), stretched, turned and scaled to length, so every track is its own.
//
//   track_generator --out data        write all tracks
//   track_generator --check           check the shipped files
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/track_table.h"
#include "platform/engine/files.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "racing/race_track_layout.h"

using namespace orin;

namespace {

// Build wants the full 38 m before it stops flattening a shape, while Check lets 5 % go, so a bend
// of 36.1 m still passes there.
constexpr float kMinRadius = 38;     // m: the tightest bend a track may have
constexpr float kSpacing = 6;        // m between centre points
constexpr float kBarrierGap = 5;     // m from the road's edge to its barrier
constexpr int kGridSlots = 8;
constexpr int kCheckpoints = 5;

// A xorshift generator: the state must not start at zero, because zero stays zero. The same seed
// gives the same track, and a draw added, removed or moved in Build changes what the later draws
// produce.
struct Rng {
    uint32_t s;
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s % 100000) / 100000.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

float ParseLength(const std::string& text) {
    // strtof reads the leading number and ignores what follows, so "3.2 km" gives 3200 m.
    float km = std::strtof(text.c_str(), nullptr);
    return km * 1000.0f;
}

// The loop's raw outline: r(t) = 1 + sum of waves, stretched along x.
std::vector<Vec3> Outline(const float amp[6], const float phase[6], float stretch, float turn, int n) {
    std::vector<Vec3> pts;
    for (int i = 0; i < n; ++i) {
        // The angle stops one step short of a full turn, so the first point is not repeated; the
        // loop closes from the last point back to it.
        float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        float r = 1.0f;
        // Wave k swells and dips k times per turn: k = 2 makes an oval or peanut, k = 3 a
        // three-sided shape. Slots 0 and 1 stay unused.
        for (int k = 2; k <= 5; ++k) r += amp[k] * std::cos(static_cast<float>(k) * t + phase[k]);
        float x = r * std::cos(t) * stretch, z = r * std::sin(t);
        float c = std::cos(turn), s = std::sin(turn);
        // Clockwise seen from above: the cars turn right more often than left.
        pts.push_back({x * c - z * s, 0, -(x * s + z * c)});
    }
    return pts;
}

// Places points at equal distances along the loop. The count is rounded and the step worked out
// again from it, so no short gap is left at the end: 3200 m at 6 m gives 533 points 6.004 m apart.
std::vector<Vec3> Resample(const std::vector<Vec3>& loop, float spacing) {
    float L = RaceTrackLayout::LoopLength(loop);
    int n = std::max(16, static_cast<int>(std::round(L / spacing)));
    float step = L / static_cast<float>(n);
    std::vector<Vec3> out;
    size_t seg = 0;
    float segStart = 0;
    for (int i = 0; i < n; ++i) {
        float d = step * static_cast<float>(i);
        while (true) {
            float len = Vec3::Distance(loop[seg], loop[(seg + 1) % loop.size()]);
            // The last segment takes what remains even if rounding puts d just past its end; the
            // clamp below then holds the point on it.
            if (d <= segStart + len || seg + 1 >= loop.size()) {
                float k = len > 0 ? (d - segStart) / len : 0;
                out.push_back(Vec3::Lerp(loop[seg], loop[(seg + 1) % loop.size()], std::clamp(k, 0.0f, 1.0f)));
                break;
            }
            segStart += len;
            ++seg;
        }
    }
    return out;
}

// Radius of the bend through point i, measured over +-span points.
float RadiusAt(const std::vector<Vec3>& c, size_t i, int span) {
    size_t n = c.size();
    // Adding n before subtracting keeps the unsigned index from wrapping below zero near the
    // start.
    const Vec3& a = c[(i + n - static_cast<size_t>(span)) % n];
    const Vec3& b = c[i];
    const Vec3& d = c[(i + static_cast<size_t>(span)) % n];
    float ab = Vec3::Distance(a, b), bd = Vec3::Distance(b, d), ad = Vec3::Distance(a, d);
    // Twice the area of the triangle a, b, d on the ground plane. The circle through the points
    // has radius ab * bd * ad / (4 * area), hence the 2 * cross below; legs of 18 m at a right
    // angle give 12.7 m.
    float cross = std::fabs((b.x - a.x) * (d.z - a.z) - (b.z - a.z) * (d.x - a.x));
    // Points in a line have no circle; a huge radius stands for straight road and avoids dividing
    // by zero.
    if (cross < 1e-4f) return 1e6f;
    return ab * bd * ad / (2.0f * cross);
}

float MinRadius(const std::vector<Vec3>& c) {
    float m = 1e9f;
    for (size_t i = 0; i < c.size(); ++i) m = std::min(m, RadiusAt(c, i, 3));
    return m;
}

// Closest approach of two stretches of road more than `apart` metres from each other along it.
float MinClearance(const std::vector<Vec3>& c, float apart) {
    size_t n = c.size();
    int skip = static_cast<int>(apart / kSpacing);
    float m = 1e9f;
    for (size_t i = 0; i < n; i += 2)
        for (size_t j = i + static_cast<size_t>(skip); j < n; j += 2) {
            // Distance along the road is taken the shorter way round, since points on both sides
            // of the start are neighbours: with 500 points, 0 and 490 are 10 apart and are passed
            // over.
            size_t along = std::min(j - i, n - (j - i));
            if (static_cast<int>(along) < skip) continue;
            m = std::min(m, Vec3::Distance(c[i], c[j]));
        }
    return m;
}

Vec3 Dir(const std::vector<Vec3>& c, size_t i) {
    size_t n = c.size();
    return (c[(i + 1) % n] - c[(i + n - 1) % n]).Normalized();
}

// Degrees from +z towards +x: driving along +z gives 0, along +x gives 90.
float Heading(const Vec3& d) { return std::atan2(d.x, d.z) * kRad2Deg; }

struct Scenery {
    const char* piece;
    // A share of the list's total, not a percentage: CITY adds up to 6.6, so Building with 4 comes
    // up about 61 % of the time.
    float weight;
    float minScale, maxScale;
    float clearance;  // m the piece needs from the road's centre beyond the barrier
};

// Names are compared exactly, so they must be spelt as in the track table; a name not listed here
// gets the palm-tree list at the end.
std::vector<Scenery> SceneryFor(const std::string& env) {
    if (env == "DESSERT") return {{"BigRock", 3, 0.8f, 1.8f, 6}, {"Cliff", 1, 0.6f, 1.0f, 20}, {"PalmTree", 1.5f, 0.8f, 1.2f, 3}, {"WoodenHut", 0.6f, 1, 1, 6}, {"Flag", 0.8f, 1, 1, 2}};
    if (env == "CITY") return {{"Building", 4, 0.8f, 1.4f, 14}, {"YellowSignBoard", 1, 1, 1, 3}, {"Flag", 1, 1, 1, 2}, {"PalmTree", 0.6f, 0.9f, 1.1f, 3}};
    if (env == "NIGHT") return {{"Building", 3, 0.7f, 1.3f, 14}, {"Flag", 1.2f, 1, 1, 2}, {"LightHouse", 0.3f, 1, 1, 8}, {"PalmTree", 1, 0.9f, 1.2f, 3}};
    if (env == "MOUNTAINS") return {{"PineTree", 5, 0.8f, 1.6f, 3}, {"BigRock", 2, 0.8f, 1.6f, 6}, {"Cliff", 0.8f, 0.7f, 1.1f, 20}, {"WindMill", 0.4f, 1, 1, 8}, {"WoodenHut", 0.5f, 1, 1, 6}};
    return {{"PalmTree", 5, 0.8f, 1.4f, 3}, {"WoodenHut", 0.8f, 1, 1, 6}, {"BigRock", 1, 0.6f, 1.2f, 6}, {"LightHouse", 0.25f, 1, 1, 8}, {"Flag", 0.8f, 1, 1, 2}};
}

float NearestCentre(const std::vector<Vec3>& c, const Vec3& p) {
    float m = 1e9f;
    for (const Vec3& q : c) m = std::min(m, (Vec3{p.x - q.x, 0, p.z - q.z}).Length());
    return m;
}

// Returns the first problem found, or an empty string when the layout passes. Built and loaded
// layouts are judged alike.
std::string Check(const RaceTrackLayout& t, float target) {
    char buf[200];
    float L = RaceTrackLayout::LoopLength(t.centre);
    if (std::fabs(L - target) > target * 0.02f) {
        std::snprintf(buf, sizeof buf, "length %.0f m, the table says %.0f m", L, target);
        return buf;
    }
    float r = MinRadius(t.centre);
    if (r < kMinRadius * 0.95f) {
        std::snprintf(buf, sizeof buf, "a bend of %.0f m radius (at least %.0f m)", r, kMinRadius);
        return buf;
    }
    // One road width, both barrier gaps and 12 m to spare: a 14 m road needs 36 m between centre
    // lines. Build repeats this sum, and the two must stay equal.
    float need = t.roadWidth + 2 * kBarrierGap + 12;
    float clear = MinClearance(t.centre, 120);
    if (clear < need) {
        std::snprintf(buf, sizeof buf, "two stretches %.0f m apart (at least %.0f m)", clear, need);
        return buf;
    }
    if (static_cast<int>(t.grid.size()) < kGridSlots) return "grid too small";
    // Looser than the test in Build, which asks 1 m more plus the piece's own clearance, so pieces
    // kept there pass here.
    for (const TrackScenery& s : t.scenery)
        if (NearestCentre(t.centre, s.position) < t.roadWidth * 0.5f + kBarrierGap + 3) return "scenery on the road: " + s.piece;
    return {};
}

RaceTrackLayout Build(int index, const TrackEntry& e) {
    float target = ParseLength(e.trackLength);
    // The seed depends on the index alone, so moving an entry in the table gives it another shape.
    // Neighbouring indexes give seeds that differ in few bits, and the discarded draws let them
    // drift apart.
    Rng rng{static_cast<uint32_t>(0x9E3779B9u ^ static_cast<uint32_t>(index * 7919 + 17))};
    for (int i = 0; i < 5; ++i) rng.Next();
    // The track's character: which waves lead.
    float amp[6] = {}, phase[6] = {};
    int family = index % 6;
    const float lead[6][4] = {{0.28f, 0.04f, 0.02f, 0.0f}, {0.06f, 0.16f, 0.03f, 0.01f}, {0.05f, 0.03f, 0.11f, 0.02f},
                              {0.20f, 0.12f, 0.02f, 0.0f}, {0.30f, 0.02f, 0.08f, 0.01f}, {0.10f, 0.10f, 0.05f, 0.03f}};
    for (int k = 2; k <= 5; ++k) {
        amp[k] = lead[family][k - 2] * rng.Range(1.3f, 1.9f);
        phase[k] = rng.Range(0, 2 * kPi);
    }
    float stretch = rng.Range(1.0f, 1.6f);
    float turn = rng.Range(0, 2 * kPi);
    RaceTrackLayout t;
    t.name = e.name;
    t.environment = e.environment;
    t.roadWidth = e.raceType == 6 ? 16.0f : (e.aiCount >= 6 ? 15.0f : 14.0f);
    std::vector<Vec3> centre;
    // Tries the shape at full strength first and flattens it step by step. If 40 tries are not
    // enough, the last loop is kept and Check in main has the final word.
    for (int attempt = 0; attempt < 40; ++attempt) {
        auto raw = Outline(amp, phase, stretch, turn, 720);
        float L = RaceTrackLayout::LoopLength(raw);
        for (Vec3& p : raw) p = p * (target / L);
        centre = Resample(raw, kSpacing);
        t.centre = centre;
        float need = t.roadWidth + 2 * kBarrierGap + 12;
        if (MinRadius(centre) >= kMinRadius && MinClearance(centre, 120) >= need) break;
        for (int k = 2; k <= 5; ++k) amp[k] *= 0.88f;  // gentler, until the cars can take it
        // Only the part above 1 shrinks, so 1.6 becomes 1.54 and the loop nears a circle without
        // being squeezed the other way.
        stretch = 1.0f + (stretch - 1.0f) * 0.9f;
    }
    // The start on the straightest stretch: the grid and the first run to the first bend.
    size_t n = centre.size(), best = 0;
    float bestScore = -1;
    for (size_t i = 0; i < n; ++i) {
        float worst = 1e9f;
        // Looks from 14 points behind to 10 ahead, about 84 m and 60 m, and keeps the tightest
        // bend. The grid reaches 45 m back and the time-trial start 70 m, so both lie inside. The
        // 1000 * n keeps the sum positive before the cast and drops out in the remainder.
        for (int k = -14; k <= 10; k += 2) worst = std::min(worst, RadiusAt(centre, (i + n + static_cast<size_t>(k + 1000 * static_cast<int>(n))) % n, 3));
        if (worst > bestScore) {
            bestScore = worst;
            best = i;
        }
    }
    // Makes the chosen point number 0, so distance 0 is the start line; the grid, checkpoints and
    // cameras below count from it.
    std::rotate(centre.begin(), centre.begin() + static_cast<long>(best), centre.end());
    // Flat roads just above the ground.
    for (Vec3& p : centre) p.y = 0.05f;
    t.centre = centre;
    t.length = RaceTrackLayout::LoopLength(centre);
    float L = t.length;
    auto at = [&](float d) {
        // Four extra laps make a negative distance positive before fmod wraps it; the % n below
        // catches a distance that rounds up to the lap's end.
        d = std::fmod(d + L * 4, L);
        size_t i = static_cast<size_t>(d / (L / static_cast<float>(n))) % n;
        return i;
    };
    // The grid: two staggered columns behind the line.
    for (int k = 0; k < kGridSlots; ++k) {
        int row = k / 2, col = k % 2;
        // Slot 0 stands 10 m behind the line, slot 1 15 m, slot 2 20 m and slot 7 45 m.
        float back = 10.0f + static_cast<float>(row) * 10.0f + static_cast<float>(col) * 5.0f;
        size_t i = at(L - back);
        Vec3 d = Dir(centre, i);
        Vec3 side = Vec3::Cross(Vec3::Up(), d).Normalized();
        TrackPose p;
        p.position = centre[i] + side * ((col == 0 ? -1.0f : 1.0f) * t.roadWidth * 0.22f) + Vec3{0, 0.1f, 0};
        p.heading = Heading(d);
        t.grid.push_back(p);
    }
    {
        size_t i = at(L - 70.0f);
        t.timeTrialStart.position = centre[i] + Vec3{0, 0.1f, 0};
        t.timeTrialStart.heading = Heading(Dir(centre, i));
    }
    for (int k = 1; k <= kCheckpoints; ++k) t.checkpoints.push_back(L * static_cast<float>(k) / (kCheckpoints + 1));
    // Camera spots beside the road, outside the barriers, about every 140 m.
    for (float d = 40; d < L; d += 140) {
        size_t i = at(d);
        Vec3 side = Vec3::Cross(Vec3::Up(), Dir(centre, i)).Normalized();
        float s = (static_cast<int>(d / 140) % 2 == 0) ? 1.0f : -1.0f;
        Vec3 p = centre[i] + side * (s * (t.roadWidth * 0.5f + kBarrierGap + 9)) + Vec3{0, 5.5f, 0};
        if (NearestCentre(centre, p) > t.roadWidth * 0.5f + kBarrierGap + 4) t.cinematicCameras.push_back(p);
    }
    // Scenery along both sides.
    auto kinds = SceneryFor(e.environment);
    float total = 0;
    for (auto& k : kinds) total += k.weight;
    for (float d = 15; d < L; d += rng.Range(22, 40)) {
        size_t i = at(d);
        Vec3 side = Vec3::Cross(Vec3::Up(), Dir(centre, i)).Normalized();
        // The pick walks down the list taking off weights: in CITY, 4.5 passes Building (4),
        // leaves 0.5 and lands on YellowSignBoard. The last kind is preset in case rounding leaves
        // something over.
        float pick = rng.Range(0, total);
        const Scenery* s = &kinds.back();
        for (auto& k : kinds) {
            if (pick < k.weight) {
                s = &k;
                break;
            }
            pick -= k.weight;
        }
        float sideSign = rng.Next() < 0.5f ? -1.0f : 1.0f;
        float off = t.roadWidth * 0.5f + kBarrierGap + 6 + s->clearance + rng.Range(0, 30);
        Vec3 p = centre[i] + side * (sideSign * off);
        p.y = 0;
        // The offset above is at least 2 m more than this asks, so it is the inside of bends and
        // nearby stretches that cost pieces. A dropped piece skips its heading and scale draws,
        // which shifts the numbers for later ones.
        if (NearestCentre(centre, p) < t.roadWidth * 0.5f + kBarrierGap + 4 + s->clearance) continue;
        TrackScenery sc;
        sc.piece = s->piece;
        sc.position = p;
        sc.heading = std::round(rng.Range(0, 360));
        sc.scale = std::round(rng.Range(s->minScale, s->maxScale) * 100.0f) / 100.0f;
        t.scenery.push_back(sc);
    }
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--check") check = true;
        else {
            std::fprintf(stderr, "usage: track_generator --out DATA_DIR | --check\n");
            return 2;
        }
    }
    if (!out.empty()) Resources::SetDataRoot(out);
    auto table = TrackTable::LoadShipped();
    if (table.tracks.empty()) {
        std::fprintf(stderr, "no race-track table\n");
        return 1;
    }
    int failures = 0;
    for (size_t i = 0; i < table.tracks.size(); ++i) {
        const TrackEntry& e = table.tracks[i];
        float target = ParseLength(e.trackLength);
        RaceTrackLayout t;
        if (check) {
            std::string err;
            auto loaded = RaceTrackLayout::LoadShipped(static_cast<int>(i), &err);
            if (!loaded) {
                std::fprintf(stderr, "track %zu: %s\n", i + 1, err.c_str());
                ++failures;
                continue;
            }
            t = *loaded;
        } else {
            t = Build(static_cast<int>(i), e);
        }
        std::string problem = Check(t, target);
        std::printf("track %2zu %-22s %-11s %5.0f m (table %4.0f)  min bend %4.0f m  %3zu points  %3zu scenery %s\n", i + 1,
                    e.name.c_str(), e.environment.c_str(), t.length, target, MinRadius(t.centre), t.centre.size(), t.scenery.size(),
                    problem.empty() ? "ok" : ("FAILED: " + problem).c_str());
        if (!problem.empty()) {
            ++failures;
            // A rejected track is not written, so a file from an earlier run stays in place.
            continue;
        }
        if (!check) {
            auto path = out / RaceTrackLayout::FileName(static_cast<int>(i));
            files::EnsureDirectory(path.parent_path());
            if (!files::WriteFileAtomic(path, t.ToJson())) {
                std::fprintf(stderr, "could not write %s\n", path.string().c_str());
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
