/*
 * Turns the piece list's JSON into checked PieceInfo records, kept in file order and searched by
 * name. Parse stops at the first bad entry and returns no partial catalogue, only an error with a
 * path such as pieces[3].road.width. Shipped parses the data once and shares the result until an
 * engine reset.
 */
#include "stunt/piece_catalogue.h"

#include <cmath>
#include <set>

#include "platform/engine/engine_core.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "stunt/level_json.h"

namespace orin {

using level_json::Json;

// The range test comes before the cast because converting a double beyond float's range is
// undefined. An entry of 1e40 therefore gives the fallback, as a missing or non-numeric one does.
float PieceInfo::Number(std::string_view key, float fallback) const {
    auto it = raw.find(std::string(key));
    if (it == raw.end() || !it->is_number()) return fallback;
    double d = it->get<double>();
    return d > -3.4e38 && d < 3.4e38 ? static_cast<float>(d) : fallback;
}

namespace {

bool ReadRoad(level_json::Reader& r, const Json& j, RoadShape& s, const std::string& p) {
    if (!j.is_object()) return r.Fail(p, "expected an object");
    r.StringAt(j, "profile", s.profile, p);
    r.FloatAt(j, "length", s.length, p);
    r.FloatAt(j, "width", s.width, p);
    r.FloatAt(j, "thickness", s.thickness, p);
    r.FloatAt(j, "rise", s.rise, p);
    r.FloatAt(j, "entryPitch", s.entryPitch, p);
    r.FloatAt(j, "exitPitch", s.exitPitch, p);
    r.FloatAt(j, "turn", s.turn, p);
    r.FloatAt(j, "radius", s.radius, p);
    r.FloatAt(j, "bank", s.bank, p);
    r.FloatAt(j, "offset", s.offset, p);
    r.FloatAt(j, "joinTolerance", s.joinTolerance, p);
    r.BoolAt(j, "takeoff", s.takeoff, p);
    r.BoolAt(j, "landing", s.landing, p);
    // Read errors gather in the reader and are tested once here, before the checks below use the
    // values.
    if (!r.ok()) return false;
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!(s.width > 0)) return r.Fail(p + ".width", "must be above 0");
    if (s.profile == "hermite") {
        if (!(s.length > 0)) return r.Fail(p + ".length", "must be above 0");
        // The end slopes are tangents, which grow without bound towards 90 degrees. Exactly 80 is
        // already refused, so slopes stay below about 5.67.
        if (std::fabs(s.entryPitch) >= 80 || std::fabs(s.exitPitch) >= 80) return r.Fail(p, "pitch must stay within 80 degrees");
    } else if (s.profile == "arc") {
        if (!(s.radius > 0)) return r.Fail(p + ".radius", "must be above 0");
        // An arc's length is its radius times its angle, so a turn of 0 would have no length. The
        // sign gives the direction, hence the absolute value; a full 360 passes either way.
        if (s.turn == 0 || std::fabs(s.turn) > 360) return r.Fail(p + ".turn", "must be non-zero and within 360 degrees");
    } else if (s.profile == "loop") {
        if (!(s.radius > 0) || !(s.length > 0)) return r.Fail(p, "a loop needs a radius and a length above 0");
    } else {
        return r.Fail(p + ".profile", "must be hermite, arc or loop");
    }
    return true;
}

}  // namespace

std::optional<PieceCatalogue> PieceCatalogue::Parse(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<PieceCatalogue> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::string parseError;
    auto doc = level_json::ParseObject(text, &parseError);
    if (!doc) return fail(parseError);
    auto list = doc->find("pieces");
    if (list == doc->end() || !list->is_array()) return fail("pieces: expected a list");
    PieceCatalogue cat;
    std::set<std::string> names;
    // One reader serves all the entries; this works because Parse returns on its first error and
    // never reads on with a failed reader.
    level_json::Reader r;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        std::string p = "pieces[" + std::to_string(i) + "]";
        if (!e.is_object()) return fail(p + ": expected an object");
        PieceInfo info;
        r.StringAt(e, "name", info.name, p, true);
        r.StringAt(e, "kind", info.kind, p, true);
        r.StringAt(e, "category", info.category, p);
        r.StringAt(e, "shape", info.shape, p);
        r.StringAt(e, "description", info.description, p);
        r.Vec3At(e, "size", info.size, p);
        r.StringAt(e, "collider", info.collider, p);
        r.StringAt(e, "body", info.body, p);
        r.FloatAt(e, "mass", info.mass, p);
        if (!r.ok()) return fail(r.error());
        if (info.name.empty()) return fail(p + ".name: empty");
        // Find returns the first match, so a second entry with the same name could never be
        // reached.
        if (!names.insert(info.name).second) return fail(p + ".name: \"" + info.name + "\" appears twice");
        if (info.collider != "solid" && info.collider != "trigger" && info.collider != "none")
            return fail(p + ".collider: must be solid, trigger or none");
        if (info.body != "static" && info.body != "kinematic" && info.body != "dynamic")
            return fail(p + ".body: must be static, kinematic or dynamic");
        // Mass starts at 0, so a dynamic piece has to state one, while static and kinematic pieces
        // may leave it.
        if (info.body == "dynamic" && !(info.mass > 0)) return fail(p + ".mass: a dynamic piece needs a mass");
        // Without a "road" entry the optional stays empty and IsRoad() is false; with one, the
        // shape is stored only after passing ReadRoad.
        if (auto road = e.find("road"); road != e.end()) {
            RoadShape s;
            if (!ReadRoad(r, *road, s, p + ".road")) return fail(r.error());
            info.road = s;
        }
        if (auto trig = e.find("trigger"); trig != e.end()) {
            if (!trig->is_object()) return fail(p + ".trigger: expected an object");
            if (!r.Vec3At(*trig, "center", info.triggerCenter, p + ".trigger", true) ||
                !r.Vec3At(*trig, "size", info.triggerSize, p + ".trigger", true))
                return fail(r.error());
            // Set only once both the centre and the size have been read, so a true flag means the
            // box is complete.
            info.hasTrigger = true;
        }
        // A copy, because e points into the parsed document, which is gone when Parse returns.
        info.raw = e;
        cat.pieces_.push_back(std::move(info));
    }
    return cat;
}

// A reset destroys the cached catalogue, so the returned reference and any PieceInfo pointers
// taken from it must not be kept across one.
const PieceCatalogue& PieceCatalogue::Shipped() {
    static std::optional<PieceCatalogue> cached;
    // Keeps the hook from being added again each time the catalogue is reloaded.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // Tests point the data folder elsewhere; the next call reads it again.
        Engine::AddResetHook([] { cached.reset(); });
    }
    if (!cached) {
        std::string error;
        auto text = Resources::LoadText("pieces");
        if (text) cached = Parse(*text, &error);
        if (!cached) {
            Log::Error("Piece catalogue \"pieces\" could not be read" + (error.empty() ? std::string() : ": " + error));
            // Caching an empty catalogue means a failed load is logged once and not retried on
            // every call; only a reset leads to another attempt.
            cached = PieceCatalogue{};
        }
    }
    return *cached;
}

// A linear, case-sensitive search. The result points into pieces_, so it is valid only while this
// catalogue lives, and is null for an unknown name.
const PieceInfo* PieceCatalogue::Find(std::string_view name) const {
    for (auto& p : pieces_)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace orin
