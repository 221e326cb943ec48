/*
 * Turns the JSON vehicle list into VehicleEntry records, all or nothing: the first bad entry makes
 * Parse return no table, with a message naming the place. Entries are read in list order through
 * one shared reader, and fields that are left out keep the defaults of their structs. LoadShipped
 * feeds Parse from the resources and turns failure into a logged error and an empty table.
 */
#include "content/vehicle_table.h"

#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "stunt/level_json.h"

namespace orin {

using level_json::Json;

// The length is tested first, so an empty string never reaches t[0]. "#ff8000" gives 255, 128, 0
// with alpha 255. On failure, out is left untouched.
bool ParseHexColor(std::string_view t, Color& out) {
    if ((t.size() != 7 && t.size() != 9) || t[0] != '#') return false;
    auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    int v[4] = {0, 0, 0, 255};
    // Seven characters make three pairs and leave alpha at its preset 255; nine make four pairs
    // and overwrite it.
    for (size_t i = 0; i < (t.size() - 1) / 2; ++i) {
        int hi = digit(t[1 + 2 * i]), lo = digit(t[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        v[i] = hi * 16 + lo;
    }
    out = Color::RGB255(v[0], v[1], v[2], v[3]);
    return true;
}

std::optional<VehicleTable> VehicleTable::Parse(std::string_view text, std::string* error) {
    // Stores the reason if the caller asked for one and returns the empty result, so each check
    // can fail in one statement.
    auto fail = [&](const std::string& why) -> std::optional<VehicleTable> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::string e;
    auto doc = level_json::ParseDocument(text, &e);
    if (!doc) return fail(e);
    auto list = doc->is_object() ? doc->find("vehicles") : doc->end();
    if (!doc->is_object() || list == doc->end() || !list->is_array()) return fail("vehicles: expected a list");
    VehicleTable t;
    // Reads are not checked one by one; the reader is asked once per vehicle, after its last
    // field.
    level_json::Reader r;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& j = (*list)[i];
        std::string p = "vehicles[" + std::to_string(i) + "]";
        if (!j.is_object()) return fail(p + ": expected an object");
        VehicleEntry v;
        r.StringAt(j, "Name", v.Name, p, true);
        r.StringAt(j, "Info", v.Info, p);
        r.StringAt(j, "description", v.description, p);
        r.StringAt(j, "template", v.templateName, p);
        r.IntAt(j, "Speed", v.Speed, p);
        r.IntAt(j, "Handling", v.Handling, p);
        r.IntAt(j, "Acceleration", v.Acceleration, p);
        r.IntAt(j, "Grip", v.Grip, p);
        r.IntAt(j, "starsNbr", v.starsNbr, p);
        r.BoolAt(j, "Locked", v.Locked, p);
        r.IntAt(j, "cashPrice", v.cashPrice, p);
        r.IntAt(j, "LevelRequired", v.LevelRequired, p);
        // An entry without a template of its own uses its Name as the template name.
        if (v.templateName.empty()) v.templateName = v.Name;
        // Without a looks object the entry keeps the VehicleLooks defaults, such as a wheelbase of
        // 2.5.
        if (auto l = j.find("looks"); l != j.end() && l->is_object()) {
            auto& L = v.looks;
            r.StringAt(*l, "bodyStyle", L.bodyStyle, p + ".looks");
            struct { const char* key; Color* c; } colours[] = {{"bodyColor", &L.bodyColor}, {"secondaryColor", &L.secondaryColor},
                                                              {"windowColor", &L.windowColor}, {"wheelColor", &L.wheelColor}};
            for (auto& c : colours) {
                std::string hex;
                r.StringAt(*l, c.key, hex, p + ".looks");
                // Empty text leaves the colour as it was, while malformed text rejects the whole
                // list.
                if (!hex.empty() && !ParseHexColor(hex, *c.c)) return fail(p + ".looks." + c.key + ": not a #rrggbb colour");
            }
            // Pairs each key with a pointer into this entry, so a new figure needs only one more
            // pair. The first pair is spelled out because the list's element type is deduced from
            // it.
            for (auto [key, f] : {std::pair{"length", &L.length}, {"width", &L.width}, {"height", &L.height}, {"wheelbase", &L.wheelbase},
                                  {"trackWidth", &L.trackWidth}, {"wheelRadius", &L.wheelRadius}, {"groundClearance", &L.groundClearance}})
                r.FloatAt(*l, key, *f, p + ".looks");
        }
        if (auto ph = j.find("physics"); ph != j.end() && ph->is_object()) {
            auto& P = v.physics;
            for (auto [key, f] : {std::pair{"massKg", &P.massKg}, {"topSpeedKmh", &P.topSpeedKmh}, {"zeroTo100Seconds", &P.zeroTo100Seconds},
                                  {"engineTorque", &P.engineTorque}, {"brakeTorque", &P.brakeTorque}, {"maxSteerAngle", &P.maxSteerAngle},
                                  {"suspensionDistance", &P.suspensionDistance}, {"suspensionStiffness", &P.suspensionStiffness},
                                  {"suspensionDamping", &P.suspensionDamping}, {"wheelFriction", &P.wheelFriction},
                                  {"downforce", &P.downforce}, {"centerOfMassHeight", &P.centerOfMassHeight}})
                r.FloatAt(*ph, key, *f, p + ".physics");
            r.StringAt(*ph, "drive", P.drive, p + ".physics");
            r.IntAt(*ph, "gears", P.gears, p + ".physics");
        }
        if (!r.ok()) return fail(r.error());
        if (v.Name.empty()) return fail(p + ".Name: empty");
        // No entry is ever skipped, so the index here equals the position in the file, which the
        // vehicle numbering relies on.
        t.vehicles.push_back(std::move(v));
    }
    return t;
}

VehicleTable VehicleTable::LoadShipped() {
    std::string error;
    auto text = Resources::LoadText("vehicles");
    std::optional<VehicleTable> t = text ? Parse(*text, &error) : std::nullopt;
    if (!t) {
        // If the text itself could not be loaded, Parse never ran and error is empty, so the log
        // line ends without a reason.
        Log::Error("Vehicle list \"vehicles\" could not be read" + (error.empty() ? std::string() : ": " + error));
        return {};
    }
    return *t;
}

}  // namespace orin
