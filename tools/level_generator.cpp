// Writes every shipped stunt level: the layouts (data/levels/<list>/level_NN.json) and the level
// tables (data/levels/<list>/levels.json) of the career, GT stunts, mountain climb and multiplayer
// lists. Everything comes from a seed per list and a difficulty that grows along the list, so the
// same build writes the same files. Each level is checked by the course check before it is kept.
//
//   level_generator --out data            write all lists
//   level_generator --out data --list gt_stunts
//   level_generator --out data --list lobby_portals   the lobby's 120 portal levels
//   level_generator --check [--data data] check the files as they are (after hand edits)
//   level_generator --record-times build/prove-levels --times tools/autopilot_times.json
//                                         keep the every-car proof's finishing times
//   level_generator --check-times          every time limit against the proven times
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/files.h"
#include "platform/engine/resources.h"
#include "stunt/authoring/set_pieces.h"
#include "stunt/course_check.h"
#include "stunt/jump_physics.h"
#include "stunt/level_json.h"
#include "stunt/level_layout.h"
#include "stunt/level_table.h"
#include "stunt/piece_catalogue.h"
#include "stunt/road_geometry.h"

using namespace orin;
using authoring::Composition;
using level_json::Json;
using authoring::SetPiece;

namespace {

constexpr int kGeneratorVersion = 1;
constexpr float kAdvisedBraking = 4.5f;  // m/s² the advised speeds ease down with before a bend
constexpr float kTakeoffCap = 53.0f;  // m/s: the nitro cap (50) and a fast car's 0.8 of top speed, with margin
constexpr float kPadSpeed = 45.0f;    // what a boost pad holds even a slow car at
constexpr float kPadReach = 75.0f;    // metres a pad's 1.5 s boost lasts at that speed
constexpr float kSpawnHeight = 0.5f;  // spawn poses stand this far above the surface
constexpr float kStackClearance = 16.0f;  // metres between roads that pass over one another

struct Rng : authoring::SplitMix64 {
    using SplitMix64::SplitMix64;
    float Range(float a, float b) { return a + (b - a) * static_cast<float>(Unit()); }
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
    bool Chance(double p) { return Unit() < p; }
};

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
Quat Heading(float deg) { return Quat::Euler(0, deg, 0); }
Vec3 Forward(float heading) { return Heading(heading) * Vec3::Forward(); }
Vec3 Right(float heading) { return Heading(heading) * Vec3::Right(); }
float Wrap(float h) { return mathf::WrapAngle360(h); }
float Snap(float v) { return static_cast<float>(level_json::Round(v, 3)); }
Vec3 Snap(const Vec3& v) { return {Snap(v.x), Snap(v.y), Snap(v.z)}; }

// What the cars of the garage can do, from data/vehicles.json.
struct SpeedFacts {
    float slowTop = 36.1f, fastTop = 60.0f;  // m/s
    float slowAccel = 2.9f, fastAccel = 8.0f;
};

SpeedFacts ReadSpeedFacts() {
    SpeedFacts f;
    auto text = Resources::LoadText("vehicles");
    if (!text) return f;
    auto doc = level_json::ParseDocument(*text, nullptr);
    if (!doc || !doc->contains("vehicles")) return f;
    float lo = 1e9f, hi = 0, aLo = 1e9f, aHi = 0;
    for (auto& v : (*doc)["vehicles"]) {
        auto& ph = v["physics"];
        float top = ph.value("topSpeedKmh", 150.0f) / 3.6f;
        float t100 = ph.value("zeroTo100Seconds", 8.0f);
        float a = 27.8f / std::max(t100, 1.0f);
        lo = std::min(lo, top);
        hi = std::max(hi, top);
        aLo = std::min(aLo, a);
        aHi = std::max(aHi, a);
    }
    if (hi > 0) {
        f.slowTop = lo;
        f.fastTop = hi;
        f.slowAccel = aLo;
        f.fastAccel = std::min(aHi, 8.0f);
    }
    return f;
}

// The autopilot's finishing times from the last every-car proof (scripts/prove-levels.sh), the
// slowest car's per level; a level's time limit is that time with a player's margin. A time
// counts only for the layout it was driven on (`layout`, a fingerprint of the layout file).
struct ProvenTime {
    float slowest = 0;  // seconds of driving, from "GO!"
    int car = -1;       // the garage's index of the car that took that long
    int finished = 0, runs = 0;
    std::string layout;
};
std::map<std::string, ProvenTime>& ProvenTimes() {
    static std::map<std::string, ProvenTime> times;
    return times;
}
std::string TimeKey(const std::string& list, int n) { return list + " " + std::to_string(n); }

// FNV-1a of the layout as it is written: any change to the course makes an old time stale.
std::string Fingerprint(const LevelDataScriptable& layout) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : layout.ToJson()) h = (h ^ c) * 1099511628211ull;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

bool ReadProvenTimes(const std::filesystem::path& file) {
    auto text = files::ReadFile(file);
    if (!text) return false;
    auto doc = level_json::ParseDocument(*text, nullptr);
    if (!doc || !doc->is_object() || !doc->contains("levels") || !(*doc)["levels"].is_object()) return false;
    for (auto& [list, levels] : (*doc)["levels"].items()) {
        if (!levels.is_object()) continue;
        for (auto& [n, t] : levels.items()) {
            if (!t.is_object()) continue;
            ProvenTime p;
            p.slowest = t.value("slowest", 0.0f);
            p.car = t.value("car", -1);
            p.finished = t.value("finished", 0);
            p.runs = t.value("runs", 0);
            p.layout = t.value("layout", std::string());
            int number = std::atoi(n.c_str());
            if (number > 0 && p.slowest > 0) ProvenTimes()[TimeKey(list, number)] = p;
        }
    }
    return true;
}

enum class Role { Start, Connector, RunUp, Takeoff, Landing, Loop, Hazard, Device, Finish };

struct LinePiece {
    PlacedPiece piece;
    Role role = Role::Connector;
    float lateral = 0;     // racing line offset, metres right of centre
    float speedHint = 60;  // advised speed
    float landAlong = 0;   // where the middle-speed flight lands, for landing pieces
    bool checkpointOk = false;  // a car put back here at a standstill can drive on
};

struct Jump {
    int takeoff = 0, landing = 0;
    float lo = 0, hi = 0, mid = 0;
    RoadPort lip;
    FlightResult midFlight, loFlight;
};

struct Occupied {
    Vec3 p;
    float half = 0;
    int line = 0;
    float bottom = -1e9f;  // lowest point of the solid under this point (a ramp's body reaches to its foot)
};

// Everything a feature may change, so a failed attempt can be undone by copying it back.
struct CourseState {
    LevelDataScriptable layout;
    std::vector<LinePiece> line;
    std::vector<CourseStep> steps;
    std::vector<Jump> jumps;
    std::vector<Occupied> occupied;
    std::vector<DeviceSetup> devices;
    Vec3 pos;
    float heading = 0;
    float vLo = 0, vHi = 0, boost = -1e9f;  // boost: metres of pad push left (negative: spent)
    // After a landing: the speed a car comes down with when it took off near the band's slow end,
    // and the road laid since; the first slower bend is kept far enough on to brake for.
    float landedSpeed = 0, sinceLanding = 0;
    float par = 0;
    float length = 0;
    int features = 0;
};

struct ListInfo {
    std::string list, mode, scene, instruction;
    int count;
    uint64_t seed;
    // The lobby's portal series: laid like the `style` list ("career": out from the carrier's
    // deck, "mountain_climb": up from the mountain's foot), shorter, starting at `origin`, their
    // difficulty from `dFrom` to `dTo` along the series, layouts numbered from `firstFile`.
    std::string style = {};
    bool portal = false;
    Vec3 origin = {};
    float dFrom = 0, dTo = 1;
    int firstFile = 1;
    std::vector<std::string> titles = {};
};

const std::vector<ListInfo>& Lists() {
    static const std::vector<ListInfo> lists = {
        {"career", "CAREER", "GamePlay", "Drive through the finish gate", 100, 1101},
        {"gt_stunts", "GT_STUNTS", "GamePlay_GT", "Land every jump and reach the finish", 60, 2202},
        {"mountain_climb", "MOUNTAIN_CLIMB", "GamePlay_MountainClimb", "Climb to the summit finish", 20, 3303},
        {"multiplayer", "MULTIPLAYER", "GamePlay_Multiplayer", "Beat your rivals to the finish", 15, 4404},
    };
    return lists;
}

// The environment of level n: each list opens in clear daylight and then moves through its
// environments in runs, so neighbouring levels look different and no look is saved for the end.
std::string EnvironmentFor(const ListInfo& info, int n) {
    // The lobby's portals lead to the sunlit sea round its carrier and to its mountain.
    if (info.portal) return info.style == "mountain_climb" ? "MOUNTAINS" : "SUNNY";
    static const std::vector<std::string> career = {"SUNNY", "DESSERT", "CITY", "SUNNY", "NIGHT",
                                                    "MOUNTAINS", "DESSERT", "CITY", "NIGHT", "SUNNY"};
    static const std::vector<std::string> gt = {"CITY", "SUNNY", "NIGHT", "CITY", "DESSERT", "NIGHT", "MOUNTAINS"};
    static const std::vector<std::string> climb = {"MOUNTAINS", "MOUNTAINS", "DESSERT", "MOUNTAINS", "NIGHT"};
    static const std::vector<std::string> race = {"SUNNY", "DESSERT", "CITY", "NIGHT", "MOUNTAINS"};
    if (info.list == "career") return n <= 4 ? "SUNNY" : career[static_cast<size_t>(n - 5) % career.size()];
    if (info.list == "gt_stunts") return n <= 2 ? "CITY" : gt[static_cast<size_t>(n - 3) % gt.size()];
    if (info.list == "mountain_climb") return climb[static_cast<size_t>(n - 1) % climb.size()];
    return race[static_cast<size_t>(n - 1) % race.size()];
}

// A level's name: a place of its environment and the set piece it is remembered by.
std::string TitleFor(const std::string& env, const std::string& feature, int n, std::set<std::string>& used) {
    static const std::map<std::string, std::vector<std::string>> places = {
        {"SUNNY", {"Harbour", "Palm Shore", "Lighthouse", "Coral", "Dockside", "Gull Rock", "Pelican", "Reef",
                   "Lagoon", "Seaside", "Windmill Bay", "Island", "Beacon", "Surf", "Marina", "Sunset"}},
        {"DESSERT", {"Dune", "Mirage", "Sandstone", "Oasis", "Scorpion", "Canyon", "Mesa", "Cactus", "Dust Devil",
                     "Salt Flat", "Sun Baked", "Camel Ridge", "Red Rock", "Sirocco"}},
        {"CITY", {"Downtown", "Skyline", "Rooftop", "Neon", "Harbourfront", "Uptown", "Freeway", "Tower Block",
                  "Metro", "Plaza", "Boulevard", "Crane Yard", "Docklands", "Midtown"}},
        {"NIGHT", {"Midnight", "Moonlit", "Starlight", "Nightfall", "Lantern", "Afterdark", "Owl Point", "Eclipse",
                   "Twilight", "Night Owl", "Blackwater", "Comet", "Aurora", "Stargazer"}},
        {"MOUNTAINS", {"Pine Ridge", "Eagle", "Granite", "Foothill", "Glacier", "Summit", "Alpine", "Cloudline",
                       "Goat Path", "Avalanche", "Timberline", "Boulder", "Highland", "Frost Peak"}},
    };
    auto it = places.find(env);
    const auto& list = it != places.end() ? it->second : places.at("SUNNY");
    for (size_t k = 0; k < list.size() * 3; ++k) {
        const std::string& place = list[(static_cast<size_t>(n) * 7 + k) % list.size()];
        std::string t = place + " " + feature;
        if (k >= list.size()) t += k >= 2 * list.size() ? " III" : " II";
        if (used.insert(t).second) return t;
    }
    std::string t = list[0] + " " + feature + " " + std::to_string(n);
    used.insert(t);
    return t;
}

// Set pieces that throw the car off a boost pad: their landings lie far from the lip.
bool BoostedJumps(const Composition& plan) {
    for (SetPiece p : plan.sequence)
        switch (p) {
            case SetPiece::SkiJump: case SetPiece::Corkscrew: case SetPiece::FlipRamp: case SetPiece::RingJump:
            case SetPiece::SweeperJump: case SetPiece::MultiDeck: return true;
            default: break;
        }
    return false;
}

class LevelBuilder {
public:
    LevelBuilder(const PieceCatalogue& cat, const SpeedFacts& speeds, const ListInfo& info, int number, uint64_t seed,
                 Composition plan)
        : cat_(cat), sp_(speeds), info_(info), number_(number), rng_(seed), plan_(std::move(plan)) {
        d_ = info.count > 1 ? static_cast<float>(number - 1) / static_cast<float>(info.count - 1) : 0.0f;
        d_ = info.dFrom + (info.dTo - info.dFrom) * d_;
    }

    // Builds the level.
    bool Build(std::string* why);

    LevelDataScriptable layout;
    Level_Data level;
    bool provenLimit = false;  // the time limit comes from the proof's time for this very course
    float difficulty() const { return d_; }

private:
    const PieceCatalogue& cat_;
    SpeedFacts sp_;
    const ListInfo& info_;
    int number_;
    Rng rng_;
    Composition plan_;
    float d_ = 0;
    float reference_ = 0;  // seconds the reward bands are measured from
    float width_ = 12;
    float groundHeight_ = 0;
    CourseState s_;

    const std::string& kind() const { return info_.style.empty() ? info_.list : info_.style; }
    bool career() const { return kind() == "career"; }
    bool gt() const { return kind() == "gt_stunts"; }
    bool climb() const { return kind() == "mountain_climb"; }
    bool race() const { return kind() == "multiplayer"; }
    bool portal() const { return info_.portal; }
    // The course check's rules: a carrier run has no parked cars or characters.
    std::string CheckList() const { return portal() && climb() ? "mountain_climb" : info_.list; }

    // ---- placing road pieces --------------------------------------------------------------
    const PieceInfo& Info(const std::string& name) const {
        const PieceInfo* p = cat_.Find(name);
        if (!p) {
            std::fprintf(stderr, "piece catalogue has no %s\n", name.c_str());
            std::exit(2);
        }
        return *p;
    }
    int NextIndex(const std::string& name) const {
        auto* e = s_.layout.FindEntry(name);
        return e ? static_cast<int>(e->Count()) : 0;
    }
    PlacedPiece Make(const std::string& name, const Vec3& scale, const Vec3& entry, float heading) const {
        PlacedPiece p;
        p.info = &Info(name);
        p.ref = {name, NextIndex(name)};
        p.position = Snap(entry);
        p.rotation = Heading(heading);
        p.scale = Snap(scale);
        return p;
    }
    float HalfWidth(const PlacedPiece& p) const { return road::Entry(p).width * 0.5f; }

    void Debug(const std::string& what) const {
        if (std::getenv("LEVEL_GENERATOR_DEBUG")) std::fprintf(stderr, "  [%s %d] %s\n", info_.list.c_str(), number_, what.c_str());
    }

    bool Free(const PlacedPiece& p, int ignoreFrom) const {
        float half = HalfWidth(p);
        for (auto& c : road::Centreline(p, 5.0f))
            for (auto& o : s_.occupied) {
                if (o.line >= ignoreFrom) continue;
                // Roads far enough apart in height may cross (spirals, decks over decks).
                if (std::fabs(c.position.y - o.p.y) > kStackClearance) continue;
                float dx = c.position.x - o.p.x, dz = c.position.z - o.p.z;
                float need = half + o.half + 8.0f;
                if (dx * dx + dz * dz < need * need) return false;
            }
        return true;
    }
    void Occupy(const PlacedPiece& p, int lineIndex) {
        float half = HalfWidth(p);
        // Ramps are solid wedges down to their lowest surface; other road is a slab.
        const RoadShape& sh = p.shape();
        bool wedge = p.info->kind == "ramp" && p.info->shape != "plank_wedge";
        float foot = road::SurfaceBounds(p).min.y - sh.thickness * std::fabs(p.scale.y);
        for (auto& c : road::Centreline(p, 5.0f)) {
            float bottom = wedge ? std::min(foot, c.position.y - 1.5f) : c.position.y - 1.5f;
            s_.occupied.push_back({c.position, half, lineIndex, bottom});
        }
    }

    // The car's flight from `lip` at every speed of the band stays clear of the course laid
    // before the take-off: a jump may pass high over earlier road, never through a ramp's body
    // or just under a deck.
    bool FlightClear(const RoadPort& lip, float lo, float hi, const PlacedPiece& landing, int ignoreFrom) const {
        for (float v : {lo, 0.5f * (lo + hi), hi}) {
            FlightResult f = TraceFlight(lip, v, landing);
            float end = f.landed ? f.time : 6.0f;
            for (float t = 0.1f; t < end; t += 0.1f) {
                Vec3 q = FlightPoint(lip, v, t);
                for (auto& o : s_.occupied) {
                    if (o.line >= ignoreFrom) continue;
                    float dx = q.x - o.p.x, dz = q.z - o.p.z, need = o.half + 2.5f;
                    if (dx * dx + dz * dz > need * need) continue;
                    // The car takes about 2 m above its path and sags a little below it.
                    if (q.y - 1.5f < o.p.y + 0.5f && q.y + 3.0f > o.bottom) return false;
                }
            }
        }
        return true;
    }

    // Appends a road piece to the layout and the driving line.
    int Commit(const PlacedPiece& p, Role role, const std::string& link, float lo = 0, float hi = 0) {
        auto& e = s_.layout.Entry(p.ref.levelObject);
        int idx = e.Add(p.position, p.rotation, p.scale);
        (void)idx;
        LinePiece lp;
        lp.piece = p;
        lp.role = role;
        s_.line.push_back(lp);
        CourseStep st;
        st.piece = p.ref;
        st.link = s_.line.size() == 1 ? "start" : link;
        st.minSpeed = lo;
        st.maxSpeed = hi;
        s_.steps.push_back(st);
        Occupy(p, static_cast<int>(s_.line.size()) - 1);
        RoadPort ex = road::Exit(p);
        s_.pos = ex.position;
        s_.heading = Wrap(road::HeadingOf(ex.direction));
        return static_cast<int>(s_.line.size()) - 1;
    }

    // The slow car's and the fast car's speed after `len` metres climbing `rise`, under `cap`.
    void Advance(float len, float rise, float cap) {
        float v0 = s_.vLo;
        float capLo = std::min(cap, 0.8f * sp_.slowTop);
        float v = std::sqrt(std::max(v0 * v0 + 2.0f * (sp_.slowAccel * len - kGravity * rise), 36.0f));
        if (s_.boost > 0) {
            v = std::max(v, std::min(cap, kPadSpeed));
            s_.boost -= len;
        } else if (v > capLo) {
            v = std::max(capLo, std::min(v, v0 - 0.12f * len));
        }
        v = std::min(v, cap);
        s_.par += len / std::max(6.0f, 0.5f * (v0 + v));
        s_.vLo = v;
        float h = std::sqrt(std::max(s_.vHi * s_.vHi + 2.0f * (sp_.fastAccel * len - kGravity * rise), 36.0f));
        s_.vHi = std::min({h, cap, kTakeoffCap});
        s_.length += len;
    }

    // Banked curves lie flat where they join the road before and after them (and one banked
    // piece to the next), so they are driven no faster than flat ones: the lean is margin.
    static float CurveCap(float radius) { return std::sqrt(0.9f * kGravity * radius); }

    bool Road(const std::string& name, const Vec3& scale, Role role = Role::Connector, float lateral = 0) {
        PlacedPiece p = Make(name, scale, s_.pos, s_.heading);
        const RoadShape& sh = p.shape();
        float cap = 60;
        if (sh.profile == "arc") cap = CurveCap(sh.radius * std::sqrt(std::fabs(p.scale.x * p.scale.z)));
        if (cap < 59.0f && s_.landedSpeed > cap) {
            // A bend too soon after a landing: only a car that jumped at the band's very bottom
            // could brake for it. Lay straight road first, enough to brake at the advised rate.
            float need = (s_.landedSpeed * s_.landedSpeed - cap * cap) / (2 * kAdvisedBraking) - s_.sinceLanding;
            s_.landedSpeed = 0;
            if (need > 1.0f) {
                if (!Straight(need)) return false;
                p = Make(name, scale, s_.pos, s_.heading);
            }
        }
        if (!Free(p, static_cast<int>(s_.line.size()) - 3)) return false;
        int i = Commit(p, role, "joined");
        s_.line[i].lateral = lateral;
        s_.line[i].checkpointOk = role == Role::Connector || role == Role::Hazard;
        s_.sinceLanding += road::Length(p);
        s_.line[i].speedHint = cap;
        RoadPort en = road::Entry(p), ex = road::Exit(p);
        Advance(road::Length(p), ex.position.y - en.position.y, cap);
        return true;
    }

    // Long straights are laid in pieces of at most 120 m, so checkpoints and fall volumes can
    // follow them closely.
    bool Straight(float len, Role role = Role::Connector, float lateral = 0, const std::string& name = "RoadStraight") {
        const RoadShape& sh = *Info(name).road;
        int parts = std::max(1, static_cast<int>(std::ceil(len / 120.0f)));
        for (int i = 0; i < parts; ++i)
            if (!Road(name, {width_ / sh.width, 1, len / parts / sh.length}, role, lateral)) return false;
        return true;
    }
    bool Curve(int dir, int pieces, bool banked = false, bool climbing = false) {
        std::string name = banked ? "BankedCurve" : (climbing ? "ClimbCurve" : "RoadCurve");
        name += dir < 0 ? "Left" : "Right";
        const RoadShape& sh = *Info(name).road;
        float sc = width_ / sh.width;
        for (int i = 0; i < pieces; ++i)
            if (!Road(name, {sc, 1, sc})) return false;
        return true;
    }
    bool Slope(float rise, float len) {
        std::string name = rise >= 0 ? "RoadSlopeUp" : "RoadSlopeDown";
        const RoadShape& sh = *Info(name).road;
        return Road(name, {width_ / sh.width, std::fabs(rise / sh.rise), len / sh.length});
    }

    // ---- jumps ----------------------------------------------------------------------------
    struct LandingChoice {
        std::string name;
        std::vector<float> zScales, yScales, drops;  // drops: landing entry height below the lip (metres, negative = lower)
        float widthExtra = 2;
        float gapMin = 3, gapMax = 250;
    };

    // Finds a landing piece for the take-off just committed: the largest gap that every speed of
    // the band clears and still lands well inside the piece.
    bool Land(const LandingChoice& choice, float lo, float hi, Role after = Role::Landing) {
        const LinePiece& t = s_.line.back();
        RoadPort lip = road::Exit(t.piece);
        Vec3 flat = lip.direction;
        flat.y = 0;
        flat = flat.Normalized();
        CourseLimits strict;
        strict.landingMargin = 3.0f;
        strict.landingSideMargin = 1.5f;
        strict.maxImpactSpeed = 14.0f;
        strict.jumpSamples = 6;
        const PieceInfo& li = Info(choice.name);
        float sx = (width_ + choice.widthExtra) / li.road->width;
        // Where the slowest car comes down on level ground: gaps are searched below it.
        float loRange = 0;
        {
            float vy = lo * lip.direction.y, vh = lo * std::sqrt(1 - lip.direction.y * lip.direction.y);
            loRange = vh * (2 * vy / kGravity);
        }
        float gMax = std::min(choice.gapMax, loRange + 40.0f);
        // A panel hinged up into a kicker turns the car's nose up at once where it meets the
        // road: the suspension throws the car off it steeper than the panel, most of all a stiff
        // fast car (3 to 4 degrees at 50 m/s). Such a landing must take those flights too.
        const float pop = t.piece.info->shape == "flip_panel" ? 3.0f : 0.0f;
        RoadPort popped = lip;
        if (pop > 0) {
            float a = std::asin(std::clamp(lip.direction.y, -1.0f, 1.0f)) + pop * kDeg2Rad;
            popped.direction = (flat * std::cos(a) + Vec3::Up() * std::sin(a)).Normalized();
        }
        int ignoreFrom = static_cast<int>(s_.line.size()) - 2;
        const float sight = LandingSightDistance(level.environment);
        strict.flightStep = 0.01f;
        static const bool debugJumps = std::getenv("LEVEL_GENERATOR_DEBUG_JUMPS") != nullptr;
        // Height of a flight above the lip after `x` metres, in the jump's vertical plane.
        float tanA = lip.direction.y / std::sqrt(std::max(1e-6f, 1 - lip.direction.y * lip.direction.y));
        auto rise = [&](float v, float x) {
            float c2 = 1 - lip.direction.y * lip.direction.y;
            return tanA * x - kGravity * x * x / (2 * v * v * c2);
        };
        for (float gap = gMax; gap >= choice.gapMin; gap -= (gap > 40 ? 2.0f : 1.0f)) {
            for (float drop : choice.drops) {
                // The slowest car must still be above the landing piece's entry edge.
                if (rise(lo, gap) < drop + 0.5f) continue;
                for (float sz : choice.zScales)
                    for (float sy : choice.yScales) {
                        Vec3 entry = lip.position + flat * gap + Vec3{0, drop, 0};
                        PlacedPiece cand = Make(choice.name, {sx, sy, sz}, entry, s_.heading);
                        if (road::SurfaceBounds(cand).min.y < groundHeight_ + 10.0f) continue;
                        std::vector<std::string> why;
                        if (!CheckJump(t.piece, cand, lo, hi, strict, "", debugJumps ? &why : nullptr)) {
                            if (debugJumps)
                                std::fprintf(stderr, "    gap %.0f drop %.0f sz %.2f sy %.2f:%s\n", gap, drop, sz, sy, why[0].c_str());
                            continue;
                        }
                        if (!Free(cand, ignoreFrom)) continue;
                        // The driver sees the landing from the lip: the fastest touchdown lies
                        // well inside what the level's haze leaves clear.
                        {
                            FlightResult far = TraceFlight(pop > 0 ? popped : lip, hi, cand);
                            if (!far.landed || Vec3::Distance(lip.position, far.point) > sight - 2.0f) continue;
                        }
                        if (pop > 0 && !PoppedFlightsLand(popped, lo, hi, cand, strict)) continue;
                        if (!FlightClear(lip, lo, hi, cand, ignoreFrom)) continue;
                        if (pop > 0 && !FlightClear(popped, lo, hi, cand, ignoreFrom)) continue;
                        // The gap itself is taken too.
                        for (float g = 0; g < gap; g += 5.0f)
                            s_.occupied.push_back({lip.position + flat * g, std::max(lip.width, road::Entry(cand).width) * 0.5f,
                                                   static_cast<int>(s_.line.size()) - 1, lip.position.y - 3.0f});
                        Jump j;
                        j.takeoff = static_cast<int>(s_.line.size()) - 1;
                        j.lo = lo;
                        j.hi = hi;
                        j.mid = 0.5f * (lo + hi);
                        j.lip = lip;
                        j.midFlight = TraceFlight(lip, j.mid, cand);
                        j.loFlight = TraceFlight(lip, lo, cand);
                        int i = Commit(cand, after, "jump", lo, hi);
                        j.landing = i;
                        s_.line[i].landAlong = j.midFlight.along;
                        s_.jumps.push_back(j);
                        s_.par += j.loFlight.time;
                        s_.length += j.midFlight.distance - j.midFlight.along;
                        // Speed kept after touchdown.
                        s_.vLo = std::max(12.0f, lo * 0.85f);
                        s_.vHi = std::min(kTakeoffCap, hi * 0.9f);
                        s_.boost = -1e9f;
                        RoadPort en = road::Entry(cand), ex = road::Exit(cand);
                        float len = road::Length(cand);
                        float slow = std::min(hi, lo + 2.0f);
                        s_.landedSpeed = std::sqrt(slow * slow + 2 * kGravity * std::max(0.0f, lip.position.y - j.loFlight.point.y));
                        s_.sinceLanding = std::max(0.0f, len - j.loFlight.along);
                        Advance(std::max(1.0f, len - j.loFlight.along), ex.position.y - en.position.y, 60);
                        return true;
                    }
            }
        }
        Debug("no landing on " + choice.name + " for " + std::to_string(lo) + ".." + std::to_string(hi) + " m/s at height " +
              std::to_string(lip.position.y));
        return false;
    }

    // Every speed of the band, thrown off `lip`, comes down well inside `landing` and no harder
    // than the landing allows (what the course check asks of the lip's own direction).
    static bool PoppedFlightsLand(const RoadPort& lip, float lo, float hi, const PlacedPiece& landing, const CourseLimits& lim) {
        int n = std::max(2, lim.jumpSamples);
        for (int i = 0; i < n; ++i) {
            float v = lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(n - 1);
            FlightResult f = TraceFlight(lip, v, landing, lim.flightStep);
            if (!f.landed) return false;
            auto probe = road::Probe(landing, f.point);
            if (f.along < lim.landingMargin || f.along > probe.length - lim.landingMargin) return false;
            if (std::fabs(f.lateral) > probe.halfWidth - lim.landingSideMargin) return false;
            if (f.impactSpeed > lim.maxImpactSpeed) return false;
        }
        return true;
    }

    void PadAtCursor() {
        // The pad lies a few metres into the next piece, centred on the racing line.
        Vec3 p = s_.pos + Forward(s_.heading) * 4.0f;
        s_.layout.Entry("NitroPad").Add(Snap(p), Heading(s_.heading), Vec3::One());
        s_.vLo = std::max(s_.vLo, kPadSpeed);
        s_.vHi = std::max(s_.vHi, 50.0f);
        s_.boost = kPadReach;
    }

    float KickerWidth() const { return width_; }

    // Take-off speed band at the lip just committed. A boost pad holds every car near its cap, so
    // a boosted band is narrow; otherwise it spans the slow car (with a margin) to the fast one.
    void Band(float& lo, float& hi) const {
        if (s_.boost > -6.0f) {
            // The pad pushes every car to 50 m/s and holds it there for 1.5 s; a car that brakes
            // or misses the pad's middle arrives a little slower.
            lo = 46.0f;
            hi = 51.0f;
            return;
        }
        lo = std::max(14.0f, s_.vLo * 0.92f);
        hi = std::min(kTakeoffCap, std::max(s_.vHi * 1.04f, lo + 4.0f));
        if (lo > hi - 3.0f) lo = hi - 3.0f;
    }

    // Lays take-off ramp `kicker` at the course's width, to be driven flat out, and gives the
    // speed band its jump may be taken at.
    bool Kicker(const std::string& kicker, float& lo, float& hi) {
        const RoadShape& k = *Info(kicker).road;
        if (!Road(kicker, {KickerWidth() / k.width, 1, 1}, Role::Takeoff)) return false;
        s_.line.back().speedHint = kTakeoffCap;
        Band(lo, hi);
        return true;
    }

    bool Hop(const std::string& kicker) {
        float runUp = Lerp(80, 100, rng_.Range(0, 1));
        if (!Straight(runUp, Role::RunUp)) return false;
        float lo, hi;
        if (!Kicker(kicker, lo, hi)) return false;
        LandingChoice c;
        c.name = "RoadStraight";
        c.widthExtra = race() ? 0 : 1;
        c.zScales = {4, 5, 6, 7, 8, 9};
        c.yScales = {1};
        float rise = road::Exit(s_.line.back().piece).position.y - road::Entry(s_.line.back().piece).position.y;
        c.drops = race() ? std::vector<float>{-rise} : std::vector<float>{-rise, -rise - 1.0f, -rise - 2.0f, -rise - 3.0f};
        c.gapMin = 3;
        c.gapMax = Lerp(10, 22, d_);
        if (!Land(c, lo, hi)) return false;
        ++s_.features;
        return true;
    }

    // Nitro pad, big kicker, gap, landing ramp: the mega jump.
    bool DropJump(const std::string& kicker, const std::string& landing = "Ramp6") {
        float runUp1 = rng_.Range(30, 50);
        if (!Straight(runUp1)) return false;
        PadAtCursor();
        if (!Straight(rng_.Range(38, 50), Role::RunUp)) return false;
        float lo, hi;
        if (!Kicker(kicker, lo, hi)) return false;
        LandingChoice c;
        c.name = landing;
        c.widthExtra = 2;
        if (landing == "Ramp6") {
            c.zScales = {1.5f, 2.0f, 2.5f, 3.0f, 3.5f};
            c.yScales = {1.0f, 1.5f, 2.0f, 2.5f, 3.0f};
            c.drops = {2, 0, -2, -4, -6, -8, -10, -12};
        } else {
            // A step-up: the deck stands well above the lip, so the car comes down on it just
            // past the top of its flight, when it falls slowly.
            c.zScales = {1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f};
            c.yScales = {1};
            c.drops = {14, 12, 10, 8};
            c.widthExtra = 8;
        }
        c.gapMin = 8;
        if (!Land(c, lo, hi)) return false;
        if (!Straight(rng_.Range(30, 50))) return false;
        ++s_.features;
        return true;
    }

    bool Loop() {
        // A long run-up lets even the slowest car carry the speed the loop needs.
        if (!Straight(rng_.Range(150, 180), Role::RunUp)) return false;
        s_.line.back().checkpointOk = true;  // long enough to reach the loop's speed from a standstill
        const RoadShape& sh = *Info("Loop").road;
        float sc = std::clamp(width_ / sh.width, 0.85f, 1.0f);
        float need = 1.1f * std::sqrt(5.0f * kGravity * sh.radius * sc);
        if (s_.vLo < need) return false;
        float entrySpeed = s_.vLo;
        if (!Road("Loop", {sc, sc, sc}, Role::Loop)) return false;
        s_.steps.back().minSpeed = entrySpeed;
        s_.line.back().speedHint = 40;
        // The exit runs sideways of the entry; carry on straight.
        if (!Straight(rng_.Range(40, 60))) return false;
        ++s_.features;
        return true;
    }

    // A straight whose edge lane holds moving hazards; the racing line keeps to the other half.
    // Career: blocks that shoot out from the road's edge across one lane and snap back, again
    // and again (DoMove along the world axis nearest the road's sideways direction).
    bool PusherLane() {
        float len = rng_.Range(90, 110);
        float lane = rng_.Chance(0.5) ? 1.0f : -1.0f;  // side the blocks shoot from
        float lateral = -lane * width_ * 0.25f;
        if (!Straight(len, Role::Hazard, lateral)) return false;
        const PlacedPiece& p = s_.line.back().piece;
        Vec3 right = Right(s_.heading);
        // The world axis the block slides along, and how far along it one push goes.
        int axis = std::fabs(right.x) >= std::fabs(right.z) ? 0 : 2;
        float along = axis == 0 ? right.x : right.z;
        // A push reaches across its lane and stops well short of the racing line in the other.
        float travel = std::min(width_ * 0.42f, width_ * 0.75f - 5.0f);
        float half = width_ * 0.5f;
        for (int i = 0; i < 2; ++i) {
            Vec3 base = p.position + Forward(s_.heading) * (len * (0.3f + 0.4f * static_cast<float>(i)));
            Vec3 pos = base + right * (lane * (half - 1.6f));
            int idx = s_.layout.Entry("SlidingBlock").Add(Snap(pos), Heading(s_.heading), {1, 1, 1});
            float home = axis == 0 ? pos.x : pos.z;
            DeviceSetup dev;
            dev.component = "DoMove";
            dev.piece = {"SlidingBlock", idx};
            dev.settings = {{"axis", axis},
                            {"value", Snap(home - lane * travel * (along >= 0 ? 1.0f : -1.0f) * std::fabs(along))},
                            {"duration", 0.7f},
                            {"isFrom", false},
                            {"restartEvery", Snap(Lerp(3.2f, 2.4f, d_))},
                            {"startDelay", Snap(0.9f * i)}};
            s_.devices.push_back(dev);
        }
        ++s_.features;
        return true;
    }

    // Career finale: a scripted stunt jump. The lip's volume takes the car and flies it to the
    // landing target turning once about its length, while the spectator camera beside the landing
    // takes over the view and watches it come down and cross the finish.
    bool StuntFinale() {
        if (!Straight(rng_.Range(30, 40))) return false;
        PadAtCursor();
        if (!Straight(rng_.Range(42, 50), Role::RunUp)) return false;
        float lo, hi;
        if (!Kicker("Ramp2", lo, hi)) return false;
        float h = s_.heading;
        LandingChoice c;
        c.name = "Ramp6";
        c.zScales = {2.0f, 2.5f, 3.0f, 3.5f};
        c.yScales = {1.0f, 1.5f, 2.0f};
        c.drops = {2, 0, -2, -4, -6, -8};
        c.gapMin = 8;
        if (!Land(c, lo, hi)) return false;
        const Jump& j = s_.jumps.back();
        Vec3 fwd = Forward(h), right = Right(h);
        int t = s_.layout.Entry("DeviceTrigger")
                    .Add(Snap(j.lip.position - fwd * 4.0f + Vec3{0, 2.5f, 0}), Heading(h), Snap(Vec3{KickerWidth(), 5, 3}));
        // The flight puts the car's origin on the target: it stands as high above the road as a
        // spawned car, so the car comes down on its wheels instead of inside the landing ramp.
        int mark = s_.layout.Entry("LandingPoint")
                       .Add(Snap(j.midFlight.point + Vec3{0, kSpawnHeight, 0}), Heading(h), Vec3::One());
        float side = (number_ % 2) ? 1.0f : -1.0f;
        Vec3 cam = j.midFlight.point + right * (side * (width_ * 0.5f + 16.0f)) - fwd * 12.0f + Vec3{0, 8, 0};
        Vec3 mid = (j.lip.position + j.midFlight.point) * 0.5f;
        int camIdx = s_.layout.Entry("SpectatorCamera").Add(Snap(cam), Quat::LookRotation(mid - cam), Vec3::One());
        DeviceSetup stunt;
        stunt.component = "StuntTrigger";
        stunt.piece = {"DeviceTrigger", t};
        s_.devices.push_back(stunt);
        DeviceSetup look;
        look.component = "LookAt";
        look.piece = {"SpectatorCamera", camIdx};
        look.settings = {{"landingPoint", {{"levelObject", "LandingPoint"}, {"index", mark}}}};
        s_.devices.push_back(look);
        ++s_.features;
        return true;
    }

    bool HazardLane(int forcedKind = -1, int forcedCount = 0) {
        float len = rng_.Range(90, 120);
        float lane = (rng_.Chance(0.5) ? 1.0f : -1.0f);  // side of the hazards
        float lateral = -lane * width_ * 0.25f;
        if (!Straight(len, Role::Hazard, lateral)) return false;
        const PlacedPiece& p = s_.line.back().piece;
        float half = width_ * 0.5f;
        int kinds = d_ > 0.75f ? 3 : 2;
        int kind = rng_.Int(0, kinds - 1);
        int count = 2 + (d_ > 0.6f ? 1 : 0);
        if (forcedKind >= 0) kind = forcedKind;
        if (forcedCount > 0) count = forcedCount;
        for (int i = 0; i < count; ++i) {
            float along = len * (0.25f + 0.5f * static_cast<float>(i) / std::max(1, count - 1));
            Vec3 base = p.position + Forward(s_.heading) * along;
            if (kind == 0) {
                // Pistons that keep popping up out of the edge lane.
                Vec3 pos = base + Right(s_.heading) * (lane * (half - 2.2f)) + Vec3{0, -2.6f, 0};
                int idx = s_.layout.Entry("SlidingBlock").Add(Snap(pos), Heading(s_.heading), {1, 1, 1});
                DeviceSetup dev;
                dev.component = "DoMoveY";
                dev.piece = {"SlidingBlock", idx};
                dev.settings = {{"yValue", Snap(base.y)}, {"duration", 0.5f}, {"isFrom", false},
                                {"restartEvery", Snap(Lerp(2.6f, 1.8f, d_))}, {"startDelay", Snap(0.4f * i)}};
                s_.devices.push_back(dev);
            } else if (kind == 1) {
                Vec3 pos = base + Right(s_.heading) * (lane * (half - 2.0f));
                int idx = s_.layout.Entry("Pendulam").Add(Snap(pos), Heading(s_.heading), {1, 1, 1});
                DeviceSetup dev;
                dev.component = "Swing";
                dev.piece = {"Pendulam", idx};
                dev.settings = {{"amplitude", 50}, {"period", Snap(Lerp(3.6f, 2.8f, d_))}, {"phase", Snap(0.33f * i)}};
                s_.devices.push_back(dev);
            } else {
                // The arm's sweep stops well clear of the racing line.
                float reach = 6.0f;
                float allowed = 0.75f * width_ - 2.8f;
                float sc = std::clamp(allowed / reach, 0.5f, 1.0f);
                Vec3 pos = base + Right(s_.heading) * (lane * (half - 0.5f));
                int idx = s_.layout.Entry("RodBallObstacle").Add(Snap(pos), Heading(s_.heading), Snap(Vec3{sc, 1, sc}));
                DeviceSetup dev;
                dev.component = "Spin";
                dev.piece = {"RodBallObstacle", idx};
                dev.settings = {{"degreesPerSecond", Snap(Lerp(50, 80, d_) * (i % 2 ? -1.0f : 1.0f))}};
                s_.devices.push_back(dev);
            }
        }
        ++s_.features;
        return true;
    }

    // Blocks hanging high above the road drop when the car passes under them.
    bool FallingBlocks() {
        float len = 120;
        if (!Straight(60, Role::Connector)) return false;
        if (!Straight(len, Role::Device)) return false;
        const PlacedPiece& p = s_.line.back().piece;
        Vec3 fwd = Forward(s_.heading);
        Vec3 trig = p.position + fwd * 40.0f + Vec3{0, 3, 0};
        int t = s_.layout.Entry("DeviceTrigger").Add(Snap(trig), Heading(s_.heading), Snap(Vec3{width_, 6, 4}));
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (int i = 0; i < 3; ++i) {
            float lat = (i - 1) * std::min(3.5f, width_ * 0.25f);
            Vec3 pos = p.position + fwd * (52.0f + 6.0f * i) + Right(s_.heading) * lat + Vec3{0, 24, 0};
            int b = s_.layout.Entry("FallingBlock").Add(Snap(pos), Heading(s_.heading + 15.0f * i), {1, 1, 1});
            list.push_back({{"levelObject", "FallingBlock"}, {"index", b}});
        }
        DeviceSetup dev;
        dev.component = "GravityActivator";
        dev.piece = {"DeviceTrigger", t};
        dev.settings = {{"tagToCompare", "Player"}, {"objectsToActivateGravityUpon", list}};
        s_.devices.push_back(dev);
        ++s_.features;
        return true;
    }

    // A barrier across the road that sinks away when the car enters a volume far enough ahead.
    bool RisingGate() {
        if (!Straight(120, Role::Device)) return false;
        s_.line.back().checkpointOk = true;  // the gate opens for a car at any speed
        const PlacedPiece& p = s_.line.back().piece;
        Vec3 fwd = Forward(s_.heading);
        Vec3 gate = p.position + fwd * 105.0f + Vec3{0, -4.6f, 0};
        int g = s_.layout.Entry("RisingGate").Add(Snap(gate), Heading(s_.heading), Snap(Vec3{width_ / 12.0f, 1, 1}));
        Vec3 trig = p.position + fwd * 20.0f + Vec3{0, 3, 0};
        int t = s_.layout.Entry("DeviceTrigger").Add(Snap(trig), Heading(s_.heading), Snap(Vec3{width_, 6, 4}));
        DeviceSetup move;
        move.component = "DoMoveY";
        move.piece = {"RisingGate", g};
        move.settings = {{"yValue", 4.6f}, {"duration", 0.6f}, {"isFrom", true}};
        s_.devices.push_back(move);
        DeviceSetup trigger;
        trigger.component = "Moving_Object";
        trigger.piece = {"DeviceTrigger", t};
        trigger.settings = {{"triggerType", 0},
                            {"obj", {{"levelObject", "RisingGate"}, {"index", g}}},
                            {"onTriggerEvent", nlohmann::ordered_json::array(
                                                   {{{"target", {{"levelObject", "RisingGate"}, {"index", g}}}, {"call", "DoRestart"}}})}};
        s_.devices.push_back(trigger);
        ++s_.features;
        return true;
    }

    // A kicker with a nitro pad on its approach and a landing ramp across the gap: `approach`
    // metres of road, the pad, a run-up of `runUp()` metres, the kicker, the landing and a
    // straight to settle on.
    bool KickerJump(const std::string& kicker, float approach, const std::function<float()>& runUp, bool longLanding = false) {
        if (!Straight(approach)) return false;
        PadAtCursor();
        if (!Straight(runUp(), Role::RunUp)) return false;
        float lo, hi;
        if (!Kicker(kicker, lo, hi)) return false;
        LandingChoice c;
        c.name = "Ramp6";
        c.zScales = {1.5f, 2.0f, 2.5f, 3.0f};
        c.yScales = {1.0f, 1.5f, 2.0f, 2.5f};
        c.drops = {2, 0, -2, -4, -6, -8};
        if (longLanding) {
            c.zScales = {2.5f, 3.0f, 3.5f, 4.0f};
            c.yScales = {1.0f, 1.5f, 2.0f, 2.5f, 3.0f};
        }
        c.gapMin = 8;
        if (!Land(c, lo, hi)) return false;
        if (!Straight(rng_.Range(30, 45))) return false;
        ++s_.features;
        return true;
    }

    bool BarrelRoll() { return KickerJump("Ramp13", rng_.Range(30, 45), [this] { return rng_.Range(40, 50); }); }

    // The flip ramp's own volume reaches 45 m back over its 55 m run-up.
    // Its steeper throws spread the touchdowns, so it lands on the longer ramps.
    bool FlipJump() { return KickerJump("FlipRamp", rng_.Range(30, 40), [] { return 55.0f; }, true); }

    bool NarrowBridge() {
        // Narrower along the list, never under a car's width and a half each side.
        float w = std::max(career() || race() ? 6.0f : 5.5f, width_ - 4.0f - 1.5f * d_);
        const RoadShape& sh = *Info("WoodenJumpTrack").road;
        float keep = width_;
        width_ = w;
        bool ok = Road("WoodenJumpTrack", {w / sh.width, 1, rng_.Range(60, 90) / sh.length});
        width_ = keep;
        // A beam is crossed steadily: even the fastest car keeps to the planks.
        if (ok) s_.line.back().speedHint = 26;
        if (ok) ++s_.features;
        return ok;
    }

    // A wide deck walled by containers with knockable crates near its edges.
    bool ContainerYard() {
        float w = width_ + 12.0f;
        float len = rng_.Range(70, 90);
        const RoadShape& sh = *Info("Platform").road;
        float keep = width_;
        width_ = w;
        bool ok = Road("Platform", {w / sh.width, 1, len / sh.length});
        width_ = keep;
        if (!ok) return false;
        const PlacedPiece& p = s_.line.back().piece;
        Vec3 fwd = Forward(s_.heading), right = Right(s_.heading);
        const char* colours[] = {"RedContainer", "OrangeContainer", "GreenContainer"};
        for (float side : {-1.0f, 1.0f})
            for (float along = 8; along + 12.5f < len; along += 13.0f) {
                Vec3 pos = p.position + fwd * (along + 6.1f) + right * (side * (w * 0.5f - 2.0f));
                s_.layout.Entry(colours[rng_.Int(0, 2)]).Add(Snap(pos), Heading(s_.heading), {1, 1, 1});
            }
        const char* crates[] = {"WoodenBox", "WoodCrate", "WoodenCylinder", "WoodSquaeBox"};
        int n = 4 + static_cast<int>(d_ * 6);
        for (int i = 0; i < n; ++i) {
            float side = i % 2 ? 1.0f : -1.0f;
            // One draw a statement: the order of arguments is the compiler's, the files must not be.
            float along = rng_.Range(10, len - 10);
            float lat = rng_.Range(w * 0.5f - 8.0f, w * 0.5f - 4.5f);
            int kind = rng_.Int(0, 3);
            float turn = rng_.Range(0, 90);
            Vec3 pos = p.position + fwd * along + right * (side * lat);
            s_.layout.Entry(crates[kind]).Add(Snap(pos), Heading(s_.heading + turn), {1, 1, 1});
        }
        ++s_.features;
        return true;
    }

    bool Switchback(int dir) {
        std::string name = dir < 0 ? "SwitchbackLeft" : "SwitchbackRight";
        const RoadShape& sh = *Info(name).road;
        float sc = width_ / sh.width;
        return Road(name, {sc, rng_.Range(1.0f, 1.6f), sc});
    }

    // A short connection: a straight, a turn or a height change.
    bool Connector() {
        float h = s_.pos.y;
        int pick = rng_.Int(0, 9);
        if (climb()) {
            if (pick < 4) {
                float rise = rng_.Range(5, 9);
                return Slope(rise, rng_.Range(50, 70));
            }
            if (pick < 6) return Road("Ramp18", {width_ / 10.0f, rng_.Range(0.8f, 1.2f), 1});
            if (pick < 8) return Curve(TurnDirection(), 1, false, true);
            return Straight(rng_.Range(30, 60));
        }
        if ((career() || gt()) && h < 20 && pick < 5) {
            float rise = rng_.Range(6, 9);
            return Slope(rise, rng_.Range(55, 70));
        }
        if (pick < 3) return Straight(rng_.Range(30, 70));
        if (pick < 6) {
            int dir = TurnDirection();
            int pieces = rng_.Int(1, 3);
            bool banked = gt() && rng_.Chance(0.5);
            return Curve(dir, pieces, banked);
        }
        if (pick < 8) {
            // An S-bend.
            int d = TurnDirection();
            return Curve(d, rng_.Int(1, 2)) && Straight(rng_.Range(15, 30)) && Curve(-d, rng_.Int(1, 2));
        }
        float rise = rng_.Range(4, 8) * (h > 35 ? -1.0f : 1.0f);
        return Slope(rise, rng_.Range(50, 70));
    }

    // Keeps the course heading roughly forward so it neither spirals nor wanders back.
    int TurnDirection() {
        float rel = mathf::DeltaAngle(0, s_.heading);
        if (rel > 60) return -1;
        if (rel < -60) return 1;
        return rng_.Chance(0.5) ? 1 : -1;
    }

    // Climbs before a feature that drops the course.
    bool Gain(float needHeight) {
        int guard = 0;
        while (s_.pos.y < needHeight && guard++ < 6)
            if (!Slope(std::min(9.0f, needHeight - s_.pos.y + 2), 65)) return false;
        return true;
    }

    bool Try(const std::function<bool()>& f, int attempts = 6) {
        for (int a = 0; a < attempts; ++a) {
            CourseState keep = s_;
            if (f()) return true;
            s_ = keep;
            // Turn away first and try again.
            CourseState before = s_;
            int dir = TurnDirection();
            if (!Curve(dir, rng_.Int(1, 2))) s_ = before;
        }
        return false;
    }

    // ---- set pieces -----------------------------------------------------------------------

    // A nitro canister on the racing line `before` metres before the cursor's next piece, for
    // the player's own boost where a set piece wants speed.
    void NitroOnLine(float back) {
        for (int i = static_cast<int>(s_.line.size()) - 1; i > 0; --i) {
            const LinePiece& lp = s_.line[static_cast<size_t>(i)];
            if (lp.role == Role::Takeoff || lp.role == Role::Landing || lp.role == Role::Loop) return;
            float len = road::Length(lp.piece);
            if (len < back + 4) {
                back -= len;
                continue;
            }
            auto pts = road::Centreline(lp.piece, 2.0f, lp.lateral);
            for (auto it = pts.rbegin(); it != pts.rend(); ++it)
                if (it->distance <= len - back) {
                    auto probe = road::Probe(lp.piece, it->position);
                    if (!probe.over) return;
                    s_.layout.Entry("NitroPickup").Add(Snap(probe.surfacePoint + Vec3{0, 1.0f, 0}), Quat{}, Vec3::One());
                    return;
                }
            return;
        }
    }

    // Kickers for hops: the small kicker first, wooden and short ones later in a list.
    std::string HopKicker() {
        const char* kickers[] = {"Ramp1", "WoodenJumpTracks", "SmallRamp"};
        return kickers[rng_.Int(0, d_ > 0.4f ? 2 : (d_ > 0.1f ? 1 : 0))];
    }

    // A ski jump: the launch ramp throws the car far down onto a landing ramp.
    bool SkiJump() {
        float need = career() ? 32.0f : 45.0f;
        if (!Gain(need)) return false;
        NitroOnLine(0);
        return DropJump("Ramp2");
    }

    bool LoopGap() {
        if (!Loop()) return false;
        return Hop("Ramp1");
    }

    // Banked curves turning one way through half a circle.
    bool BankedBowl() {
        int dir = TurnDirection();
        if (!Straight(rng_.Range(30, 50))) return false;
        // In a race the pack goes round together: the bowl is wider than the road.
        float keep = width_;
        if (race()) width_ += 4.0f;
        bool ok = Curve(dir, 4, true);
        width_ = keep;
        if (!ok) return false;
        ++s_.features;
        return Straight(rng_.Range(30, 50));
    }

    bool WallRide() {
        int dir = TurnDirection();
        std::string name = dir < 0 ? "WallRideLeft" : "WallRideRight";
        const RoadShape& sh = *Info(name).road;
        float sc = std::max(1.0f, width_ / sh.width);
        if (!Straight(rng_.Range(40, 60))) return false;
        if (!Road(name, {sc, 1, sc})) return false;
        ++s_.features;
        return Straight(rng_.Range(30, 45));
    }

    bool HalfPipe() {
        const RoadShape& sh = *Info("HalfPipe").road;
        float len = rng_.Range(90, 130);
        float keep = width_;
        width_ = std::max(width_, 10.0f);
        bool ok = Road("HalfPipe", {width_ / sh.width, 1, len / sh.length});
        width_ = keep;
        if (!ok) return false;
        s_.line.back().checkpointOk = true;
        ++s_.features;
        return true;
    }

    // A climbing curve winding round one way through at least a full turn; it passes over its
    // own entry road high enough to leave room between them.
    bool SpiralClimb() {
        int dir = rng_.Chance(0.5) ? 1 : -1;
        if (!Straight(rng_.Range(30, 40))) return false;
        int pieces = climb() ? 14 : 13;
        std::string name = dir < 0 ? "ClimbCurveLeft" : "ClimbCurveRight";
        const RoadShape& sh = *Info(name).road;
        float sc = width_ / sh.width;
        for (int i = 0; i < pieces; ++i)
            if (!Road(name, {sc, 1.35f, sc})) return false;
        ++s_.features;
        return Straight(rng_.Range(30, 45));
    }

    // Blocks hanging over one lane slam down onto it and snap back up, again and again.
    bool CrusherAlley() {
        float len = rng_.Range(100, 120);
        float lane = rng_.Chance(0.5) ? 1.0f : -1.0f;
        float lateral = -lane * width_ * 0.25f;
        if (!Straight(len, Role::Hazard, lateral)) return false;
        const PlacedPiece& p = s_.line.back().piece;
        float half = width_ * 0.5f;
        int count = 3 + (d_ > 0.6f ? 1 : 0);
        for (int i = 0; i < count; ++i) {
            Vec3 base = p.position + Forward(s_.heading) * (len * (0.2f + 0.6f * static_cast<float>(i) / (count - 1)));
            Vec3 pos = base + Right(s_.heading) * (lane * (half - 2.0f)) + Vec3{0, 6.5f, 0};
            int idx = s_.layout.Entry("SlidingBlock").Add(Snap(pos), Heading(s_.heading), {1, 1, 1});
            DeviceSetup dev;
            dev.component = "DoMoveY";
            dev.piece = {"SlidingBlock", idx};
            dev.settings = {{"yValue", Snap(base.y)}, {"duration", 0.35f}, {"isFrom", false},
                            {"restartEvery", Snap(Lerp(2.4f, 1.6f, d_))}, {"startDelay", Snap(0.5f * i)}};
            s_.devices.push_back(dev);
        }
        ++s_.features;
        return true;
    }

    // A long jump through hoops hung on its flight, coins in their middles.
    bool RingJump() {
        if (!SkiJump()) return false;
        const Jump& j = s_.jumps.back();
        for (float frac : {0.3f, 0.55f, 0.8f}) {
            float t = j.midFlight.time * frac;
            Vec3 q = FlightPoint(j.lip, j.mid, t);
            Vec3 v = FlightPoint(j.lip, j.mid, t + 0.05f) - q;
            Quat face = Quat::LookRotation(v.Normalized());
            s_.layout.Entry("StuntRing").Add(Snap(q), face, Vec3::One());
        }
        return true;
    }

    // A jump over arms sweeping round under its flight.
    bool SweeperJump() {
        if (!SkiJump()) return false;
        const Jump& j = s_.jumps.back();
        const PlacedPiece& land = s_.line[static_cast<size_t>(j.landing)].piece;
        float low = std::min(j.lip.position.y, road::SurfaceBounds(land).min.y);
        for (float frac : {0.35f, 0.7f}) {
            Vec3 q = FlightPoint(j.lip, j.lo, j.loFlight.time * frac);
            // Well under the slowest flight and under the lip, so no flight comes near the arm.
            float top = std::min(low, q.y) - 9.0f;
            if (top - 4.5f < groundHeight_ + 4.0f) continue;
            Vec3 pos{q.x, top - 4.5f, q.z};
            int idx = s_.layout.Entry("RodBallObstacle").Add(Snap(pos), Heading(s_.heading), {1.6f, 1, 1.6f});
            DeviceSetup dev;
            dev.component = "Spin";
            dev.piece = {"RodBallObstacle", idx};
            dev.settings = {{"degreesPerSecond", Snap(Lerp(45, 75, d_) * (frac < 0.5f ? 1.0f : -1.0f))}};
            s_.devices.push_back(dev);
        }
        return true;
    }

    // Step-up jumps: the mega kicker throws the car up onto a deck above its lip.
    bool MultiDeck() {
        NitroOnLine(0);
        if (!DropJump("Ramp3", "Platform")) return false;
        if (d_ > 0.5f && rng_.Chance(0.5)) {
            CourseState keep = s_;
            if (!DropJump("Ramp3", "Platform")) s_ = keep;
        }
        return true;
    }

    // Steep climbs up to a tower top, and the drop-in ramp down from it.
    bool TowerDrop() {
        float top = s_.pos.y + 24.0f;
        int guard = 0;
        while (s_.pos.y < top && guard++ < 5)
            if (!Road("Ramp18", {width_ / 10.0f, 1.0f, 1})) return false;
        const RoadShape& pl = *Info("Platform").road;
        if (!Road("Platform", {(width_ + 6) / pl.width, 1, 30.0f / pl.length})) return false;
        const RoadShape& dr = *Info("Ramp8").road;
        if (!Road("Ramp8", {width_ / dr.width, 1.0f, 1.0f})) return false;
        ++s_.features;
        return Straight(rng_.Range(40, 60));
    }

    // Open road after a peak: a bend and a straight, coins along it.
    bool Breather() {
        if (!Straight(rng_.Range(50, 80))) return false;
        if (climb()) return true;
        int dir = TurnDirection();
        return Curve(dir, rng_.Int(1, 2)) && Straight(rng_.Range(30, 50));
    }

    bool Lay(SetPiece p) {
        switch (p) {
            case SetPiece::Hop: return Hop(HopKicker());
            case SetPiece::SkiJump: return SkiJump();
            case SetPiece::Corkscrew: return Gain(35) && BarrelRoll();
            case SetPiece::LoopGap: return LoopGap();
            case SetPiece::NarrowBeam: return NarrowBridge();
            case SetPiece::BankedBowl: return BankedBowl();
            case SetPiece::PendulumAlley: return HazardLane(1, 3 + (d_ > 0.5f ? 1 : 0));
            case SetPiece::RingJump: return RingJump();
            case SetPiece::SpiralClimb: return SpiralClimb();
            case SetPiece::FlipRamp: return Gain(35) && FlipJump();
            case SetPiece::CrusherAlley: return CrusherAlley();
            case SetPiece::HalfPipe: return HalfPipe();
            case SetPiece::SweeperJump: return SweeperJump();
            case SetPiece::WallRide: return WallRide();
            case SetPiece::FallingBlocks: return FallingBlocks();
            case SetPiece::MultiDeck: return MultiDeck();
            case SetPiece::TowerDrop: return TowerDrop();
            case SetPiece::RisingGate: return RisingGate();
            case SetPiece::ContainerYard: return ContainerYard();
            case SetPiece::PusherLane: return PusherLane();
            case SetPiece::PistonLane: return HazardLane(0, 3);
            case SetPiece::Count: break;
        }
        return false;
    }

    // ---- the lists ------------------------------------------------------------------------
    bool StartCareer();
    bool StartTower();
    bool StartGrid();
    bool StartFoot();
    bool Finish();
    bool BuildPlan(float target);
    bool BuildClimb(float target);
    bool BuildCircuit(float target);
    void Decorate();
    void Pickups();
    void Checkpoints();
    void FallVolumes();
    void Waypoints();
    void Scenery();
    void Career();
    void Table();
};

bool LevelBuilder::StartCareer() {
    // The start deck holds the parked cars and the characters who walk to them.
    const RoadShape& sh = *Info("Platform").road;
    s_.pos = info_.origin + Vec3{0, 14, 0};
    s_.heading = 0;
    PlacedPiece p = Make("Platform", {36.0f / sh.width, 1, 60.0f / sh.length}, s_.pos, 0);
    Commit(p, Role::Start, "start");
    s_.line.back().speedHint = 20;
    Advance(60, 0, 30);
    return true;
}

bool LevelBuilder::StartTower() {
    const RoadShape& sh = *Info("Platform").road;
    float h = Lerp(90, 150, d_);
    s_.pos = {0, h, 0};
    PlacedPiece p = Make("Platform", {(width_ + 8) / sh.width, 1, 30.0f / sh.length}, s_.pos, 0);
    Commit(p, Role::Start, "start");
    Advance(30, 0, 60);
    // A deeper drop is a longer ramp of the same steepness: stretching only its height would
    // tighten the dip at its foot until the car's nose digs into the road there.
    const RoadShape& dr = *Info("Ramp8").road;
    float drop = Lerp(1.0f, 1.4f, d_);
    if (!Road("Ramp8", {width_ / dr.width, drop, drop}, Role::Connector)) return false;
    return true;
}

bool LevelBuilder::StartGrid() {
    const RoadShape& sh = *Info("Platform").road;
    s_.pos = {0, 16, 0};
    PlacedPiece p = Make("Platform", {std::max(24.0f, width_ + 8) / sh.width, 1, 1}, s_.pos, 0);
    Commit(p, Role::Start, "start");
    Advance(40, 0, 60);
    return true;
}

bool LevelBuilder::StartFoot() {
    const RoadShape& sh = *Info("Platform").road;
    s_.pos = info_.origin + Vec3{0, 12, 0};
    // The lobby's mountain portals all start on the same foot: one width for the whole series.
    float w = portal() ? 22.0f : width_ + 10;
    PlacedPiece p = Make("Platform", {w / sh.width, 1, 1}, s_.pos, 0);
    Commit(p, Role::Start, "start");
    Advance(40, 0, 60);
    return true;
}

bool LevelBuilder::Finish() {
    if (!Straight(40)) return false;
    const RoadShape& sh = *Info("Platform").road;
    float w = std::max(width_ + 8, 20.0f);
    PlacedPiece p = Make("Platform", {w / sh.width, 1, 120.0f / sh.length}, s_.pos, s_.heading);
    if (!Free(p, static_cast<int>(s_.line.size()) - 3)) return false;
    Commit(p, Role::Finish, "joined");
    s_.line.back().speedHint = 30;
    Advance(20, 0, 60);
    Vec3 fwd = Forward(s_.heading), right = Right(s_.heading);
    s_.layout.endPoint = "FinishPoint";
    s_.layout.endPointPosition = Snap(p.position + fwd * 14.0f);
    s_.layout.endPointRotation = Heading(s_.heading);
    s_.layout.endPointScale = Snap(Vec3{w / 12.0f, 1, 1});
    // A wall of containers at the far end stops a car that does not brake in time.
    for (float lat = -w * 0.5f + 1.5f; lat < w * 0.5f - 1.0f; lat += 3.0f) {
        Vec3 pos = p.position + fwd * 116.0f + right * lat;
        s_.layout.Entry("GreenContainer").Add(Snap(pos), Heading(s_.heading), {1, 1, 0.25f});
    }
    return true;
}

bool LevelBuilder::BuildPlan(float target) {
    // The composer's set pieces in order, a connector before each (the build-up between them)
    // and open road after the peaks.
    for (size_t i = 0; i < plan_.sequence.size(); ++i) {
        Try([this] { return Connector(); }, 4);
        SetPiece p = plan_.sequence[i];
        if (!Try([this, p] { return Lay(p); })) {
            Debug(std::string(authoring::InfoOf(p).key) + " failed at length " + std::to_string(s_.length));
            return false;
        }
        if (plan_.breatherAfter[i]) Try([this] { return Breather(); }, 3);
    }
    int guard = 0;
    while (s_.length < target && guard++ < 40) Try([this] { return Connector(); }, 4);
    return s_.length >= target;
}

bool LevelBuilder::BuildClimb(float target) {
    // Legs climbing back and forth up the mountain, joined by hairpins; each leg opens with the
    // next set piece of the plan.
    float climbTarget = Lerp(100, 175, d_);
    float start = s_.pos.y;
    int dir = -1;
    int guard = 0;
    size_t next = 0;
    while ((s_.pos.y - start < climbTarget || s_.length < target || next < plan_.sequence.size()) && guard++ < 40) {
        float legLen = 0, legStart = s_.length;
        float legTarget = rng_.Range(120, 180);
        if (next < plan_.sequence.size()) {
            SetPiece p = plan_.sequence[next];
            if (!Try([this, p] { return Lay(p); }, 4)) {
                Debug(std::string(authoring::InfoOf(p).key) + " failed on the climb");
                return false;
            }
            if (plan_.breatherAfter[next] && !Straight(rng_.Range(30, 50))) return false;
            ++next;
        }
        // A canister for the climb ahead: the leg's steep ramps are where speed runs out.
        NitroOnLine(0);
        while (legLen < legTarget) {
            int pick = rng_.Int(0, 9);
            std::function<bool()> f;
            if (pick < 2) f = [this] {
                int d = rng_.Chance(0.5) ? 1 : -1;
                return Curve(d, 1, false, true) && Straight(20) && Curve(-d, 1, false, true);
            };
            else if (pick < 6) f = [this] {
                float rise = rng_.Range(6, 9.5f);
                return Slope(rise, rng_.Range(50, 65));
            };
            else if (pick < 8) f = [this] { return Road("Ramp18", {width_ / 10.0f, rng_.Range(0.9f, 1.3f), 1}); };
            else f = [this] { return Straight(rng_.Range(25, 45)); };
            CourseState keep = s_;
            if (!f()) {
                s_ = keep;
                if (!Straight(20)) return false;
            }
            legLen = s_.length - legStart;
        }
        if (s_.pos.y - start >= climbTarget && s_.length >= target && next >= plan_.sequence.size()) break;
        if (!Try([this, dir] { return Straight(10) && Switchback(dir) && Straight(10); }, 3)) return false;
        dir = -dir;
    }
    return s_.pos.y - start >= climbTarget * 0.95f && next >= plan_.sequence.size();
}

bool LevelBuilder::BuildCircuit(float target) {
    // Four sides joined by right-hand corners; the home straight closes the loop onto the grid.
    Vec3 gridEntry = road::Entry(s_.line.front().piece).position;
    float sideTarget = std::max(120.0f, target / 4.0f - 60.0f);
    // The plan's turning pieces become corners; the others stand on the sides.
    std::vector<SetPiece> onSides, asCorners;
    for (SetPiece p : plan_.sequence)
        (p == SetPiece::BankedBowl || p == SetPiece::WallRide ? asCorners : onSides).push_back(p);
    size_t nextSide = 0, nextCorner = 0;
    auto side = [&](float len) {
        float start = s_.length;
        bool first = true;
        while (s_.length - start < len) {
            int pick = rng_.Int(0, 5);
            CourseState keep = s_;
            bool ok;
            if ((first || pick < 2) && nextSide < onSides.size()) {
                ok = Lay(onSides[nextSide]);
                if (ok) ++nextSide;
            }
            else if (pick == 3) ok = Slope(6, 60) && Straight(rng_.Range(20, 50)) && Slope(-6, 60);
            else ok = Straight(rng_.Range(40, 80));
            first = false;
            if (!ok) {
                s_ = keep;
                if (!Straight(40)) return false;
            }
        }
        return true;
    };
    auto corner = [&] {
        if (nextCorner < asCorners.size()) {
            SetPiece p = asCorners[nextCorner++];
            if (p == SetPiece::WallRide) {
                const RoadShape& w = *Info("WallRideRight").road;
                float sc = std::max(1.0f, width_ / w.width);
                return Road("WallRideRight", {sc, 1, sc});
            }
            return Curve(1, 2, true);
        }
        if (d_ >= 0.4f && rng_.Chance(0.5)) return Curve(1, 2, true);
        return Curve(1, 3);
    };
    if (!side(sideTarget * 0.6f) || !corner() || !side(sideTarget) || !corner() || !side(sideTarget * 1.1f)) return false;
    // Run on down the third side until the home straight will be long enough.
    float wantZ = gridEntry.z - 110.0f;
    if (s_.pos.z > wantZ && !Straight(s_.pos.z - wantZ)) return false;
    if (!corner()) return false;
    // Fourth side: run on until the last corner (in the style of the one before) turns back
    // onto the grid's line; a 90 degree right turn moves one radius sideways and one forward.
    bool bankedLast = s_.line.back().piece.ref.levelObject.rfind("Banked", 0) == 0;
    const RoadShape& c = *Info(bankedLast ? "BankedCurveRight" : "RoadCurveRight").road;
    float r = c.radius * (width_ / c.width);
    float dx = s_.pos.x - gridEntry.x - r;
    if (dx < 40) return false;
    if (!Straight(dx)) return false;
    if (!(bankedLast ? Curve(1, 2, true) : Curve(1, 3))) return false;
    if (nextSide < onSides.size() || nextCorner < asCorners.size()) return false;  // the plan did not fit
    float home = gridEntry.z - s_.pos.z;
    if (home < 80 || std::fabs(s_.pos.x - gridEntry.x) > 0.05f || std::fabs(s_.pos.y - gridEntry.y) > 0.05f) return false;
    // The home straight carries the finish gate and leads onto the grid.
    if (home > 140) {
        if (!Straight(home - 120)) return false;
        home = 120;
    }
    PlacedPiece hs = Make("RoadStraight", {width_ / 12.0f, 1, home / 20.0f}, s_.pos, s_.heading);
    Commit(hs, Role::Finish, "joined");
    Advance(home, 0, 60);
    Vec3 fwd = Forward(s_.heading);
    s_.layout.endPoint = "FinishPoint";
    s_.layout.endPointPosition = Snap(hs.position + fwd * (home - 30.0f));
    s_.layout.endPointRotation = Heading(s_.heading);
    s_.layout.endPointScale = Snap(Vec3{width_ / 12.0f, 1, 1});
    return true;
}

void LevelBuilder::Pickups() {
    // Coins in short rows along the racing line and in arcs over the jumps; three stars.
    int coinTarget = static_cast<int>(Lerp(30, 90, d_));
    int coins = 0;
    std::vector<Vec3> rowSpots;
    float nextRow = 60;
    float travelled = 0;
    for (size_t i = 1; i < s_.line.size() && coins < coinTarget; ++i) {
        const LinePiece& lp = s_.line[i];
        if (lp.role == Role::Takeoff || lp.role == Role::Landing || lp.role == Role::Loop || lp.role == Role::Finish) {
            travelled += road::Length(lp.piece);
            continue;
        }
        auto pts = road::Centreline(lp.piece, 3.0f, lp.lateral);
        for (size_t k = 0; k < pts.size(); ++k) {
            float at = travelled + pts[k].distance;
            if (at < nextRow || pts[k].distance < 6 || k + 5 > pts.size()) continue;
            // A row of five, 3 m apart, following the line.
            for (size_t r = k; r < k + 5 && coins < coinTarget; ++r) {
                auto probe = road::Probe(lp.piece, pts[r].position);
                if (!probe.over) break;
                s_.layout.Entry("Coin").Add(Snap(probe.surfacePoint + Vec3{0, 1.0f, 0}), Heading(road::HeadingOf(pts[r].forward)),
                                            {1, 1, 1});
                ++coins;
            }
            nextRow = at + rng_.Range(50, 80);
        }
        travelled += road::Length(lp.piece);
    }
    for (auto& j : s_.jumps) {
        for (int k = 1; k <= 5; ++k) {
            float t = j.midFlight.time * (0.15f + 0.14f * k);
            Vec3 q = FlightPoint(j.lip, j.mid, t) + Vec3{0, 0.6f, 0};
            s_.layout.Entry("Coin").Add(Snap(q), Heading(s_.line[j.takeoff].piece.rotation.EulerAngles().y), {1, 1, 1});
            ++coins;
        }
    }
    level.coins = coins;

    // A race's nitro: a canister early on every run-up to a jump and on the long straights, where
    // a boost wins places (the rivals leave them to the player).
    if (race()) {
        int canisters = 0;
        for (size_t i = 1; i + 1 < s_.line.size() && canisters < 5; ++i) {
            const LinePiece& lp = s_.line[i];
            float len = road::Length(lp.piece);
            bool runUp = lp.role == Role::RunUp && (i == 1 || s_.line[i - 1].role != Role::RunUp);
            bool longStraight = lp.role == Role::Connector && lp.piece.shape().profile == "hermite" &&
                                lp.piece.info->name == "RoadStraight" && len >= 90.0f;
            // One a straight, however many pieces it is laid in.
            bool sameStraight = i > 1 && s_.line[i - 1].piece.info->name == "RoadStraight";
            if (!runUp && !(longStraight && !sameStraight)) continue;
            for (auto& c : road::Centreline(lp.piece, 2.0f, lp.lateral))
                if (c.distance >= std::min(20.0f, len * 0.3f)) {
                    auto probe = road::Probe(lp.piece, c.position);
                    if (probe.over) {
                        s_.layout.Entry("NitroPickup").Add(Snap(probe.surfacePoint + Vec3{0, 1.0f, 0}), Quat{}, Vec3::One());
                        ++canisters;
                    }
                    break;
                }
        }
    }

    // Stars for players who look for them, off the obvious line: at the road's far edge from
    // the racing line (about a third and near the end of the path), and high on a jump's flight
    // taken flat out (the middle one), or on the edge again where the level has no such jump.
    std::vector<std::pair<float, Vec3>> spots;
    float dist = 0;
    for (size_t i = 1; i + 1 < s_.line.size(); ++i) {
        const LinePiece& lp = s_.line[i];
        float len = road::Length(lp.piece);
        if ((lp.role == Role::Connector || lp.role == Role::RunUp) && lp.piece.shape().profile == "hermite") {
            float half = road::Entry(lp.piece).width * 0.5f;
            float side = lp.lateral > 0.1f ? -1.0f : (lp.lateral < -0.1f ? 1.0f : (i % 2 ? 1.0f : -1.0f));
            for (auto& c : road::Centreline(lp.piece, 10.0f, side * (half - 1.4f)))
                if (c.distance > 8 && c.distance < len - 8) {
                    auto probe = road::Probe(lp.piece, c.position);
                    if (probe.over) spots.push_back({dist + c.distance, probe.surfacePoint + Vec3{0, 1.2f, 0}});
                }
        }
        dist += len;
    }
    int stars = 0;
    auto put = [&](float frac) {
        if (spots.empty()) return;
        float want = dist * frac;
        auto best = std::min_element(spots.begin(), spots.end(), [&](auto& a, auto& b) {
            return std::fabs(a.first - want) < std::fabs(b.first - want);
        });
        s_.layout.Entry("Star").Add(Snap(best->second), Quat{}, {1, 1, 1});
        ++stars;
        spots.erase(best);
    };
    put(0.3f);
    const Jump* high = nullptr;
    for (auto& j : s_.jumps)
        if (j.hi - j.lo >= 3.0f && (!high || j.hi > high->hi)) high = &j;
    if (high) {
        // Near the top of the fastest flight: a car taken off slower passes well under it.
        FlightResult f = TraceFlight(high->lip, high->hi, s_.line[static_cast<size_t>(high->landing)].piece);
        Vec3 q = FlightPoint(high->lip, high->hi, f.time * 0.45f);
        s_.layout.Entry("Star").Add(Snap(q), Quat{}, {1, 1, 1});
        ++stars;
    } else {
        put(0.62f);
    }
    put(0.9f);
    level.stars = stars;
}

void LevelBuilder::Checkpoints() {
    // Path distance counts the flights too, as the course check measures it.
    float dist = 0, last = 0;
    for (size_t i = 1; i + 1 < s_.line.size(); ++i) {
        const LinePiece& lp = s_.line[i];
        float len = road::Length(lp.piece);
        for (auto& j : s_.jumps)
            if (j.landing == static_cast<int>(i)) dist += j.midFlight.distance - j.midFlight.along;
        const std::string& name = lp.piece.ref.levelObject;
        bool usable = name != "Loop" && name != "WoodenJumpTrack";
        bool nextIsJump = i + 1 < s_.line.size() && s_.line[i + 1].role == Role::Takeoff;
        if (usable && lp.checkpointOk && !nextIsJump && dist - last > 180 && len >= 20) {
            Vec3 pos = road::Probe(lp.piece, lp.piece.ToWorld({0, 0, 3.0f / std::fabs(lp.piece.scale.z)})).surfacePoint;
            float w = road::Entry(lp.piece).width;
            s_.layout.Entry("CheckPoint").Add(Snap(pos), lp.piece.rotation, Snap(Vec3{w / 12.0f, 1, 1}));
            last = dist;
        }
        dist += len;
    }
}

void LevelBuilder::FallVolumes() {
    // Road envelopes the volumes must stay clear of.
    std::vector<PlacedPiece> roads;
    for (auto& lp : s_.line) roads.push_back(lp.piece);
    struct Seg { Vec3 a, b; };
    std::vector<Seg> env;
    for (auto& r : roads) {
        if (r.shape().profile == "loop") {
            auto b = road::SurfaceBounds(r);
            for (float x = b.min.x; x <= b.max.x; x += 3)
                for (float z = b.min.z; z <= b.max.z; z += 3) env.push_back({{x, b.min.y - 0.5f, z}, {x, b.max.y + 6, z}});
            continue;
        }
        float half = road::Entry(r).width * 0.5f;
        for (auto& c : road::Centreline(r, 3.0f)) {
            Vec3 right = Vec3::Cross(Vec3::Up(), c.forward).Normalized();
            for (float side : {-1.0f, 0.0f, 1.0f}) {
                Vec3 base = c.position + right * (side * half);
                env.push_back({base - Vec3{0, 0.5f, 0}, base + Vec3{0, 6.0f, 0}});
            }
        }
    }
    const PieceInfo& ft = Info("LevelFailTrigger");
    auto clear = [&](const Vec3& pos, float heading, const Vec3& size) {
        PlacedPiece box;
        box.info = &ft;
        box.position = pos;
        box.rotation = Heading(heading);
        box.scale = size;
        for (auto& s : env) {
            // Segment against the box, in its frame.
            Vec3 la = box.ToLocal(s.a), lb = box.ToLocal(s.b);
            float t0 = 0, t1 = 1;
            bool hit = true;
            for (int k = 0; k < 3 && hit; ++k) {
                float o = la[k], dd = lb[k] - la[k];
                if (std::fabs(dd) < 1e-7f) {
                    if (o < -0.5f || o > 0.5f) hit = false;
                    continue;
                }
                float ta = (-0.5f - o) / dd, tb = (0.5f - o) / dd;
                if (ta > tb) std::swap(ta, tb);
                t0 = std::max(t0, ta);
                t1 = std::min(t1, tb);
                if (t0 > t1) hit = false;
            }
            if (hit) return false;
        }
        return true;
    };
    auto place = [&](const Vec3& centreTop, float heading, float length, float halfWidth) {
        // Shrink the side margin, then sink the box, until it clears every road.
        for (float depth : {6.0f, 10.0f, 16.0f, 24.0f})
            for (float margin : {14.0f, 10.0f, 7.0f, 4.0f, 2.5f}) {
                Vec3 size{2 * (halfWidth + margin), 4.0f, length};
                Vec3 pos = centreTop - Vec3{0, depth + 2.0f, 0};
                if (clear(pos, heading, size)) {
                    s_.layout.Entry("LevelFailTrigger").Add(Snap(pos), Heading(heading), Snap(size));
                    return;
                }
            }
        Debug("no fall volume fits under " + std::to_string(centreTop.x) + ", " + std::to_string(centreTop.z));
    };
    for (auto& lp : s_.line) {
        const PlacedPiece& p = lp.piece;
        float half = road::Entry(p).width * 0.5f;
        if (p.shape().profile == "loop") {
            // One box under the loop's whole footprint, run-in and run-out side by side.
            const RoadShape& sh = p.shape();
            Vec3 mid = p.ToWorld({0.5f * sh.offset, 0, 0.5f * sh.length});
            float across = (sh.offset + sh.width) * std::fabs(p.scale.x), along = sh.length * std::fabs(p.scale.z);
            place(mid, p.rotation.EulerAngles().y, along + 8.0f, across * 0.5f);
            continue;
        }
        if (p.shape().profile == "arc") {
            // Curves are covered chord by chord.
            auto pts = road::Centreline(p, 18.0f);
            for (size_t k = 1; k < pts.size(); ++k) {
                Vec3 a = pts[k - 1].position, b = pts[k].position;
                Vec3 mid = (a + b) * 0.5f;
                mid.y = std::min(a.y, b.y);
                Vec3 d = b - a;
                float len = std::sqrt(d.x * d.x + d.z * d.z);
                if (len < 0.5f) continue;
                place(mid, road::HeadingOf(d), len + 8.0f, half);
            }
            continue;
        }
        auto b = road::SurfaceBounds(p);
        RoadPort en = road::Entry(p), ex = road::Exit(p);
        Vec3 mid = (en.position + ex.position) * 0.5f;
        mid.y = b.min.y;
        float len = road::Length(p);
        place(mid, road::HeadingOf(ex.position - en.position), len + 8.0f, half);
    }
    for (auto& j : s_.jumps) {
        RoadPort en = road::Entry(s_.line[j.landing].piece);
        Vec3 a = j.lip.position, b = en.position;
        Vec3 mid = (a + b) * 0.5f;
        mid.y = std::min(a.y, road::SurfaceBounds(s_.line[j.landing].piece).min.y);
        Vec3 d = b - a;
        float len = std::sqrt(d.x * d.x + d.z * d.z);
        place(mid, road::HeadingOf(d), len + 10.0f, std::max(j.lip.width, en.width) * 0.5f);
    }
    // A wide catch at the ground for anything thrown clear of the course.
    road::Box all{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
    for (auto& lp : s_.line) {
        auto b = road::SurfaceBounds(lp.piece);
        all.min = {std::min(all.min.x, b.min.x), std::min(all.min.y, b.min.y), std::min(all.min.z, b.min.z)};
        all.max = {std::max(all.max.x, b.max.x), std::max(all.max.y, b.max.y), std::max(all.max.z, b.max.z)};
    }
    Vec3 c{(all.min.x + all.max.x) * 0.5f, groundHeight_ - 4.25f, (all.min.z + all.max.z) * 0.5f};
    Vec3 size{all.max.x - all.min.x + 300, 11.5f, all.max.z - all.min.z + 300};
    s_.layout.Entry("LevelFailTrigger").Add(Snap(c), Quat{}, Snap(size));
}

void LevelBuilder::Waypoints() {
    auto& W = level.waypoints;
    W.clear();
    for (size_t i = 0; i < s_.line.size(); ++i) {
        const LinePiece& lp = s_.line[i];
        float width = road::Entry(lp.piece).width;
        auto pts = road::Centreline(lp.piece, 8.0f, lp.lateral);
        bool landing = s_.steps[i].link == "jump";
        float endAt = 1e30f;
        if (i + 1 == s_.line.size()) {
            // Stop 20 m past the finish gate.
            endAt = road::Probe(lp.piece, s_.layout.endPointPosition).along + 20.0f;
        }
        if (i == 0) {
            // From the spawn forward.
            float from = road::Probe(lp.piece, level.playerSpawnPoint.position).along;
            pts.erase(std::remove_if(pts.begin(), pts.end(), [&](auto& c) { return c.distance < from - 0.01f; }), pts.end());
        }
        size_t k0 = (i == 0 || landing) ? 0 : 1;  // a joined piece starts where the last one ended
        if (landing) {
            // The first point is where a middle-speed flight comes down.
            float land = lp.landAlong;
            std::vector<road::CentrePoint> keep;
            for (auto& c : pts)
                if (c.distance >= land) keep.push_back(c);
            pts = keep;
            PathPoint p;
            // Touchdown of the matching jump.
            for (auto& j : s_.jumps)
                if (j.landing == static_cast<int>(i)) p.position = Snap(j.midFlight.point);
            p.speed = 60;
            p.width = width;
            p.kind = "landing";
            W.push_back(p);
        }
        for (size_t k = k0; k < pts.size(); ++k) {
            if (pts[k].distance > endAt) break;
            PathPoint p;
            auto probe = road::Probe(lp.piece, pts[k].position);
            p.position = Snap(lp.piece.shape().profile == "loop" ? pts[k].position : probe.surfacePoint);
            p.speed = lp.speedHint;
            p.width = width;
            p.kind = "road";
            if (lp.piece.shape().profile == "loop") {
                // The ring between the run-in and the run-out.
                const RoadShape& sh = lp.piece.shape();
                float sc = std::fabs(lp.piece.scale.z);
                float run = 0.5f * sh.length * sc, ring = 2 * kPi * sh.radius * sc;
                if (pts[k].distance > run - 0.5f && pts[k].distance < run + ring + 0.5f) p.kind = "loop";
            }
            if (lp.role == Role::Takeoff && k + 1 == pts.size()) p.kind = "takeoff";
            if (lp.role == Role::RunUp || lp.role == Role::Takeoff) {
                // Flat out up to the top of the jump's speed band: a faster car would overshoot
                // the landing its band was sized for.
                p.speed = kTakeoffCap;
                for (auto& j : s_.jumps)
                    if (j.takeoff == static_cast<int>(i) || (lp.role == Role::RunUp && j.takeoff > static_cast<int>(i) &&
                                                             j.takeoff <= static_cast<int>(i) + 3))
                        p.speed = std::min(p.speed, j.hi - 0.5f);
            }
            W.push_back(p);
        }
    }
    if (!W.empty()) {
        W.back().kind = "finish";
        W.back().speed = 10;
    }
    // The advised speed eases down before a curve rather than at it, at a braking rate every car
    // keeps up with (the cars stop at about 6 m/s² on the flat, less going downhill).
    for (int i = static_cast<int>(W.size()) - 2; i >= 0; --i) {
        float d = Vec3::Distance(W[i].position, W[i + 1].position);
        float reachable = std::sqrt(W[i + 1].speed * W[i + 1].speed + 2 * kAdvisedBraking * d);
        if (W[i].kind != "takeoff" && W[i + 1].kind != "landing") W[i].speed = std::min(W[i].speed, reachable);
    }
    for (auto& p : W) p.speed = std::round(p.speed);
}

void LevelBuilder::Scenery() {
    // Dressing around the course, kept well clear of the road and the flights.
    std::vector<Vec3> course;
    for (auto& lp : s_.line)
        for (auto& c : road::Centreline(lp.piece, 10.0f)) course.push_back(c.position);
    for (auto& j : s_.jumps)
        for (float t = 0; t < j.midFlight.time; t += 0.3f) course.push_back(FlightPoint(j.lip, j.mid, t));
    road::Box all{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
    for (auto& c : course) {
        all.min = {std::min(all.min.x, c.x), std::min(all.min.y, c.y), std::min(all.min.z, c.z)};
        all.max = {std::max(all.max.x, c.x), std::max(all.max.y, c.y), std::max(all.max.z, c.z)};
    }
    auto farFromCourse = [&](const Vec3& p, float r, float top) {
        for (auto& c : course) {
            float dx = c.x - p.x, dz = c.z - p.z;
            float need = r + 22.0f;
            if (dx * dx + dz * dz < need * need && top > c.y - 12.0f) return false;
        }
        return true;
    };
    auto spot = [&](float margin) {
        float x = rng_.Range(all.min.x - margin, all.max.x + margin);
        float z = rng_.Range(all.min.z - margin, all.max.z + margin);
        return Vec3{x, groundHeight_, z};
    };
    auto put = [&](const std::string& name, const Vec3& p, float heading, const Vec3& scale) {
        s_.layout.Entry(name).Add(Snap(p), Heading(heading), Snap(scale));
    };
    const std::string& env = level.environment;
    int clusters = static_cast<int>(Lerp(6, 12, d_));
    if (env == "SUNNY" || env == "DESSERT" || env == "NIGHT") {
        bool lighthouse = false;
        for (int i = 0, tries = 0; i < clusters && tries < 400; ++tries) {
            Vec3 p = spot(120);
            float r = rng_.Range(14, 34);
            if (!farFromCourse(p, r, groundHeight_ + 12)) continue;
            ++i;
            put("SandIsland", p, rng_.Range(0, 360), {r / 24.0f, 1, r / 24.0f});
            int palms = rng_.Int(2, 4);
            for (int k = 0; k < palms; ++k) {
                float dir = rng_.Range(0, 360);
                float out = rng_.Range(2, r * 0.7f);
                float turn = rng_.Range(0, 360);
                float size = rng_.Range(0.8f, 1.25f);
                Vec3 q = p + Forward(dir) * out + Vec3{0, 2.3f, 0};
                put(env == "DESSERT" && k % 2 ? "BigRock" : "PalmTree", q, turn, Vec3::One() * size);
            }
            if (rng_.Chance(0.4)) {
                Vec3 at = p + Vec3{rng_.Range(-4, 4), 2.3f, rng_.Range(-4, 4)};  // braces evaluate in order
                put("WoodenHut", at, rng_.Range(0, 360), Vec3::One());
            }
            if (!lighthouse && r > 24) {
                put("LightHouse", p + Vec3{0, 2.4f, 0}, 0, Vec3::One());
                lighthouse = true;
            } else if (rng_.Chance(0.25)) {
                put("WindMill", p + Vec3{0, 2.4f, 0}, rng_.Range(0, 360), Vec3::One());
            }
        }
    } else if (env == "CITY") {
        for (int i = 0, tries = 0; i < clusters * 3 && tries < 800; ++tries) {
            Vec3 p = spot(140);
            float hs = rng_.Range(0.6f, 2.6f);
            float top = groundHeight_ + 30 * hs;
            if (!farFromCourse(p, 15, top)) continue;
            ++i;
            float turn = std::round(rng_.Range(0, 4)) * 90.0f;
            Vec3 size{rng_.Range(0.8f, 1.3f), hs, rng_.Range(0.8f, 1.3f)};
            put("Building", p, turn, size);
        }
    } else if (env == "MOUNTAINS") {
        // Rock masses under the legs make the mountain; pines on the lower slopes.
        for (size_t i = 0; i < s_.line.size(); i += 2) {
            const PlacedPiece& p = s_.line[i].piece;
            auto b = road::SurfaceBounds(p);
            Vec3 c{(b.min.x + b.max.x) * 0.5f, groundHeight_, (b.min.z + b.max.z) * 0.5f};
            float top = b.min.y - 14.0f;
            if (top < groundHeight_ + 8) continue;
            float turn = rng_.Range(0, 360);
            Vec3 size{rng_.Range(0.4f, 0.55f), (top - groundHeight_) / 40.0f, rng_.Range(0.4f, 0.55f)};
            put("Cliff", c, turn, size);
        }
        for (int i = 0, tries = 0; i < clusters * 3 && tries < 800; ++tries) {
            Vec3 p = spot(100);
            if (!farFromCourse(p, 4, groundHeight_ + 12)) continue;
            ++i;
            const char* name = rng_.Chance(0.75) ? "PineTree" : "BigRock";
            float turn = rng_.Range(0, 360);
            float size = rng_.Range(0.8f, 1.4f);
            put(name, p, turn, Vec3::One() * size);
        }
    }
    // Sky: a blimp, balloons, a plane and a flock flying round the course.
    Vec3 centre{(all.min.x + all.max.x) * 0.5f, all.max.y, (all.min.z + all.max.z) * 0.5f};
    float radius = 0.5f * std::max(all.max.x - all.min.x, all.max.z - all.min.z) + 60.0f;
    Vec3 blimp = centre + Vec3{rng_.Range(-40, 40), 55, rng_.Range(-40, 40)};
    put("Blimp", blimp, rng_.Range(0, 360), Vec3::One());
    for (int i = 0; i < 2; ++i) {
        float dir = rng_.Range(0, 360);
        float up = rng_.Range(25, 60);
        put("HotAirBaloon", centre + Forward(dir) * radius + Vec3{0, up, 0}, 0, Vec3::One());
    }
    auto flyer = [&](const std::string& name, int anim, float height, float r) {
        nlohmann::ordered_json path = nlohmann::ordered_json::array();
        for (int k = 0; k < 8; ++k) {
            float a = k * 45.0f;
            Vec3 q = centre + Forward(a) * r + Vec3{0, height + 8 * std::sin(a * kDeg2Rad * 2), 0};
            path.push_back(level_json::ToJson(q, 1));
        }
        Vec3 first{path[0][0].get<float>(), path[0][1].get<float>(), path[0][2].get<float>()};
        int idx = s_.layout.Entry(name).Add(Snap(first), Heading(90), Vec3::One());
        DeviceSetup dev;
        dev.component = "AnimationManager";
        dev.piece = {name, idx};
        dev.settings = {{"animType", anim}, {"loop", true}, {"path", path}};
        s_.devices.push_back(dev);
    };
    flyer("Plane", 0, 45, radius);
    if (career() && d_ >= 0.25f && s_.line.size() > 3) {
        // A second plane buzzes the course low; it appears when the car crosses a volume early on.
        int plane = NextIndex("Plane");
        flyer("Plane", 0, 26, radius * 0.7f);
        const PlacedPiece& p = s_.line[3].piece;
        RoadPort en = road::Entry(p);
        int t = s_.layout.Entry("DeviceTrigger")
                    .Add(Snap(en.position + Vec3{0, 3, 0}), Heading(road::HeadingOf(en.direction)), Snap(Vec3{en.width + 4, 6, 4}));
        DeviceSetup dev;
        dev.component = "PlaneEnableDisable";
        dev.piece = {"DeviceTrigger", t};
        dev.settings = {{"Plane", {{"levelObject", "Plane"}, {"index", plane}}}};
        s_.devices.push_back(dev);
    }
    flyer("Birds", 1, 18, radius * 0.6f);
    // Flags at the start.
    const PlacedPiece& start = s_.line.front().piece;
    float half = road::Entry(start).width * 0.5f;
    for (float side : {-1.0f, 1.0f})
        for (float along : {4.0f, 14.0f})
            put("Flag", start.position + Forward(s_.line.front().piece.rotation.EulerAngles().y) * along +
                            Right(start.rotation.EulerAngles().y) * (side * (half - 0.6f)),
                0, Vec3::One());
}

void LevelBuilder::Decorate() {
    // Chevron boards on the outside of curves; early levels also get guard rails there.
    bool rails = career() || (race() && d_ < 0.35f);  // the career keeps its drivers on every curve
    float lastTurn = 0;
    for (auto& lp : s_.line) {
        const PlacedPiece& p = lp.piece;
        bool arc = p.shape().profile == "arc";
        float turn = arc ? p.shape().turn : 0;
        // One board at the start of each run of curves turning the same way.
        bool firstOfRun = arc && (lastTurn == 0 || (lastTurn > 0) != (turn > 0));
        lastTurn = turn;
        if (!arc) continue;
        float half = road::Entry(p).width * 0.5f;
        float outside = p.shape().turn > 0 ? -1.0f : 1.0f;  // left of the line on a right turn
        auto pts = road::Centreline(p, 8.0f, outside * (half - 0.5f));
        for (size_t k = 0; k + 1 < pts.size(); ++k) {
            Vec3 a = pts[k].position, b = pts[k + 1].position;
            float h = road::HeadingOf(b - a);
            if (rails)
                s_.layout.Entry("GuardRail").Add(Snap((a + b) * 0.5f), Heading(h), Snap(Vec3{1, 1, Vec3::Distance(a, b) / 8.0f}));
        }
        if (firstOfRun && !pts.empty()) {
            Vec3 q = pts[pts.size() / 2].position;
            s_.layout.Entry("YellowSignBoard").Add(Snap(q), Heading(road::HeadingOf(pts[pts.size() / 2].forward) + 180.0f), Vec3::One());
        }
    }
}

void LevelBuilder::Career() {
    // Parked cars in a row across the start deck, characters in front of them, a selection camera
    // in front of each character; the overview flight sweeps over the course.
    const PlacedPiece& start = s_.line.front().piece;
    float h = start.rotation.EulerAngles().y;
    Vec3 fwd = Forward(h), right = Right(h);
    Vec3 base = start.position + Vec3{0, kSpawnHeight, 0};
    int n = d_ < 0.35f ? 4 : 3;
    level.carSpawnPoints.clear();
    level.charactersSpawnPoints.clear();
    level.cameraPos.clear();
    for (int i = 0; i < n; ++i) {
        float lat = (i - 0.5f * (n - 1)) * 6.5f;
        level.carSpawnPoints.push_back({Snap(base + fwd * 40.0f + right * lat), Heading(h)});
        // The drivers face the cars; seen from their cameras the first stands on the left, so
        // the choice's "next" arrow moves to the right.
        float clat = (0.5f * (n - 1) - i) * 3.0f;
        Vec3 c = start.position + fwd * 18.0f + right * clat;
        level.charactersSpawnPoints.push_back({Snap(c), Heading(h)});
        Vec3 cam = c + fwd * 6.2f + Vec3{0, 1.6f, 0};
        level.cameraPos.push_back({Snap(cam), Quat::LookRotation((c + Vec3{0, 0.3f, 0}) - cam)});
    }
    level.playerSpawnPoint = level.carSpawnPoints.front();
    // Overview: behind the start, then along the course, then back over the cars.
    auto& ov = level.overviewPath;
    ov.clear();
    Vec3 s0 = start.position - fwd * 40.0f + Vec3{0, 35, 0};
    ov.push_back({Snap(s0), Quat::LookRotation(start.position - s0), 1.5f});
    for (float frac : {0.2f, 0.45f, 0.7f, 0.92f}) {
        size_t i = std::min(s_.line.size() - 1, static_cast<size_t>(frac * s_.line.size()));
        const PlacedPiece& p = s_.line[i].piece;
        Vec3 target = road::Entry(p).position;
        Vec3 side = Right(p.rotation.EulerAngles().y) * (frac < 0.5f ? 55.0f : -55.0f);
        Vec3 cam = target + side + Vec3{0, 32, 0};
        ov.push_back({Snap(cam), Quat::LookRotation(target - cam), 3.5f});
    }
    Vec3 e = base + fwd * 30.0f - right * 25.0f + Vec3{0, 14, 0};
    ov.push_back({Snap(e), Quat::LookRotation(base + fwd * 40.0f - e), 3.0f});

    // Over every gap a volume rights a car flying nose-up or nose-down (the career's cars right
    // themselves only there).
    for (const Jump& j : s_.jumps) {
        Vec3 top = FlightPoint(j.lip, j.mid, j.midFlight.time * 0.45f);
        float h = road::HeadingOf(j.lip.direction);
        int t = s_.layout.Entry("DeviceTrigger").Add(Snap(top), Heading(h), Snap(Vec3{j.lip.width + 8, 16, 10}));
        DeviceSetup fix;
        fix.component = "FixRotationTrigger";
        fix.piece = {"DeviceTrigger", t};
        s_.devices.push_back(fix);
    }
    // Some levels start with a wheelie launch: the car waits on its handbrake until "GO!", then
    // the first touch of the throttle lifts its nose.
    if (number_ % 4 == 2) {
        DeviceSetup w;
        w.component = "Wheeliee";
        w.piece = {"Platform", 0};
        w.settings = {{"frontForce", 1.2f}, {"multiplierValue", 1}, {"Groundweightfactor", 1}};
        s_.devices.push_back(w);
    }
}

bool LevelBuilder::Build(std::string* why) {
    s_ = CourseState{};
    level = Level_Data{};
    layout = LevelDataScriptable{};
    level.environment = EnvironmentFor(info_, number_);
    // Boosted jumps fly 120 m and more: where the haze is thick (night) such a level is moved
    // into the clear daylight of its list's opening look, so the landing can be seen.
    if (BoostedJumps(plan_) && LandingSightDistance(level.environment) < 150.0f) level.environment = "SUNNY";
    for (SetPiece p : plan_.sequence) level.setPieces.push_back(authoring::InfoOf(p).key);

    width_ = career() ? Lerp(14, 9.5f, d_) : gt() ? Lerp(13, 8.5f, d_) : climb() ? Lerp(12, 8.5f, d_) : Lerp(16, 12, d_);
    width_ = Snap(width_);
    float target = career() ? Lerp(600, 1900, d_) : gt() ? Lerp(800, 2100, d_) : climb() ? Lerp(800, 2600, d_) : Lerp(1000, 2800, d_);
    // A portal level is a short run out from the lobby.
    if (portal()) target = climb() ? Lerp(700, 1500, d_) : Lerp(450, 1300, d_);
    bool circuit = race() && number_ % 2 == 1;

    bool ok;
    if (career()) ok = StartCareer();
    else if (gt()) ok = StartTower();
    else if (race()) ok = StartGrid();
    else ok = StartFoot();
    if (!ok) {
        *why = "start";
        return false;
    }

    // Spawn, start gate and grid slots on the first piece.
    const PlacedPiece& first = s_.line.front().piece;
    float h0 = 0;
    Vec3 fwd = Forward(h0), right = Right(h0);
    float firstLen = road::Length(first);
    if (!career() || portal()) level.playerSpawnPoint = {Snap(first.position + fwd * (race() ? 30.0f : 10.0f) +
                                                  right * (race() ? -3.5f : 0.0f) + Vec3{0, kSpawnHeight, 0}),
                                             Heading(h0)};
    s_.layout.startPoint = "StartPoint";
    s_.layout.startPointPosition = Snap(first.position + fwd * (firstLen - 3.0f));
    s_.layout.startPointRotation = Heading(h0);
    s_.layout.startPointScale = Snap(Vec3{road::Entry(first).width / 12.0f, 1, 1});
    if (race()) {
        int n = std::min(4, 2 + (number_ - 1) / 3);
        Vec3 slots[] = {{3.5f, 0, 30}, {-3.5f, 0, 21}, {3.5f, 0, 21}, {-3.5f, 0, 12}};
        for (int i = 0; i < n; ++i)
            level.opponentSpawnPoints.push_back(
                {Snap(first.position + right * slots[i].x + fwd * slots[i].z + Vec3{0, kSpawnHeight, 0}), Heading(h0)});
    }

    if (climb()) ok = BuildClimb(target);
    else if (circuit) ok = BuildCircuit(target);
    else ok = BuildPlan(target);
    if (!ok) {
        *why = "course";
        return false;
    }
    // Past the teaching levels, every third career level ends on a scripted stunt jump.
    if (career() && !portal() && number_ % 3 == 0 && plan_.lesson == SetPiece::Count && !Try([this] { return StuntFinale(); })) {
        *why = "stunt finale";
        return false;
    }
    if (!circuit && !Finish()) {
        *why = "finish";
        return false;
    }
    level.closedLoop = circuit;

    if (career() && !portal()) Career();
    Pickups();
    Checkpoints();
    Decorate();
    FallVolumes();
    Scenery();
    layout = s_.layout;
    Waypoints();
    Table();

    auto rep = CheckCourse(level, layout, cat_, CheckList());
    for (auto& p : rep.problems) Debug("check: " + p);
    if (!rep.ok()) {
        *why = rep.problems.front();
        return false;
    }
    return true;
}

void LevelBuilder::Table() {
    char name[64];
    if (portal()) std::snprintf(name, sizeof name, "levels/%s/level_%03d", info_.list.c_str(), info_.firstFile + number_ - 1);
    else std::snprintf(name, sizeof name, "levels/%s/level_%02d", info_.list.c_str(), number_);
    if (!info_.titles.empty()) level.title = info_.titles[static_cast<size_t>(number_ - 1) % info_.titles.size()];
    level.LevelObject = name;
    level.Objectives = {{"FinishPoint", info_.instruction}};
    level.isTimeBased = true;
    level.difficulty = d_;
    level.groundHeight = groundHeight_;
    level.course = s_.steps;
    level.devices = s_.devices;
    // Figures the course check recomputes from the layout.
    float path = 0;
    for (size_t i = 0; i < s_.line.size(); ++i) {
        path += road::Length(s_.line[i].piece);
        if (s_.steps[i].link == "jump")
            for (auto& j : s_.jumps)
                if (j.landing == static_cast<int>(i)) {
                    auto f = TraceFlight(j.lip, 0.5f * (j.lo + j.hi), s_.line[i].piece);
                    path += f.distance - f.along;
                }
    }
    level.pathLength = path;
    level.parTime = s_.par;
    // The clock runs from "GO!": the proven time of the slowest car with a player's margin
    // (FairTimeLimit). A course not yet proven as it stands gets a generous estimate from its par
    // (the slow car's time the generator reckons), to be replaced once the proof has driven it.
    int total = 0;
    reference_ = 0;
    auto proven = ProvenTimes().find(TimeKey(info_.list, number_));
    if (proven != ProvenTimes().end() && proven->second.layout == Fingerprint(layout) && proven->second.finished > 0) {
        reference_ = proven->second.slowest;
        total = FairTimeLimit(reference_, d_, SteadyDriveSeconds(path, level.parTime));
        provenLimit = true;
    } else {
        float need = std::max(level.parTime * Lerp(1.75f, 1.35f, d_), path / 20.0f);
        total = static_cast<int>(std::ceil((StartOverheadSeconds(info_.list) + need) / 5.0f)) * 5;
        reference_ = level.parTime + StartOverheadSeconds(info_.list);
        provenLimit = false;
    }
    level.minutes = total / 60;
    level.seconds = total % 60;
    // Rewards as docs/economy.md reasons them: career pays per star, the others a flat sum.
    // The first levels climb steeply (the first car after about five wins); past them a level
    // pays a little more than the one before, so a long list does not flood the garage.
    auto grow = [this](int first, int early, int late) {
        const int steep = std::min(number_, 12);
        return first + early * (steep - 1) + late * std::max(0, number_ - 12);
    };
    int base = career() ? grow(70, 20, 5) : gt() ? grow(200, 50, 10) : climb() ? grow(250, 60, 15) : grow(300, 75, 25);
    level.GiveReward = true;
    level.coinsReward = base;
    level.coinsBonus = base / 5;
    int par = static_cast<int>(std::ceil(reference_));
    level.RewardLevels = {{0, static_cast<int>(par * 1.1f), {{0, level.coinsBonus * 3}}},
                          {static_cast<int>(par * 1.1f), static_cast<int>(par * 1.3f), {{0, level.coinsBonus * 2}}},
                          {static_cast<int>(par * 1.3f), total, {{0, level.coinsBonus}}}};
}

// ---- writing and checking ---------------------------------------------------------------

int WriteList(const PieceCatalogue& cat, const SpeedFacts& sp, const ListInfo& info, const std::filesystem::path& out) {
    LevelTable table;
    table.mode = info.mode;
    table.scene = info.scene;
    table.generator = {{"tool", "level_generator"}, {"version", kGeneratorVersion}, {"seed", info.seed}};
    std::vector<LevelDataScriptable> layouts;
    // Levels a designer finished by hand are listed under "keep" in the table's generator
    // block; they are carried over as they are.
    std::vector<int> keep;
    std::optional<LevelTable> old;
    if (std::filesystem::exists(out / "levels" / info.list / "levels.json")) old = LevelTable::Load("levels/" + info.list + "/levels");
    if (old && old->generator.contains("keep") && old->generator["keep"].is_array())
        for (auto& k : old->generator["keep"])
            if (k.is_number_integer()) keep.push_back(k.get<int>());
    if (!keep.empty()) table.generator["keep"] = keep;
    authoring::Composer composer(info.list, info.count);
    std::set<std::string> titles;
    for (int n = 1; n <= info.count; ++n) {
        if (std::find(keep.begin(), keep.end(), n) != keep.end() && old && old->Level(n)) {
            auto layout = old->Level(n)->LoadLayout();
            if (!layout) return 1;
            table.levels.push_back(*old->Level(n));
            layouts.push_back(*layout);
            titles.insert(old->Level(n)->title);
            Composition kept;
            for (auto& k : old->Level(n)->setPieces) kept.sequence.push_back(authoring::SetPieceFromKey(k));
            if (!kept.sequence.empty()) composer.Claim(kept);
            std::printf("%-15s %2d  %-22s kept as edited\n", info.list.c_str(), n, old->Level(n)->title.c_str());
            continue;
        }
        bool done = false;
        std::string why;
        for (int attempt = 0; attempt < 80 && !done; ++attempt) {
            // A new sequence every few attempts (the teaching levels keep theirs), never one
            // another level of the list already has.
            Composition plan = composer.Compose(n, attempt / 4);
            if (composer.Taken(plan)) continue;
            // A hazy level takes a sequence without long jumps while there are others to draw.
            if (plan.lesson == SetPiece::Count && attempt < 48 && BoostedJumps(plan) &&
                LandingSightDistance(EnvironmentFor(info, n)) < 150.0f)
                continue;
            LevelBuilder b(cat, sp, info, n, info.seed * 1000 + static_cast<uint64_t>(n) * 37 + attempt, plan);
            if (b.Build(&why)) {
                composer.Claim(plan);
                SetPiece named = plan.lesson != SetPiece::Count ? plan.lesson : plan.sequence[static_cast<size_t>(plan.peak)];
                b.level.title = TitleFor(b.level.environment, authoring::InfoOf(named).title, n, titles);
                // The clock never runs shorter than the level before it.
                table.levels.push_back(b.level);
                layouts.push_back(b.layout);
                done = true;
                int jumps = static_cast<int>(std::count_if(b.level.course.begin(), b.level.course.end(),
                                                            [](auto& c) { return c.link == "jump"; }));
                std::printf("%-15s %3d  %-26s %6.0f m  climb %4.0f m  %2d:%02d %s  par %5.1f s  jumps %d  pieces %3zu  %s  %s  (try %d)\n",
                            info.list.c_str(), n, b.level.title.c_str(), b.level.pathLength,
                            b.layout.endPointPosition.y - b.level.playerSpawnPoint.position.y, b.level.minutes, b.level.seconds,
                            b.provenLimit ? "proven" : "par   ",
                            b.level.parTime, jumps, b.layout.PieceCount(), b.level.environment.c_str(), plan.Key().c_str(), attempt);
            }
        }
        if (!done) {
            std::fprintf(stderr, "%s level %d: no drivable course found (last problem: %s)\n", info.list.c_str(), n, why.c_str());
            return 1;
        }
    }
    std::filesystem::path dir = out / "levels" / info.list;
    for (size_t i = 0; i < layouts.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "level_%02zu.json", i + 1);
        if (!layouts[i].Save(dir / name)) return 1;
    }
    if (!table.Save(dir / "levels.json")) return 1;
    // Check what was written, read back from the files, so nothing is lost on the way to disk.
    auto reread = LevelTable::Load("levels/" + info.list + "/levels");
    if (!reread) return 1;
    for (size_t i = 0; i < reread->levels.size(); ++i) {
        auto layout = reread->levels[i].LoadLayout();
        if (!layout) return 1;
        auto rep = CheckCourse(reread->levels[i], *layout, cat, info.list);
        for (auto& p : rep.problems) std::fprintf(stderr, "%s level %zu as written: %s\n", info.list.c_str(), i + 1, p.c_str());
        if (!rep.ok()) return 1;
    }
    return 0;
}

// The lobby's fifteen portal series: portals 1 to 12 start on the carrier's deck, 13 to 15 are
// mountain climbs; each series grows harder along itself, and later portals start a little harder.
constexpr int kPortalCounts[15] = {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 12, 7, 7, 6};
const Vec3 kCarrierOrigin{0, 0, 0};
const Vec3 kMountainOrigin{-2600, 0, 0};

std::vector<ListInfo> PortalInfos() {
    static const char* themes[15] = {"Coral Gate",  "Palm Run",    "Dune Drop",   "Harbour Hop", "Sky Dock",
                                     "Reef Rush",   "Gull Glide",  "Tide Jump",   "Storm Deck",  "Sunset Loop",
                                     "Crate Storm", "Grand Voyage", "Pine Climb", "Eagle Climb", "Summit Climb"};
    std::vector<ListInfo> out;
    int file = 1;
    for (int k = 1; k <= 15; ++k) {
        ListInfo info;
        info.list = "lobby_portals";
        info.mode = "LobbyMode";
        info.scene = "Freemode";
        bool climb = k >= 13;
        info.instruction = climb ? "Climb to the summit finish" : "Drive through the finish gate";
        info.count = kPortalCounts[k - 1];
        info.seed = 5500 + static_cast<uint64_t>(k);
        for (int n = 1; n <= info.count; ++n) info.titles.push_back(std::string(themes[k - 1]) + " " + std::to_string(n));
        info.style = climb ? "mountain_climb" : "career";
        info.portal = true;
        info.origin = climb ? kMountainOrigin : kCarrierOrigin;
        float lift = climb ? 0.15f * static_cast<float>(k - 13) : 0.3f * static_cast<float>(k - 1) / 11.0f;
        info.dFrom = lift;
        info.dTo = std::min(1.0f, lift + 0.45f);
        info.firstFile = file;
        file += info.count;
        out.push_back(info);
    }
    return out;
}

// The 120 portal levels into data/levels/lobby_portals/, in portal order, each series composed
// from its style's set pieces (no two carrier runs, and no two climbs, share a sequence).
int WritePortals(const PieceCatalogue& cat, const SpeedFacts& sp, const std::filesystem::path& out) {
    LevelTable table;
    table.mode = "LobbyMode";
    table.scene = "Freemode";
    table.generator = {{"tool", "level_generator"}, {"version", kGeneratorVersion}, {"seed", 5500}};
    std::vector<LevelDataScriptable> layouts;
    std::map<std::string, std::set<std::string>> sequences;  // by style: no two carrier runs, no two climbs alike
    int k = 0;
    for (const ListInfo& info : PortalInfos()) {
        ++k;
        authoring::SeriesOptions series;
        series.from = info.dFrom;
        series.to = info.dTo;
        series.lessons = false;
        series.maxPieces = info.style == "mountain_climb" ? 3 : 4;
        series.salt = static_cast<uint64_t>(k) * 0x9E3779B97F4A7C15ull;
        authoring::Composer composer(info.style, info.count, series);
        for (int n = 1; n <= info.count; ++n) {
            bool done = false;
            std::string why;
            for (int attempt = 0; attempt < 80 && !done; ++attempt) {
                Composition plan = composer.Compose(n, attempt / 4);
                if (sequences[info.style].count(plan.Key())) continue;
                LevelBuilder b(cat, sp, info, n, info.seed * 1000 + static_cast<uint64_t>(n) * 37 + attempt, plan);
                if (!b.Build(&why)) continue;
                composer.Claim(plan);
                sequences[info.style].insert(plan.Key());
                table.levels.push_back(b.level);
                layouts.push_back(b.layout);
                done = true;
                std::printf("portal %2d level %2d  %-18s %6.0f m  %2d:%02d  pieces %3zu  %s  (try %d)\n", k, n, b.level.title.c_str(),
                            b.level.pathLength, b.level.minutes, b.level.seconds, b.layout.PieceCount(), plan.Key().c_str(), attempt);
            }
            if (!done) {
                std::fprintf(stderr, "portal %d level %d: no drivable course found (last problem: %s)\n", k, n, why.c_str());
                return 1;
            }
        }
    }
    std::filesystem::path dir = out / "levels" / "lobby_portals";
    for (size_t i = 0; i < layouts.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "level_%03zu.json", i + 1);
        if (!layouts[i].Save(dir / name)) return 1;
    }
    return table.Save(dir / "levels.json") ? 0 : 1;
}

// The course check's list for portal level i (from 0) of the lobby's table.
std::string PortalCheckList(size_t i) {
    size_t first = 0;
    int k = 0;
    for (int c : kPortalCounts) {
        ++k;
        if (i < first + static_cast<size_t>(c)) return k >= 13 ? "mountain_climb" : "lobby_portals";
        first += static_cast<size_t>(c);
    }
    return "lobby_portals";
}

int CheckAll(const PieceCatalogue& cat) {
    int bad = 0;
    for (auto& info : Lists()) {
        auto table = LevelTable::Load("levels/" + info.list + "/levels");
        if (!table) {
            ++bad;
            continue;
        }
        for (size_t i = 0; i < table->levels.size(); ++i) {
            auto& L = table->levels[i];
            auto layout = L.LoadLayout();
            if (!layout) {
                ++bad;
                continue;
            }
            auto rep = CheckCourse(L, *layout, cat, info.list);
            std::printf("%-15s %2zu  %-22s %s\n", info.list.c_str(), i + 1, L.title.c_str(), rep.ok() ? "ok" : "PROBLEMS");
            for (auto& p : rep.problems) std::printf("      %s\n", p.c_str());
            if (!rep.ok()) ++bad;
        }
    }
    if (auto table = LevelTable::Load("levels/lobby_portals/levels")) {
        for (size_t i = 0; i < table->levels.size(); ++i) {
            auto& L = table->levels[i];
            auto layout = L.LoadLayout();
            if (!layout) {
                ++bad;
                continue;
            }
            auto rep = CheckCourse(L, *layout, cat, PortalCheckList(i));
            std::printf("%-15s %3zu  %-22s %s\n", "lobby_portals", i + 1, L.title.c_str(), rep.ok() ? "ok" : "PROBLEMS");
            for (auto& p : rep.problems) std::printf("      %s\n", p.c_str());
            if (!rep.ok()) ++bad;
        }
    } else {
        ++bad;
    }
    return bad ? 1 : 0;
}

// ---- the proof's times ------------------------------------------------------------------

const char* ListOfMode(const std::string& mode) {
    if (mode == "TIME_TRIAL" || mode == "CAREER" || mode == "FREE") return "career";
    if (mode == "GT_STUNTS") return "gt_stunts";
    if (mode == "MOUNTAIN_CLIMB") return "mountain_climb";
    if (mode == "MULTIPLAYER") return "multiplayer";
    return nullptr;
}

// Reads the "[ clock    ] MODE N car C: U s of L s (finished)" lines of the proof's logs in
// `dir` and writes, per level, the slowest finishing time, the car and the layout it was driven on.
int RecordTimes(const std::filesystem::path& dir, const std::filesystem::path& out) {
    struct Acc {
        float slowest = 0;
        int car = -1, finished = 0, runs = 0;
    };
    std::map<std::string, std::map<int, Acc>> acc;
    int lines = 0;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".log") continue;
        auto text = files::ReadFile(entry.path(), 64u << 20);
        if (!text) continue;
        size_t at = 0;
        while ((at = text->find("[ clock    ] ", at)) != std::string::npos) {
            size_t end = text->find('\n', at);
            std::string line = text->substr(at + 13, end == std::string::npos ? std::string::npos : end - at - 13);
            at = end == std::string::npos ? text->size() : end;
            char mode[32] = {};
            int n = 0, car = 0, limit = 0;
            float used = 0;
            char outcome[32] = {};
            if (std::sscanf(line.c_str(), "%31s %d car %d: %f s of %d s (%31[^)])", mode, &n, &car, &used, &limit, outcome) < 5) continue;
            const char* list = ListOfMode(mode);
            if (!list || n < 1) continue;
            Acc& a = acc[list][n];
            ++a.runs;
            ++lines;
            if (std::string(outcome) != "finished") continue;
            ++a.finished;
            if (used > a.slowest) a.slowest = used, a.car = car;
        }
    }
    if (acc.empty()) {
        std::fprintf(stderr, "level_generator: no clock lines in %s\n", dir.string().c_str());
        return 1;
    }
    Json levels = Json::object();
    for (auto& [list, byLevel] : acc) {
        auto table = LevelTable::Load("levels/" + list + "/levels");
        Json l = Json::object();
        for (auto& [n, a] : byLevel) {
            Json t = {{"slowest", a.slowest}, {"car", a.car}, {"finished", a.finished}, {"runs", a.runs}};
            if (table && table->Level(n))
                if (auto layout = table->Level(n)->LoadLayout()) t["layout"] = Fingerprint(*layout);
            l[std::to_string(n)] = t;
        }
        levels[list] = l;
    }
    Json doc = {{"about", "The autopilot's slowest finishing time per level over every car of the garage, in seconds from "
                          "\"GO!\", from scripts/prove-levels.sh; the level generator makes the time limits from them."},
                {"levels", levels}};
    if (!files::WriteFileAtomic(out, level_json::Pretty(doc))) return 1;
    std::printf("level_generator: %d runs recorded into %s\n", lines, out.string().c_str());
    return 0;
}

// Each level's time limit against the rule applied to its proven time: every limit must be the
// fair one for the course as shipped (a stale or missing time means: regenerate).
int CheckTimes() {
    int stale = 0, fair = 0;
    float tightest = 1e9f;
    std::string tightestName;
    for (auto& info : Lists()) {
        auto table = LevelTable::Load("levels/" + info.list + "/levels");
        if (!table) return 1;
        for (size_t i = 0; i < table->levels.size(); ++i) {
            const Level_Data& L = table->levels[i];
            int n = static_cast<int>(i) + 1;
            auto it = ProvenTimes().find(TimeKey(info.list, n));
            auto layout = L.LoadLayout();
            if (it == ProvenTimes().end() || !layout || it->second.layout != Fingerprint(*layout)) {
                std::printf("[ clock    ] %s %d: no proven time for the course as it stands\n", info.list.c_str(), n);
                ++stale;
                continue;
            }
            const ProvenTime& p = it->second;
            int want = FairTimeLimit(p.slowest, L.difficulty, SteadyDriveSeconds(L.pathLength, L.parTime)),
                have = L.TimeLimitSeconds();
            if (p.finished < p.runs)
                std::printf("[ clock    ] %s %d: %d of %d runs finished\n", info.list.c_str(), n, p.finished, p.runs);
            // A second's difference between two proofs may move the rounding by one step.
            if (std::abs(have - want) > 5) {
                std::printf("[ clock    ] %s %d: the limit is %d s; the slowest car's %.0f s makes it %d s\n", info.list.c_str(), n,
                            have, p.slowest, want);
                ++stale;
                continue;
            }
            ++fair;
            float share = p.slowest / static_cast<float>(have);
            if (1.0f - share < tightest) tightest = 1.0f - share, tightestName = info.list + " " + std::to_string(n);
        }
    }
    std::printf("level_generator: %d time limits fair, %d stale", fair, stale);
    if (!tightestName.empty()) std::printf("; least room left by the slowest car: %.0f%% of the clock (%s)", tightest * 100, tightestName.c_str());
    std::printf("\n");
    return stale ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out, times, recordFrom;
    std::string only;
    bool check = false, checkTimes = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--data" && i + 1 < argc) Resources::SetDataRoot(argv[++i]);
        else if (a == "--list" && i + 1 < argc) only = argv[++i];
        else if (a == "--times" && i + 1 < argc) times = argv[++i];
        else if (a == "--record-times" && i + 1 < argc) recordFrom = argv[++i];
        else if (a == "--check") check = true;
        else if (a == "--check-times") checkTimes = true;
        else {
            std::fprintf(stderr,
                         "usage: level_generator --out <data folder> [--list <name>] [--times <file>]\n"
                         "     | --check [--data <data folder>]\n"
                         "     | --record-times <proof log folder> --times <file> [--data <data folder>]\n"
                         "     | --check-times --times <file> [--data <data folder>]\n");
            return 2;
        }
    }
    if (!out.empty()) Resources::SetDataRoot(out);
    // The proven times live beside the tools that use them.
    if (times.empty()) times = (std::filesystem::path(out.empty() ? std::filesystem::path("data") : out) / ".." / "tools" /
                                "autopilot_times.json").lexically_normal();
    if (!recordFrom.empty()) return RecordTimes(recordFrom, times);
    if (!ReadProvenTimes(times))
        std::fprintf(stderr, "level_generator: no proven times in %s; time limits come from the par estimates\n", times.string().c_str());
    if (checkTimes) return CheckTimes();
    const PieceCatalogue& cat = PieceCatalogue::Shipped();
    if (cat.empty()) return 1;
    if (check) return CheckAll(cat);
    if (out.empty()) {
        std::fprintf(stderr, "level_generator: give --out <data folder> or --check\n");
        return 2;
    }
    SpeedFacts sp = ReadSpeedFacts();
    if (only == "lobby_portals") return WritePortals(cat, sp, out);
    for (auto& info : Lists()) {
        if (!only.empty() && only != info.list) continue;
        if (WriteList(cat, sp, info, out) != 0) return 1;
    }
    return 0;
}
