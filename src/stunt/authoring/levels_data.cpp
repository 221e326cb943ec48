/*
 * Converts a LevelsData object, a start, a finish and one list of transforms per kind of piece, to
 * JSON text and back. Lists() ties each JSON key to its member vector, and both ToJson and Parse
 * loop over it, so the two directions cover the same keys in the same order. A separate name table
 * maps those keys to template names for TemplateForList. Parse stops at the first bad value and
 * reports its path, while Save writes the ToJson text to a file.
 */
#include "stunt/authoring/levels_data.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>

#include "platform/engine/files.h"
#include "platform/engine/transform.h"

namespace orin {

namespace {
using Json = nlohmann::ordered_json;

// Keys must match those in Lists() letter for letter, odd spellings included, since both are plain
// strings that the compiler cannot compare. The std::less<> comparator lets find take a
// string_view without building a string.
const std::map<std::string, std::string, std::less<>>& TemplateNames() {
    static const std::map<std::string, std::string, std::less<>> names = {
        {"ramp1Data", "Ramp1"},
        {"ramp2Data", "Ramp2"},
        {"ramp3Data", "Ramp3"},
        {"ramp6Data", "Ramp6"},
        {"ramp8Data", "Ramp8"},
        {"ramp13Data", "Ramp13"},
        {"ramp18Data", "Ramp18"},
        {"checkPointData", "CheckPoint"},
        {"coinsData", "Coin"},
        {"starsData", "Star"},
        {"redContainersData", "RedContainer"},
        {"orangeContainersData", "OrangeContainer"},
        {"greenContainersData", "GreenContainer"},
        {"levelFailTriggerData", "LevelFailTrigger"},
        {"palmTreesData", "PalmTree"},
        {"woodenHutsData", "WoodenHut"},
        {"bigRocksData", "BigRock"},
        {"lightHouseData", "LightHouse"},
        {"windMillsData", "WindMill"},
        {"blimpsData", "Blimp"},
        {"woodenBoxesData", "WoodenBox"},
        {"smallRampData", "SmallRamp"},
        {"rodBallObstacleData", "RodBallObstacle"},
        {"yellowSignBoardData", "YellowSignBoard"},
        {"woodenCylindersData", "WoodenCylinder"},
        {"woodenJumpTracksData", "WoodenJumpTracks"},
        {"woodenJumpTrackData", "WoodenJumpTrack"},
        {"dockRampsData", "DockRamp"},
        {"pendulamsData", "Pendulam"},
        {"woodSquaeBoxesData", "WoodSquaeBox"},
        {"woodCratesData", "WoodCrate"},
        {"platformsData", "Platform"},
        {"hotAirBaloonsData", "HotAirBaloon"},
    };
    return names;
}

// The scale sets the decimals kept: 1000 gives three, 1e6 gives six.
double Round(double v, double scale = 1000.0) { return std::round(v * scale) / scale; }

// Rotations get six decimals because their components lie between -1 and 1, where three would
// visibly turn a long piece: 0.70710678 is kept as 0.707107.
Json ToJ(const MyTransform& t) {
    return Json{{"pos", {Round(t.pos.x), Round(t.pos.y), Round(t.pos.z)}},
                {"rot", {Round(t.rot.x, 1e6), Round(t.rot.y, 1e6), Round(t.rot.z, 1e6), Round(t.rot.w, 1e6)}},
                {"scale", {Round(t.scale.x), Round(t.scale.y), Round(t.scale.z)}}};
}

// Demands exactly n finite numbers. On failure out may already be partly overwritten, so callers
// must not use it then.
bool Numbers(const Json& v, size_t n, float* out) {
    if (!v.is_array() || v.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!v[i].is_number()) return false;
        double d = v[i].get<double>();
        if (!std::isfinite(d)) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

// Reads one transform, with "pos" and "rot" required and "scale" defaulting to 1, 1, 1. t is
// assigned only after every check has passed, so a failure leaves it unchanged and puts the path
// of the bad field in error.
bool FromJ(const Json& j, MyTransform& t, std::string& error, const std::string& path) {
    if (!j.is_object()) {
        error = path + ": expected an object";
        return false;
    }
    float p[3], r[4], s[3] = {1, 1, 1};
    if (!j.contains("pos") || !Numbers(j["pos"], 3, p)) {
        error = path + ".pos: expected 3 numbers";
        return false;
    }
    if (!j.contains("rot") || !Numbers(j["rot"], 4, r)) {
        error = path + ".rot: expected 4 numbers";
        return false;
    }
    if (j.contains("scale") && !Numbers(j["scale"], 3, s)) {
        error = path + ".scale: expected 3 numbers";
        return false;
    }
    Quat q{r[0], r[1], r[2], r[3]};
    // The dot product is the squared length, so this refuses rotations shorter than 0.0001, which
    // have no usable direction to normalise.
    if (Quat::Dot(q, q) < 1e-8f) {
        error = path + ".rot: zero-length rotation";
        return false;
    }
    t.pos = {p[0], p[1], p[2]};
    // Makes up for rounding in the file and for hand-typed values: [0, 0, 0, 2] becomes [0, 0, 0,
    // 1].
    t.rot = q.Normalized();
    t.scale = {s[0], s[1], s[2]};
    return true;
}
}  // namespace

MyTransform MyTransform::From(const Transform& t) { return {t.position(), t.rotation(), t.localScale()}; }

// The pointers lead into this very object: they are valid only while it lives, and a copy needs
// its own call. A new list has to be added here to be saved and loaded, and in TemplateNames() to
// have a template. The order here is the order in the file.
std::vector<std::pair<std::string, std::vector<MyTransform>*>> LevelsData::Lists() {
    return {{"ramp1Data", &ramp1Data},
            {"ramp2Data", &ramp2Data},
            {"ramp3Data", &ramp3Data},
            {"ramp6Data", &ramp6Data},
            {"ramp8Data", &ramp8Data},
            {"ramp13Data", &ramp13Data},
            {"ramp18Data", &ramp18Data},
            {"checkPointData", &checkPointData},
            {"coinsData", &coinsData},
            {"starsData", &starsData},
            {"redContainersData", &redContainersData},
            {"orangeContainersData", &orangeContainersData},
            {"greenContainersData", &greenContainersData},
            {"levelFailTriggerData", &levelFailTriggerData},
            {"palmTreesData", &palmTreesData},
            {"woodenHutsData", &woodenHutsData},
            {"bigRocksData", &bigRocksData},
            {"lightHouseData", &lightHouseData},
            {"windMillsData", &windMillsData},
            {"blimpsData", &blimpsData},
            {"woodenBoxesData", &woodenBoxesData},
            {"smallRampData", &smallRampData},
            {"rodBallObstacleData", &rodBallObstacleData},
            {"yellowSignBoardData", &yellowSignBoardData},
            {"woodenCylindersData", &woodenCylindersData},
            {"woodenJumpTracksData", &woodenJumpTracksData},
            {"woodenJumpTrackData", &woodenJumpTrackData},
            {"dockRampsData", &dockRampsData},
            {"pendulamsData", &pendulamsData},
            {"woodSquaeBoxesData", &woodSquaeBoxesData},
            {"woodCratesData", &woodCratesData},
            {"platformsData", &platformsData},
            {"hotAirBaloonsData", &hotAirBaloonsData}};
}

std::vector<std::pair<std::string, const std::vector<MyTransform>*>> LevelsData::Lists() const {
    std::vector<std::pair<std::string, const std::vector<MyTransform>*>> out;
    // Reuses the list above instead of repeating it. The cast is harmless to a const object
    // because Lists() only takes addresses, and the pointers become const again on the way out.
    for (auto& [name, list] : const_cast<LevelsData*>(this)->Lists()) out.emplace_back(name, list);
    return out;
}

// Unknown names give an empty string; that includes "startPointData" and "finishPointData", which
// are single transforms and not lists.
std::string LevelsData::TemplateForList(std::string_view field) {
    auto it = TemplateNames().find(field);
    return it == TemplateNames().end() ? std::string() : it->second;
}

// Keys come out in insertion order thanks to ordered_json, so saving the same data twice gives the
// same text. Empty lists are written as [] rather than left out.
std::string LevelsData::ToJson() const {
    Json doc;
    doc["startPointData"] = ToJ(startPointData);
    doc["finishPointData"] = ToJ(finishPointData);
    for (auto& [name, list] : Lists()) {
        Json arr = Json::array();
        for (const auto& t : *list) arr.push_back(ToJ(t));
        doc[name] = std::move(arr);
    }
    return doc.dump(1) + "\n";
}

// Missing keys leave their member at its default and unknown keys are ignored, so a file with only
// some of the lists still loads. A present but malformed value fails the whole parse, with a
// message such as "coinsData[2].pos: expected 3 numbers".
std::optional<LevelsData> LevelsData::Parse(std::string_view json, std::string* error) {
    std::string err;
    auto fail = [&](const std::string& e) -> std::optional<LevelsData> {
        if (error) *error = e;
        return std::nullopt;
    };
    // The false turns exceptions off, so broken text comes back as a discarded value, tested on
    // the next line.
    Json doc = Json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    LevelsData out;
    if (doc.contains("startPointData") && !FromJ(doc["startPointData"], out.startPointData, err, "startPointData"))
        return fail(err);
    if (doc.contains("finishPointData") &&
        !FromJ(doc["finishPointData"], out.finishPointData, err, "finishPointData"))
        return fail(err);
    // The pointers reach into out, so push_back fills the object that is returned.
    for (auto& [name, list] : out.Lists()) {
        if (!doc.contains(name)) continue;
        const Json& arr = doc[name];
        if (!arr.is_array()) return fail(name + ": expected a list");
        for (size_t i = 0; i < arr.size(); ++i) {
            MyTransform t;
            if (!FromJ(arr[i], t, err, name + "[" + std::to_string(i) + "]")) return fail(err);
            list->push_back(t);
        }
    }
    return out;
}

bool LevelsData::Save(const std::filesystem::path& file) const { return files::WriteFileAtomic(file, ToJson()); }

}  // namespace orin
