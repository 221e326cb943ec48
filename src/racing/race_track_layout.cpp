/*
 * Turns a track's JSON text into a checked RaceTrackLayout and back. Parse is strict about what a
 * race cannot do without (road width, centre line, grid) and fails with a message, while faulty
 * cameras, scenery and checkpoints are dropped one by one. The lap length is measured from the
 * centre points, so the checkpoint distances can be tested against it. ToJson rounds the numbers
 * and lays the text out by hand.
 */
#include "racing/race_track_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/engine/resources.h"
#include "stunt/level_json.h"

namespace orin {

namespace {
using Json = nlohmann::ordered_json;

// Writes out only once all three numbers have passed, so a failed read leaves the caller's vector
// as it was.
bool ReadVec(const Json& v, Vec3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    // Within a few hundred kilometres of the origin: the game's world, not any number at all.
    for (size_t i = 0; i < 3; ++i)
        if (!v[i].is_number() || !std::isfinite(v[i].get<double>()) || std::fabs(v[i].get<double>()) > 1e6) return false;
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
}

bool ReadPose(const Json& v, TrackPose& out) {
    if (!v.is_object()) return false;
    auto p = v.find("position");
    auto h = v.find("heading");
    if (p == v.end() || !ReadVec(*p, out.position)) return false;
    if (h != v.end()) {
        // The heading is optional and stays as it was when absent, but one that is present and bad
        // fails the whole pose. The negated comparison also turns away NaN.
        if (!h->is_number() || !(std::fabs(h->get<double>()) <= 3600)) return false;
        out.heading = h->get<float>();
    }
    return true;
}

// Rounds to two decimals: 12.3456 becomes 12.35.
Json Vec(const Vec3& v) {
    auto r = [](float f) { return std::round(f * 100.0f) / 100.0f; };
    return Json::array({r(v.x), r(v.y), r(v.z)});
}

// Returns false so that ReadVec-style code and Parse can share the pattern; Parse writes "return
// Fail(...), std::nullopt", where the comma runs Fail first and then yields the empty result.
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}
}  // namespace

float RaceTrackLayout::LoopLength(const std::vector<Vec3>& c) {
    float L = 0;
    // The modulo joins the last point to the first: four corners of a 10 m square give 40, not 30.
    // An empty list gives 0, as the loop body never runs.
    for (size_t i = 0; i < c.size(); ++i) L += Vec3::Distance(c[i], c[(i + 1) % c.size()]);
    return L;
}

std::string RaceTrackLayout::FileName(int index) {
    char buf[64];
    // %02d sets a minimum width, so index 8 gives track_09 and index 99 gives track_100.
    std::snprintf(buf, sizeof buf, "levels/racing/track_%02d.json", index + 1);
    return buf;
}

std::optional<RaceTrackLayout> RaceTrackLayout::LoadShipped(int index, std::string* error) {
    auto text = Resources::LoadText(FileName(index));
    if (!text) {
        if (error) *error = "no file " + FileName(index);
        return std::nullopt;
    }
    return Parse(*text, error);
}

std::optional<RaceTrackLayout> RaceTrackLayout::Parse(std::string_view text, std::string* error) {
    auto doc = level_json::ParseObject(text, error);
    if (!doc) return std::nullopt;
    const Json& j = *doc;
    RaceTrackLayout t;
    // A missing key or a value that is not text leaves the field's default in place.
    auto str = [&](const char* k, std::string& out) {
        auto it = j.find(k);
        if (it != j.end() && it->is_string()) out = it->get<std::string>();
    };
    str("name", t.name);
    str("environment", t.environment);
    if (auto it = j.find("roadWidth"); it != j.end() && it->is_number()) t.roadWidth = it->get<float>();
    // A missing or non-numeric width has kept the default of 14 and passes; only a number outside
    // the range fails.
    if (!(t.roadWidth >= 6 && t.roadWidth <= 40)) return Fail(error, "roadWidth: expected 6..40 m"), std::nullopt;
    auto centre = j.find("centre");
    if (centre == j.end() || !centre->is_array() || centre->size() < 8)
        return Fail(error, "centre: expected at least 8 points"), std::nullopt;
    for (size_t i = 0; i < centre->size(); ++i) {
        Vec3 p;
        if (!ReadVec((*centre)[i], p)) return Fail(error, "centre[" + std::to_string(i) + "]: expected 3 numbers"), std::nullopt;
        t.centre.push_back(p);
    }
    if (auto it = j.find("advisedSpeed"); it != j.end() && it->is_array()) {
        for (auto& v : *it) t.advisedSpeed.push_back(v.is_number() ? std::clamp(v.get<float>(), 0.0f, 1000.0f) : 0.0f);
        // Keeps one speed per centre point. With 10 points and 7 speeds the last three become 0,
        // and surplus speeds are cut. Without the key the list stays empty, so its size is either
        // 0 or that of centre.
        t.advisedSpeed.resize(t.centre.size(), 0.0f);
    }
    auto grid = j.find("grid");
    // At least one slot is required, because the time trial's start may fall back on grid.front()
    // further down.
    if (grid == j.end() || !grid->is_array() || grid->empty()) return Fail(error, "grid: expected spawn points"), std::nullopt;
    for (size_t i = 0; i < grid->size(); ++i) {
        TrackPose p;
        if (!ReadPose((*grid)[i], p)) return Fail(error, "grid[" + std::to_string(i) + "]: expected a pose"), std::nullopt;
        t.grid.push_back(p);
    }
    // Measured here, not read from the file's "length" value, and needed before the checkpoints
    // are filtered.
    t.length = LoopLength(t.centre);
    if (auto it = j.find("checkpoints"); it != j.end() && it->is_array())
        for (auto& v : *it)
            if (v.is_number()) {
                float d = v.get<float>();
                // On a lap of 2000 m, 0 and 2000 are both dropped, being the same point on the
                // closed loop. The rest keep the file's order.
                if (d > 0 && d < t.length) t.checkpoints.push_back(d);
            }
    if (auto it = j.find("timeTrialStart"); it != j.end()) {
        // Only a missing start falls back on the first grid slot; one that is present but
        // malformed fails the track.
        if (!ReadPose(*it, t.timeTrialStart)) return Fail(error, "timeTrialStart: expected a pose"), std::nullopt;
    } else {
        t.timeTrialStart = t.grid.front();
    }
    if (auto it = j.find("cinematicCameras"); it != j.end() && it->is_array())
        for (auto& v : *it) {
            Vec3 p;
            if (ReadVec(v, p)) t.cinematicCameras.push_back(p);
        }
    if (auto it = j.find("scenery"); it != j.end() && it->is_array())
        for (auto& v : *it) {
            if (!v.is_object()) continue;
            TrackScenery s;
            auto piece = v.find("piece");
            auto pos = v.find("position");
            // A piece needs a name and a position, and is skipped without either. Heading and
            // scale may be missing; a heading beyond 3600 degrees is ignored, while a scale is
            // pulled into 0.1 to 10, so 25 becomes 10.
            if (piece == v.end() || !piece->is_string() || pos == v.end() || !ReadVec(*pos, s.position)) continue;
            s.piece = piece->get<std::string>();
            if (auto h = v.find("heading"); h != v.end() && h->is_number() && std::fabs(h->get<double>()) <= 3600) s.heading = h->get<float>();
            if (auto k = v.find("scale"); k != v.end() && k->is_number()) s.scale = std::clamp(k->get<float>(), 0.1f, 10.0f);
            t.scenery.push_back(s);
        }
    return t;
}

std::string RaceTrackLayout::ToJson() const {
    // The ordered JSON type keeps keys in the order they are added, so the order of the lines
    // below is the order in the file.
    Json j;
    j["name"] = name;
    j["environment"] = environment;
    j["roadWidth"] = roadWidth;
    j["length"] = std::round(length);
    Json c = Json::array();
    for (const Vec3& p : centre) c.push_back(Vec(p));
    j["centre"] = c;
    Json sp = Json::array();
    for (float s : advisedSpeed) sp.push_back(std::round(s));
    j["advisedSpeed"] = sp;
    auto pose = [](const TrackPose& p) {
        Json o;
        o["position"] = Vec(p.position);
        o["heading"] = std::round(p.heading * 10.0f) / 10.0f;
        return o;
    };
    Json g = Json::array();
    for (const TrackPose& p : grid) g.push_back(pose(p));
    j["grid"] = g;
    Json cps = Json::array();
    for (float d : checkpoints) cps.push_back(std::round(d));
    j["checkpoints"] = cps;
    j["timeTrialStart"] = pose(timeTrialStart);
    Json cams = Json::array();
    for (const Vec3& p : cinematicCameras) cams.push_back(Vec(p));
    j["cinematicCameras"] = cams;
    Json sc = Json::array();
    for (const TrackScenery& s : scenery) {
        Json o;
        o["piece"] = s.piece;
        o["position"] = Vec(s.position);
        o["heading"] = std::round(s.heading);
        // Left out at 1, which is the value Parse gives a piece without a scale.
        if (s.scale != 1) o["scale"] = std::round(s.scale * 100.0f) / 100.0f;
        sc.push_back(o);
    }
    j["scenery"] = sc;
    // One point per line keeps the files readable and their diffs small.
    std::string out = "{\n";
    size_t n = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++n) {
        // Keys go out unescaped, which works because each is a plain literal set above. A key with
        // quotes or backslashes would need dump() as the values do.
        out += "  \"" + it.key() + "\": ";
        // The first element decides the layout: lists of points or objects get a line per element,
        // plain number lists stay on one line. The empty check comes first because front() needs
        // an element; an empty list is written by dump() as [].
        if (it->is_array() && !it->empty() && (it->front().is_array() || it->front().is_object())) {
            out += "[\n";
            for (size_t i = 0; i < it->size(); ++i) out += "    " + (*it)[i].dump() + (i + 1 < it->size() ? ",\n" : "\n");
            out += "  ]";
        } else {
            out += it->dump();
        }
        out += n + 1 < j.size() ? ",\n" : "\n";
    }
    out += "}\n";
    return out;
}

}  // namespace orin
