// Road pieces: decks (straights, slopes, platforms), curves (flat, climbing, banked, hairpins),
// ramps (take-off and landing wedges), wooden plank tracks, the loop and the flip-up ramp. The
// driving surface follows the catalogue's road shape exactly (the same curves the level
// generator and the course check use); the collider is that surface with its sides, kerbs and
// lines are only painted on.
#include <algorithm>
#include <cmath>

#include "content/pieces/piece_common.h"
#include "content/pieces/piece_templates.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_player.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody.h"
#include "stunt/piece_catalogue.h"
#include "stunt/road_geometry.h"

namespace orin::pieces {

namespace {

constexpr float kTau = 2.0f * kPi;

// One cross-section of the road: centre of the surface and its frame, metres from the entry.
struct Station {
    // Frame() makes f (along the road), r (to the right) and u (out of the surface) unit length
    // and square to each other. d is the distance driven so far, which places stripes, dashes and
    // pillars.
    Vec3 p, f, r, u;
    float d = 0;
};

Station Frame(const Vec3& p, const Vec3& f, const Vec3& upHint, float d) {
    Station s;
    s.p = p;
    s.f = f.Normalized();
    // The hint need not be square to the road: r is taken from it first, then u is worked out
    // again from f and r. It must not be parallel to f, or r has no direction. For f along +Z and
    // the hint straight up, r is +X.
    s.r = Vec3::Cross(upHint, s.f).Normalized();
    s.u = Vec3::Cross(s.f, s.r).Normalized();
    s.d = d;
    return s;
}

std::vector<Station> HermiteStations(const RoadShape& s) {
    bool flat = std::fabs(s.rise) < 1e-4f && std::fabs(s.entryPitch) < 1e-3f && std::fabs(s.exitPitch) < 1e-3f;
    // A level road needs just its two ends. Others get about one segment per metre within limits:
    // 30 m gives 30 segments, 5 m gives 8 and 100 m gives 64.
    int n = flat ? 1 : std::clamp(static_cast<int>(s.length / 1.0f), 8, 64);
    std::vector<Station> out;
    float dist = 0;
    Vec3 prev;
    for (int i = 0; i <= n; ++i) {
        float z = s.length * static_cast<float>(i) / static_cast<float>(n);
        Vec3 p{0, road::Height(s, z), z};
        // Distance is summed along the chords, so on a slope d grows faster than z and the
        // markings keep their length on the surface.
        if (i > 0) dist += Vec3::Distance(prev, p);
        prev = p;
        out.push_back(Frame(p, {0, road::Slope(s, z), 1}, Vec3::Up(), dist));
    }
    return out;
}

// The arc starts at the origin heading along +Z, and a positive turn bends it towards +X. A turn
// of 90 degrees with radius 20 ends at x 20, z 20, heading along +X, after an arc of about 31.4 m.
std::vector<Station> ArcStations(const RoadShape& s) {
    float sweep = std::fabs(s.turn) * kDeg2Rad;
    float sg = s.turn > 0 ? 1.0f : -1.0f;
    float arcLen = sweep * s.radius;
    // Height gained per metre of arc; a zero-length arc is kept from dividing by zero.
    float grade = arcLen > 0 ? s.rise / arcLen : 0;
    // About three degrees per segment: 90 degrees gives 30 segments, while a 10 degree bend still
    // gets 6.
    int n = std::clamp(static_cast<int>(std::fabs(s.turn) / 3.0f), 6, 90);
    float bank = s.bank * kDeg2Rad;
    std::vector<Station> out;
    for (int i = 0; i <= n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        float phi = t * sweep;
        Vec3 p{sg * (s.radius - s.radius * std::cos(phi)), s.rise * t, s.radius * std::sin(phi)};
        // The horizontal part has length one, so adding the grade as the vertical part gives the
        // true slope. Frame() normalises the result.
        Vec3 f{sg * std::sin(phi), grade, std::cos(phi)};
        Vec3 toCentre{sg * std::cos(phi), 0, -std::sin(phi)};
        // Banked curves lean into the turn: the outer edge stands higher. The lean builds up over
        // the first and eases off over the last part of the arc, so both ends lie flat and meet
        // the road before and after without a step across the lane.
        float ease = std::clamp(std::min(t, 1.0f - t) / 0.3f, 0.0f, 1.0f);
        // Smoothstep gives the lean a gentle start and finish. With a bank of 20 degrees, t = 0.15
        // gives 0.5, which stays 0.5 and leans 10 degrees; from t = 0.3 to 0.7 the full 20 apply.
        ease = ease * ease * (3.0f - 2.0f * ease);
        float lean = bank * ease;
        Vec3 up = Vec3::Up() * std::cos(lean) + toCentre * std::sin(lean);
        // This distance is measured along the flat arc, so the climb is not counted.
        out.push_back(Frame(p, f, up, t * arcLen));
    }
    return out;
}

std::vector<Station> LoopStations(const RoadShape& s) {
    // The length covers the flat run before and after the ring, half each; the ring comes on top.
    // Length 20 and radius 6 give a run of 10, a ring of about 37.7 and a final distance of about
    // 57.7.
    float run = s.length * 0.5f, R = s.radius, ring = kTau * R;
    std::vector<Station> out;
    out.push_back(Frame({0, 0, 0}, Vec3::Forward(), Vec3::Up(), 0));
    int n = 72;
    for (int i = 0; i <= n; ++i) {
        float a = kTau * static_cast<float>(i) / static_cast<float>(n);
        float u = a / kTau;
        // The ring stands over the end of the first run and drifts sideways by `offset` in one
        // turn, so the way out lies beside the way in. A quarter of the way round, the point is at
        // height R, a quarter of the offset across and R beyond the run.
        Vec3 p{s.offset * u, R - R * std::cos(a), run + R * std::sin(a)};
        Vec3 f{s.offset / ring, std::sin(a), std::cos(a)};
        Vec3 centre{s.offset * u, R, run};
        // The hint points at the ring's centre, so the surface faces inward all the way round.
        // World up would not do: it is parallel to the road where the road climbs vertically, and
        // on the wrong side at the top.
        out.push_back(Frame(p, f, (centre - p).Normalized(), run + ring * u));
    }
    out.push_back(Frame({s.offset, 0, 2 * run}, Vec3::Forward(), Vec3::Up(), 2 * run + ring));
    return out;
}

std::vector<Station> StationsFor(const RoadShape& s) {
    if (s.profile == "arc") return ArcStations(s);
    if (s.profile == "loop") return LoopStations(s);
    // Any other profile name is built as a straight road from its rise and pitches.
    return HermiteStations(s);
}

struct RoadLook {
    Color surface, lines, kerb, kerbAlt, side, stripes, dark, wall;
    bool kerbs = true, stripesAcross = false, planks = false, laneDashes = false, edgeHazard = false;
    float shoulder = 0.75f, kerbHeight = 0.12f, wallHeight = 0;
    float pipeRadius = 0;  // half-pipes: walls curving up from both edges of the floor
    Color wallAlt;
    // The number of lanes rather than of lines: 2 paints one divider down the middle, and 1 or
    // less paints none.
    int laneLines = 0;
    float baseY = 0;    // wedges: the body reaches down to this height (below the lowest surface)
    bool wedge = false;
};

// A point x metres to the right of the centre line and y metres out along the surface normal, so
// whatever is placed with it leans and turns with the road.
Vec3 At(const Station& s, float x, float y) { return s.p + s.r * x + s.u * y; }

// The road between consecutive stations: surface, paint, kerbs, sides, underside and ends.
void BuildRoadMesh(PieceMesh& m, const std::vector<Station>& st, const RoadShape& shape, const RoadLook& look) {
    // Needs at least two stations: the loop joins neighbours, and the end faces read the first and
    // last. Each pattern below takes one colour per segment, chosen by the distance at the
    // segment's middle.
    float hw = shape.width * 0.5f, th = shape.thickness;
    // The flat surface inside the kerbs: a width of 10 with a shoulder of 0.75 reaches 4.25 to
    // either side.
    float kerbIn = look.kerbs ? hw - look.shoulder : hw;
    const float lift = 0.012f;  // paint sits a hair above the surface
    for (size_t i = 0; i + 1 < st.size(); ++i) {
        const Station &a = st[i], &b = st[i + 1];
        Vec3 upMid = (a.u + b.u).Normalized();
        float dMid = (a.d + b.d) * 0.5f;
        // Driving surface (collider across the full width).
        Color surf = look.surface;
        // Stripes change every 2 m: a middle at 3 m gives 1, which is odd, so that segment takes
        // the stripe colour.
        if (look.stripesAcross) surf = (static_cast<int>(dMid / 2.0f) % 2 == 0) ? look.surface : look.stripes;
        // Comes second so that planks win where both flags are set, as on a plank wedge. One 0.4 m
        // step in three is dark: 2.5 m gives 6 and is dark, 3.5 m gives 8 and is not.
        if (look.planks) surf = (static_cast<int>(dMid / 0.4f) % 3 == 0) ? look.dark : look.surface;
        m.QuadFacing(At(a, -kerbIn, 0), At(b, -kerbIn, 0), At(b, kerbIn, 0), At(a, kerbIn, 0), surf, upMid, false);
        // The quad that goes into the collider spans the full width; paint and kerbs are left out
        // of it, so wheels run over them as if they were flat.
        m.QuadFacing(At(a, -hw, 0), At(b, -hw, 0), At(b, hw, 0), At(a, hw, 0), surf, upMid, true);
        if (look.kerbs) {
            bool alt = static_cast<int>(dMid / 2.0f) % 2 == 1;
            Color k = alt ? look.kerbAlt : look.kerb;
            for (float sg : {-1.0f, 1.0f}) {
                float x0 = sg * kerbIn, x1 = sg * hw;
                m.QuadFacing(At(a, x0, look.kerbHeight), At(b, x0, look.kerbHeight), At(b, x1, look.kerbHeight),
                             At(a, x1, look.kerbHeight), k, upMid);
                // The upright inner side of the kerb, which faces the middle of the road.
                m.QuadFacing(At(a, x0, 0), At(b, x0, 0), At(b, x0, look.kerbHeight), At(a, x0, look.kerbHeight),
                             ShadeColor(k, 0.8f), a.r * -sg);
            }
        }
        if (look.edgeHazard) {
            // Platforms: hazard stripes along both edges.
            bool alt = static_cast<int>(dMid / 1.5f) % 2 == 1;
            for (float sg : {-1.0f, 1.0f}) {
                // The band runs from 0.9 m to 0.15 m inside the edge: on a road 10 m wide, from
                // 4.1 to 4.85.
                float x0 = sg * (hw - 0.9f), x1 = sg * (hw - 0.15f);
                m.QuadFacing(At(a, x0, lift), At(b, x0, lift), At(b, x1, lift), At(a, x1, lift),
                             alt ? look.stripes : look.dark, upMid);
            }
        }
        // Lane paint: solid edge lines and dashed lane dividers.
        if (!look.planks && !look.stripesAcross && !look.edgeHazard) {
            for (float sg : {-1.0f, 1.0f}) {
                float x = sg * (kerbIn - 0.35f);
                m.QuadFacing(At(a, x - 0.09f, lift), At(b, x - 0.09f, lift), At(b, x + 0.09f, lift),
                             At(a, x + 0.09f, lift), look.lines, upMid);
            }
            int lanes = std::max(1, look.laneLines);
            for (int l = 1; l < lanes; ++l) {
                // Dashes and gaps are 3 m each: a segment whose middle lies between 3 and 6 m is
                // left unpainted.
                if (static_cast<int>(dMid / 3.0f) % 2 == 1) continue;
                // Splits the width inside the kerbs evenly. With kerbIn 4.25, two lanes put the
                // divider at 0 and three put them at about -1.42 and 1.42.
                float x = -kerbIn + 2 * kerbIn * static_cast<float>(l) / static_cast<float>(lanes);
                m.QuadFacing(At(a, x - 0.1f, lift), At(b, x - 0.1f, lift), At(b, x + 0.1f, lift), At(a, x + 0.1f, lift),
                             look.lines, upMid);
            }
        }
        if (look.stripesAcross && !look.planks) {
            for (float sg : {-1.0f, 1.0f}) {
                float x = sg * (hw - 0.3f);
                m.QuadFacing(At(a, x - 0.12f, lift), At(b, x - 0.12f, lift), At(b, x + 0.12f, lift),
                             At(a, x + 0.12f, lift), look.lines, upMid);
            }
        }
        // Sides and underside: a thin slab, or a wedge body down to its base.
        for (float sg : {-1.0f, 1.0f}) {
            Vec3 out = a.r * sg;
            if (look.wedge) {
                Vec3 a0 = At(a, sg * hw, 0), b0 = At(b, sg * hw, 0);
                // The lower corners go straight down in world Y rather than along the surface
                // normal, so neighbouring segments share them and the body stands on a level base.
                Vec3 a1{a0.x, look.baseY, a0.z}, b1{b0.x, look.baseY, b0.z};
                m.QuadFacing(a0, b0, b1, a1, look.side, out, true);
            } else {
                m.QuadFacing(At(a, sg * hw, 0), At(b, sg * hw, 0), At(b, sg * hw, -th), At(a, sg * hw, -th), look.side, out,
                             true);
            }
            if (look.pipeRadius > 0) {
                // A quarter circle from the floor's edge up to a vertical lip, in bands of two
                // colours; part of the collider, so a car that drifts wide rides up the wall.
                const int bands = 6;
                float R = look.pipeRadius;
                bool alt = static_cast<int>(dMid / 4.0f) % 2 == 1;
                for (int k = 0; k < bands; ++k) {
                    // t is the angle up the quarter circle, from 0 at the floor to 90 degrees at
                    // the lip. For a half-width of 5 and R = 4, band 2 covers 30 to 45 degrees:
                    // from x 7, height 0.54 to x 7.83, height 1.17.
                    float t0 = (kPi * 0.5f) * static_cast<float>(k) / bands, t1 = (kPi * 0.5f) * static_cast<float>(k + 1) / bands;
                    float x0 = sg * (hw + R * std::sin(t0)), y0 = R * (1 - std::cos(t0));
                    float x1 = sg * (hw + R * std::sin(t1)), y1 = R * (1 - std::cos(t1));
                    // The direction from the middle of the band to the circle's centre, which
                    // makes the driven side the visible one.
                    Vec3 inward = a.u * std::cos(t0 + (t1 - t0) * 0.5f) - a.r * (sg * std::sin(t0 + (t1 - t0) * 0.5f));
                    // The two colours alternate up the wall and swap every 4 m along the road,
                    // giving a chequered pattern.
                    Color c = (k % 2 == 0) != alt ? look.wall : look.wallAlt;
                    m.QuadFacing(At(a, x0, y0), At(b, x0, y0), At(b, x1, y1), At(a, x1, y1), c, inward, true);
                }
                // The lip, outer skin and underside that follow close the wall to the eye but are
                // not part of the collider.
                float xl = sg * (hw + R), xo = sg * (hw + R + 0.4f);
                m.QuadFacing(At(a, xl, R), At(b, xl, R), At(b, xo, R), At(a, xo, R), ShadeColor(look.wall, 1.1f), upMid);
                m.QuadFacing(At(a, xo, -th), At(b, xo, -th), At(b, xo, R), At(a, xo, R), ShadeColor(look.side, 0.9f), out);
                m.QuadFacing(At(a, sg * hw, -th), At(b, sg * hw, -th), At(b, xo, -th), At(a, xo, -th),
                             ShadeColor(look.side, 0.6f), -upMid);
            }
            // An upright wall 0.25 m thick, standing just outside the surface. Inner, outer and
            // top faces collide; the bottom strip is only drawn. Built with At(), it turns with
            // the road and so stays beside the car when the loop is upside down.
            if (look.wallHeight > 0) {
                float x0 = sg * hw, x1 = sg * (hw + 0.25f);
                m.QuadFacing(At(a, x0, 0), At(b, x0, 0), At(b, x0, look.wallHeight), At(a, x0, look.wallHeight), look.wall,
                             -out, true);
                m.QuadFacing(At(a, x1, -th), At(b, x1, -th), At(b, x1, look.wallHeight), At(a, x1, look.wallHeight),
                             ShadeColor(look.wall, 0.8f), out, true);
                m.QuadFacing(At(a, x0, look.wallHeight), At(b, x0, look.wallHeight), At(b, x1, look.wallHeight),
                             At(a, x1, look.wallHeight), ShadeColor(look.wall, 1.1f), upMid, true);
                m.QuadFacing(At(a, x0, -th), At(b, x0, -th), At(b, x1, -th), At(a, x1, -th), ShadeColor(look.wall, 0.6f),
                             -upMid, false);
            }
        }
        if (look.wedge) {
            Vec3 a0 = At(a, -hw, 0), b0 = At(b, -hw, 0), a1 = At(a, hw, 0), b1 = At(b, hw, 0);
            // The floor of the wedge lies at baseY whatever the slope above it, so it faces world
            // down and not away from the surface.
            m.QuadFacing({a0.x, look.baseY, a0.z}, {a1.x, look.baseY, a1.z}, {b1.x, look.baseY, b1.z},
                         {b0.x, look.baseY, b0.z}, ShadeColor(look.side, 0.6f), Vec3::Down(), true);
        } else {
            m.QuadFacing(At(a, -hw, -th), At(a, hw, -th), At(b, hw, -th), At(b, -hw, -th), ShadeColor(look.side, 0.7f),
                         -upMid, true);
        }
    }
    // End faces.
    for (int end = 0; end < 2; ++end) {
        const Station& s = end == 0 ? st.front() : st.back();
        Vec3 out = end == 0 ? -s.f : s.f;
        if (look.wedge) {
            Vec3 l = At(s, -hw, 0), r = At(s, hw, 0);
            // An end less than 2 cm tall is left open instead of getting a sliver of a face.
            if (std::fabs(l.y - look.baseY) > 0.02f)
                m.QuadFacing(l, r, {r.x, look.baseY, r.z}, {l.x, look.baseY, l.z}, ShadeColor(look.side, 0.85f), out, true);
        } else {
            m.QuadFacing(At(s, -hw, 0), At(s, hw, 0), At(s, hw, -th), At(s, -hw, -th), ShadeColor(look.side, 0.85f), out,
                         true);
        }
    }
}

// Concrete pillars from under the deck down to the ground, `spacing` apart.
void BuildSupports(PieceMesh& m, const std::vector<Station>& st, const RoadShape& shape, const PieceInfo& info,
                   bool wedge) {
    auto it = info.raw.find("supports");
    // Pieces without a "supports" object get no pillars, and neither do wedges, whose body already
    // reaches down to its base.
    if (it == info.raw.end() || !it->is_object() || wedge) return;
    float spacing = it->value("spacing", 20.0f), size = it->value("size", 1.4f), depth = it->value("depth", 30.0f);
    Color c = ColorFrom(it->value("color", std::string("#c9c2b4")), Color::RGB255(201, 194, 180));
    // Very small, zero or negative spacing ends here; the loop below would otherwise place a huge
    // number of pillars or never finish.
    if (spacing <= 0.5f || st.size() < 2) return;
    float total = st.back().d;
    // Starts half a spacing in, or at the middle of a short road. With a spacing of 20, a 60 m
    // road gets pairs at 10, 30 and 50, and a 15 m road gets a single pair at 7.5.
    for (float d = std::min(spacing * 0.5f, total * 0.5f); d < total; d += spacing) {
        // Finds the segment that holds d. The limit stops at the last segment, so i + 1 is a valid
        // station.
        size_t i = 0;
        while (i + 2 < st.size() && st[i + 1].d < d) ++i;
        const Station &a = st[i], &b = st[i + 1];
        // How far along the segment d lies; stations with the same distance give 0 instead of a
        // division by zero.
        float t = b.d > a.d ? (d - a.d) / (b.d - a.d) : 0;
        Vec3 p = Vec3::LerpUnclamped(a.p, b.p, t);
        if (a.u.y < 0.7f) continue;  // not under the loop's ring or steep parts
        float top = p.y - shape.thickness;
        for (float sg : {-1.0f, 1.0f}) {
            // The legs stand 0.3 of the width either side of the centre, so 3 m on a 10 m road.
            // The sideways lean of the road is left out of their height, which keeps both tops
            // level under a banked deck.
            Vec3 base{p.x + a.r.x * sg * shape.width * 0.3f, top - depth, p.z + a.r.z * sg * shape.width * 0.3f};
            m.Box({base.x, top - depth * 0.5f, base.z}, {size, depth, size}, c);
        }
        // A crossbeam joins the two legs just below the slab. Like the legs, it is drawn without
        // collision.
        m.Box({p.x, top - 0.5f, p.z}, {shape.width * 0.75f, 1.0f, size * 1.1f}, ShadeColor(c, 0.9f));
    }
}

// Colours and sizes are read first with general defaults; the shape blocks below then overrule
// them, and more than one can apply. A plank wedge matches the first two and ends up with both
// stripesAcross and planks set.
RoadLook LookFor(const PieceInfo& info) {
    RoadLook k;
    k.surface = Col(info, "surface", Color::RGB255(58, 61, 68));
    k.lines = Col(info, "lines", Color::RGB255(245, 245, 240));
    k.kerb = Col(info, "kerb", Color::RGB255(226, 59, 46));
    k.kerbAlt = Col(info, "kerbAlt", Color::RGB255(245, 245, 240));
    k.side = Col(info, "side", Color::RGB255(154, 160, 168));
    k.stripes = Col(info, "stripes", Color::RGB255(255, 198, 41));
    // Falls back to the entry's "edge" colour before the fixed default.
    k.dark = Col(info, "dark", Col(info, "edge", Color::RGB255(60, 63, 69)));
    k.wall = Col(info, "wall", Color::RGB255(226, 59, 46));
    k.shoulder = Num(info, "shoulder", 0.75f);
    k.kerbHeight = Num(info, "kerbHeight", 0.12f);
    k.laneLines = static_cast<int>(Num(info, "laneLines", 2));
    const std::string& shape = info.shape;
    if (shape == "wedge" || shape == "plank_wedge" || shape == "flip_panel") {
        k.kerbs = false;
        k.stripesAcross = true;
    }
    if (shape == "plank_deck" || shape == "plank_wedge") {
        k.kerbs = false;
        k.planks = true;
    }
    // Chosen by piece name and not by shape, so renaming either piece would give it back its
    // kerbs.
    if (info.name == "Platform" || info.name == "DockRamp") {
        k.kerbs = false;
        k.edgeHazard = true;
    }
    if (shape == "pipe_deck") {
        k.kerbs = false;
        k.pipeRadius = Num(info, "pipeRadius", 4.0f);
        // Read a second time because a pipe has its own default colour; a wall colour given in the
        // catalogue still wins.
        k.wall = Col(info, "wall", Color::RGB255(0, 163, 224));
        k.wallAlt = Col(info, "wallAlt", Color::RGB255(232, 244, 250));
    }
    if (shape == "loop") {
        k.kerbs = false;
        k.wallHeight = Num(info, "sideWallHeight", 1.2f);
        k.wall = Col(info, "wall", Color::RGB255(226, 59, 46));
    }
    return k;
}

}  // namespace

GameObject* BuildRoadPiece(const PieceInfo& info) {
    // The null returns come before any object is created, so a refused piece leaves nothing
    // behind.
    if (!info.road) return nullptr;
    const RoadShape& shape = *info.road;
    RoadLook look = LookFor(info);
    auto stations = StationsFor(shape);
    if (stations.size() < 2) return nullptr;
    look.wedge = info.kind == "ramp" && info.shape != "plank_wedge";
    if (look.wedge) {
        // Starts from 0, the entry height. A ramp that only climbs gets a base one thickness below
        // the entry; one that drops to -3 with thickness 0.5 gets a base at -3.5.
        float lowest = 0;
        for (auto& s : stations) lowest = std::min(lowest, s.p.y);
        look.baseY = lowest - shape.thickness;
    }

    GameObject* root = GameObject::Create(info.name);
    if (info.shape == "flip_panel") {
        // The panel lies flat on the road until a car comes; then it swings up about its entry
        // edge into a kicker. The trigger volume (with the device) is the panel's parent.
        GameObject* holder = GameObject::Create("Trigger", root);
        AddTrigger(holder, info);
        GameObject* panel = GameObject::Create("Panel", holder);
        // The panel is modelled level because its slope comes from the animation; built with its
        // rise, it would be tilted twice.
        RoadShape flat = shape;
        flat.rise = 0;
        flat.entryPitch = flat.exitPitch = 0;
        RoadLook panelLook = look;
        // Copies share this mesh by piece name, while the objects, body and animation around it
        // are made anew for each. The recipe may capture locals by reference since CachedMesh runs
        // it before returning and does not keep it.
        const BuiltMesh& built = CachedMesh(info.name, [&](PieceMesh& m) {
            BuildRoadMesh(m, HermiteStations(flat), flat, panelLook);
            // Hinge brackets at the entry.
            for (float sg : {-1.0f, 1.0f})
                m.Box({sg * flat.width * 0.42f, -0.15f, 0.1f}, {0.5f, 0.3f, 0.3f}, ShadeColor(look.side, 0.7f));
        });
        auto* rb = panel->AddComponent<Rigidbody>();
        // Kinematic, so the animation alone turns the panel and a car's weight does not push it
        // down.
        rb->isKinematic = true;
        // The panel is on the Ground layer although its parent, the trigger, is on IgnoreRaycast;
        // this is why the two are separate objects.
        AttachMesh(panel, built, SolidMaterial(), true, LayerMask::Ground);
        float raised = Num(info, "raisedAngle", 14), rest = Num(info, "restAngle", 0), dur = Num(info, "duration", 0.45f);
        if (auto anim = info.raw.find("animation"); anim != info.raw.end() && anim->is_object()) {
            // A figure in the "animation" object wins; otherwise the one read above stays.
            raised = anim->value("raisedAngle", raised);
            rest = anim->value("restAngle", rest);
            dur = anim->value("duration", dur);
        }
        // The same pose as the first key, so the panel does not jump when the animation starts.
        // The minus sign turns a positive catalogue angle into a lift of the far end.
        panel->transform().SetLocalRotation(Quat::Euler(-rest, 0, 0));
        auto controller = std::make_shared<AnimationController>();
        controller->name = info.name;
        AnimationClip clip;
        clip.name = "Ramp";
        AnimationTrack track;
        track.animatePosition = false;
        track.smooth = true;
        // Two keys make the whole swing. With the defaults the panel goes from 0 to 14 degrees in
        // 0.45 s. Positions are not animated, so the zero vectors merely fill the keys.
        track.keys = {{0, Vec3::Zero(), Quat::Euler(-rest, 0, 0)}, {dur, Vec3::Zero(), Quat::Euler(-raised, 0, 0)}};
        clip.tracks.push_back(track);
        controller->states.push_back(clip);
        auto* player = panel->AddComponent<AnimationPlayer>();
        player->controller = controller;
        // Disabled at first, so the ramp stays at rest until something enables the player.
        player->SetEnabled(false);
        // Installed on the holder because that object has the trigger collider, and last, when the
        // panel and its player already exist below it.
        InstallCatalogueComponents(info, holder);
        return root;
    }

    const BuiltMesh& built = CachedMesh(info.name, [&](PieceMesh& m) {
        BuildRoadMesh(m, stations, shape, look);
        BuildSupports(m, stations, shape, info, look.wedge);
    });
    // The root itself carries the mesh and collider here, so the whole road counts as Ground.
    AttachMesh(root, built, SolidMaterial(), true, LayerMask::Ground);
    if (info.hasTrigger) {
        // A lip volume (barrel-roll ramps) with its device, on a child of its own.
        GameObject* holder = GameObject::Create("Trigger", root);
        // AddTrigger changes the layer of the object it is given. On the root it would take the
        // road off the Ground layer.
        AddTrigger(holder, info);
        InstallCatalogueComponents(info, holder);
    } else {
        // Without a trigger volume the components sit next to the road's own mesh and collider.
        InstallCatalogueComponents(info, root);
    }
    return root;
}

}  // namespace orin::pieces
