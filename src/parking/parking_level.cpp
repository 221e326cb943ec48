/*
 * Reads and writes the JSON of a parking level and works out headings and the parked pose. Parse
 * gathers everything through one reader, whose recorded failure stops the lists and skips the
 * range checks, so a caller gets either a complete level or nothing. ToJson writes the same keys
 * back with rounded numbers. The pose helpers share one convention, in which a heading of 0 points
 * along +Z and 90 along +X.
 */
#include "parking/parking_level.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/resources.h"
#include "stunt/level_json.h"

namespace orin {

namespace lj = level_json;

// Passing x before z to atan2 makes +Z the zero direction. A direction along -X gives -90, which
// is lifted to 270, so results stay non-negative. Height is ignored, so a sloping direction gets
// the heading of its ground projection.
float HeadingOf(const Vec3& dir) {
    float h = std::atan2(dir.x, dir.z) * kRad2Deg;
    return h < 0 ? h + 360.0f : h;
}

// The result has length 1 and no height, so multiplying it by metres moves a point that far along
// the ground.
Vec3 HeadingDir(float headingDeg) {
    float r = headingDeg * kDeg2Rad;
    return {std::sin(r), 0, std::cos(r)};
}

// A 7 m bay and a 4.5 m car give 3.5 - 0.25 - 2.25 = 1 m beyond the bay's centre. A car longer
// than the bay less half a metre gets a negative offset and stands nearer the open end.
Vec3 BayParkedPosition(const ParkingBay& bay, float carLength) {
    // The car's far end just short of the bay's back line, where the stop sensor sits.
    float fromCentre = bay.length * 0.5f - 0.25f - carLength * 0.5f;
    return bay.position + HeadingDir(bay.heading) * fromCentre;
}

// Backing in turns only the car, not its position: a bay heading of 270 gives 450, reduced to 90.
// fmod keeps the sign, so a negative bay heading can come back negative.
float BayParkedHeading(const ParkingBay& bay) {
    float h = bay.reverse ? bay.heading + 180.0f : bay.heading;
    return std::fmod(h, 360.0f);
}

// The number is padded to at least two digits: 7 gives level_07.json and 120 gives level_120.json.
std::string ParkingLevel::ResourceName(int number) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "levels/parking/level_%02d.json", number);
    return buf;
}

// Counts by probing names from 1 until one does not resolve, so with level 4 absent the answer is
// 3 even if level 5 exists. Contents are not parsed here, and the probing ends at 200.
int ParkingLevel::ShippedCount() {
    int n = 0;
    while (n < 200 && !Resources::Resolve(ResourceName(n + 1)).empty()) ++n;
    return n;
}

std::optional<ParkingLevel> ParkingLevel::Load(int number) {
    if (number < 1) return std::nullopt;
    return lj::LoadResource<ParkingLevel>(ResourceName(number), "Parking level");
}

namespace {

// Callers ignore the return value and rely on the reader remembering the failure. A heading that
// is not finite would spoil every sine and cosine taken from it later.
bool ReadPose(lj::Reader& r, const lj::Json& o, Vec3& pos, float& heading, const std::string& path) {
    r.Vec3At(o, "position", pos, path, true);
    r.FloatAt(o, "heading", heading, path);
    if (!std::isfinite(heading)) return r.Fail(path + ".heading", "not a number");
    return r.ok();
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// error may be null and is written by this function only when the reader has failed; on success
// the caller's string is left alone.
std::optional<ParkingLevel> ParkingLevel::Parse(std::string_view json, std::string* error) {
    auto doc = lj::ParseObject(json, error);
    if (!doc) return std::nullopt;
    lj::Reader r;
    ParkingLevel L;
    const lj::Json& d = *doc;
    r.IntAt(d, "level", L.number, "level");
    r.StringAt(d, "title", L.title, "title");
    r.StringAt(d, "environment", L.environment, "environment");
    r.IntAt(d, "winReward", L.winReward, "winReward");
    r.IntAt(d, "loseReward", L.loseReward, "loseReward");
    // The area may be left out, in which case the struct's default lot stays. Values go through a
    // temporary array and are copied only after all four were read, so a bad element never leaves
    // unset numbers in the bounds.
    if (auto it = d.find("area"); it != d.end()) {
        if (!it->is_array() || it->size() != 4) r.Fail("area", "expected [minX, minZ, maxX, maxZ]");
        else {
            float v[4];
            for (int i = 0; i < 4; ++i) {
                const auto& e = (*it)[static_cast<size_t>(i)];
                if (!e.is_number()) { r.Fail("area", "expected numbers"); break; }
                v[i] = e.get<float>();
            }
            if (r.ok()) { L.minX = v[0]; L.minZ = v[1]; L.maxX = v[2]; L.maxZ = v[3]; }
        }
    }
    // Unlike the area and the lists, the spawn and the bay must be present as objects, or the
    // level is refused.
    if (auto it = d.find("spawn"); it != d.end() && it->is_object()) ReadPose(r, *it, L.spawnPosition, L.spawnHeading, "spawn");
    else r.Fail("spawn", "expected an object");
    if (auto it = d.find("bay"); it != d.end() && it->is_object()) {
        ReadPose(r, *it, L.bay.position, L.bay.heading, "bay");
        r.FloatAt(*it, "width", L.bay.width, "bay");
        r.FloatAt(*it, "length", L.bay.length, "bay");
        r.BoolAt(*it, "reverse", L.bay.reverse, "bay");
    } else {
        r.Fail("bay", "expected an object");
    }
    // A missing key leaves its vector empty. The loop stops at the first item that fails, and the
    // path handed on, such as "obstacles[2]", lets the message point to the exact entry.
    auto list = [&](const char* key, auto&& each) {
        auto it = d.find(key);
        if (it == d.end()) return;
        if (!it->is_array()) { r.Fail(key, "expected a list"); return; }
        for (size_t i = 0; i < it->size() && r.ok(); ++i) {
            std::string path = std::string(key) + "[" + std::to_string(i) + "]";
            if (!(*it)[i].is_object()) { r.Fail(path, "expected an object"); return; }
            each((*it)[i], path);
        }
    };
    list("obstacles", [&](const lj::Json& o, const std::string& path) {
        ParkingBox b;
        r.StringAt(o, "kind", b.kind, path, true);
        ReadPose(r, o, b.position, b.heading, path);
        r.Vec3At(o, "size", b.size, path);
        // The 500 m cap applies to the footprint only; the height just has to be positive.
        if (b.size.x <= 0 || b.size.y <= 0 || b.size.z <= 0 || b.size.x > 500 || b.size.z > 500)
            r.Fail(path + ".size", "sizes must be between 0 and 500 m");
        L.obstacles.push_back(b);
    });
    list("parkedCars", [&](const lj::Json& o, const std::string& path) {
        ParkingCar c;
        ReadPose(r, o, c.position, c.heading, path);
        r.IntAt(o, "vehicle", c.vehicle, path);
        L.parkedCars.push_back(c);
    });
    list("props", [&](const lj::Json& o, const std::string& path) {
        ParkingProp p;
        r.StringAt(o, "kind", p.kind, path, true);
        ReadPose(r, o, p.position, p.heading, path);
        r.FloatAt(o, "width", p.width, path);
        r.Vec3At(o, "moveTo", p.moveTo, path);
        r.IntAt(o, "vehicle", p.vehicle, path);
        r.FloatAt(o, "triggerDistance", p.triggerDistance, path);
        if (p.kind != "gate" && p.kind != "door" && p.kind != "movingCar") r.Fail(path + ".kind", "unknown prop '" + p.kind + "'");
        // Asking for the valid range and negating it also refuses a width that is not a number,
        // since every comparison with one is false.
        if (!(p.width > 0 && p.width < 100)) r.Fail(path + ".width", "must be between 0 and 100 m");
        L.props.push_back(p);
    });
    // These checks wait until all reading has succeeded, so they judge complete values. The
    // default lot, from -30 to 30, is 60 m across and passes.
    if (r.ok()) {
        if (!(L.maxX > L.minX && L.maxZ > L.minZ) || L.maxX - L.minX > 1000 || L.maxZ - L.minZ > 1000)
            r.Fail("area", "must be a lot between 0 and 1000 m across");
        else if (!(L.bay.width > 1 && L.bay.width < 20 && L.bay.length > 2 && L.bay.length < 30))
            r.Fail("bay", "width and length out of range");
        else if (!Finite(L.spawnPosition) || !Finite(L.bay.position))
            r.Fail("spawn", "position not a number");
    }
    if (!r.ok()) {
        if (error) *error = r.error();
        return std::nullopt;
    }
    return L;
}

// Rounding means a reloaded level can differ slightly from the one in memory.
std::string ParkingLevel::ToJson() const {
    lj::Json d;
    d["level"] = number;
    d["title"] = title;
    d["environment"] = environment;
    d["area"] = {lj::Round(minX, 2), lj::Round(minZ, 2), lj::Round(maxX, 2), lj::Round(maxZ, 2)};
    d["winReward"] = winReward;
    d["loseReward"] = loseReward;
    d["spawn"] = {{"position", lj::ToJson(spawnPosition, 2)}, {"heading", lj::Round(spawnHeading, 1)}};
    d["bay"] = {{"position", lj::ToJson(bay.position, 2)}, {"heading", lj::Round(bay.heading, 1)},
                {"width", lj::Round(bay.width, 2)}, {"length", lj::Round(bay.length, 2)}, {"reverse", bay.reverse}};
    // Starting from an explicit array keeps an empty list a list; a null in its place would make
    // Parse refuse the level.
    lj::Json obs = lj::Json::array();
    for (const auto& b : obstacles)
        obs.push_back({{"kind", b.kind}, {"position", lj::ToJson(b.position, 2)}, {"heading", lj::Round(b.heading, 1)},
                       {"size", lj::ToJson(b.size, 2)}});
    d["obstacles"] = obs;
    lj::Json cars = lj::Json::array();
    for (const auto& c : parkedCars)
        cars.push_back({{"position", lj::ToJson(c.position, 2)}, {"heading", lj::Round(c.heading, 1)}, {"vehicle", c.vehicle}});
    d["parkedCars"] = cars;
    lj::Json props_ = lj::Json::array();
    for (const auto& p : props) {
        lj::Json j = {{"kind", p.kind}, {"position", lj::ToJson(p.position, 2)}, {"heading", lj::Round(p.heading, 1)},
                      {"width", lj::Round(p.width, 2)}, {"triggerDistance", lj::Round(p.triggerDistance, 2)}};
        // Parse accepts these two keys for any prop, but they are saved for moving cars only, so
        // values set on a gate or door do not survive a round trip.
        if (p.kind == "movingCar") {
            j["moveTo"] = lj::ToJson(p.moveTo, 2);
            j["vehicle"] = p.vehicle;
        }
        props_.push_back(j);
    }
    d["props"] = props_;
    return lj::Pretty(d);
}

}  // namespace orin
