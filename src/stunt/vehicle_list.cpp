/*
 * Keeps one vehicle table for the whole process and fills it the first time an accessor needs it.
 * The accessors reach the table through All(), which runs Load() once. Load() tries the data
 * file's text, then the compiled-in copy, and both go through Parse(), which fills a local list
 * and hands it over after the last entry has passed. Reload() and the engine's reset hook swap in
 * an empty state, so references into the list from before that must not be kept.
 */
#include "stunt/vehicle_list.h"

#include "stunt/level_json.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/engine/engine_core.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace orin {

namespace {

using Json = level_json::Json;

// The shipped table, kept in the game so a missing or damaged data file still gives every car.
const char* const kBuiltIn =
#include "stunt/vehicle_table.inc"
    ;

// `loaded` tells "not read yet" from "read but empty", so a load that fails twice is not tried
// again on each call.
struct ListState {
    std::vector<VehicleInfo> list;
    bool loaded = false;
    bool fromFile = false;
};

// A function-local static is built on its first use, so this works during static initialisation
// too, whatever order the source files are initialised in.
ListState& State() {
    static ListState s;
    return s;
}

// The value means nothing by itself: its initialiser runs the lambda once at start-up to register
// the hook. The hook asks for State() when it runs, so it captures nothing that could go stale.
const bool kResetRegistered = [] {
    Engine::AddResetHook([] { State() = ListState{}; });
    return true;
}();


// Reads optional fields from one JSON object. An absent or null key leaves the output alone, so
// the defaults in the target struct survive. Reading goes on after a bad field, which is why the
// caller has to look at `error` at the end. The object is held by reference and must outlive the
// reader.
class EntryReader {
public:
    EntryReader(const Json& obj, std::string path) : obj_(obj), path_(std::move(path)) {}
    std::string error;

    void String(const char* key, std::string& out) {
        if (auto* v = Get(key)) {
            if (v->is_string()) out = v->get<std::string>();
            else Fail(key, "expected text");
        }
    }
    void Int(const char* key, int& out) {
        if (auto* v = Get(key)) {
            if (!v->is_number()) return Fail(key, "expected a number");
            double d = v->get<double>();
            // The range is tested before the cast because converting an out-of-range double to int
            // is undefined. Within it, fractions are cut toward zero: 2.9 gives 2 and -2.9 gives
            // -2.
            if (!(d >= -2147483648.0 && d <= 2147483647.0)) return Fail(key, "out of range");
            out = static_cast<int>(d);
        }
    }
    void Float(const char* key, float& out, float lo, float hi) {
        if (auto* v = Get(key)) {
            if (!v->is_number()) return Fail(key, "expected a number");
            double d = v->get<double>();
            // Written as a negation so that a NaN, which fails both comparisons, would be refused
            // as well. For a range of 1 to 20, 20 passes and 20.5 does not.
            if (!(d >= lo && d <= hi)) return Fail(key, "out of range");
            out = static_cast<float>(d);
        }
    }
    void Bool(const char* key, bool& out) {
        if (auto* v = Get(key)) {
            if (v->is_boolean()) out = v->get<bool>();
            else Fail(key, "expected true or false");
        }
    }
    void Colour(const char* key, Color& out) {
        if (auto* v = Get(key)) {
            // The type test has to come first, since get<std::string>() throws on a value of
            // another type.
            if (!v->is_string() || !ParseHexColor(v->get<std::string>(), out)) Fail(key, "expected #rrggbb or #rrggbbaa");
        }
    }
    // Null stands both for a missing key and for a value of the wrong type, and just the second
    // sets `error`. A caller that skips the block on null must still check `error` afterwards.
    const Json* Object(const char* key) {
        auto* v = Get(key);
        if (v && !v->is_object()) {
            Fail(key, "expected an object");
            return nullptr;
        }
        return v;
    }
    void Fail(const char* key, const std::string& what) {
        // The first problem wins; later ones are dropped, so the message names the earliest bad
        // field read.
        if (error.empty()) error = path_ + "." + key + ": " + what;
    }

private:
    const Json* Get(const char* key) const {
        auto it = obj_.find(key);
        return it == obj_.end() || it->is_null() ? nullptr : &*it;
    }
    const Json& obj_;
    std::string path_;
};

void Load() {
    auto& s = State();
    // Set before either source is tried and left set if both fail; the list is then empty and the
    // accessors have to cope with that.
    s.loaded = true;
    s.list.clear();
    s.fromFile = false;
    if (auto text = Resources::LoadText("vehicles")) {
        std::string err;
        std::vector<VehicleInfo> parsed;
        if (VehicleList::Parse(*text, parsed, &err)) {
            s.list = std::move(parsed);
            s.fromFile = true;
            return;
        }
        // Reached when the text was found but refused. A file that gives no text falls through to
        // the built-in table without this error.
        Log::Error("vehicles.json could not be read (" + err + "); using the built-in vehicle table");
    }
    std::string err;
    if (!VehicleList::Parse(kBuiltIn, s.list, &err)) Log::Error("Built-in vehicle table is broken: " + err);
}

}  // namespace

// `out` is written after the last digit has passed, so a refused text leaves the caller's colour
// as it was. "#ff8000" gives 255, 128, 0 with alpha staying at 255.
bool ParseHexColor(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        // std::tolower is undefined for negative values, which a plain char can hold, hence the
        // unsigned char step.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    int bytes[4] = {0, 0, 0, 255};
    // Two digits a channel after the '#': 7 characters give 3 channels, 9 give 4 including alpha.
    size_t count = (text.size() - 1) / 2;
    for (size_t i = 0; i < count; ++i) {
        int hi = nibble(text[1 + 2 * i]), lo = nibble(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        bytes[i] = hi * 16 + lo;
    }
    out = Color::RGB255(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

// Stops at the first bad entry. `out` keeps its old content on failure, and `error` may be null.
bool VehicleList::Parse(std::string_view json, std::vector<VehicleInfo>& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::string parseError;
    auto parsed = level_json::ParseDocument(json, &parseError);
    if (!parsed) return fail(parseError);
    const Json& doc = *parsed;
    // contains() must come before doc["vehicles"]: on a const JSON object, operator[] with a
    // missing key is undefined.
    if (!doc.is_object() || !doc.contains("vehicles") || !doc["vehicles"].is_array())
        return fail("expected an object with a \"vehicles\" list");
    std::vector<VehicleInfo> list;
    const auto& arr = doc["vehicles"];
    for (size_t i = 0; i < arr.size(); ++i) {
        std::string path = "vehicles[" + std::to_string(i) + "]";
        if (!arr[i].is_object()) return fail(path + ": expected an object");
        VehicleInfo v;
        EntryReader r(arr[i], path);
        r.String("Name", v.Name);
        r.String("Info", v.Info);
        r.String("description", v.description);
        r.String("template", v.templateName);
        r.Int("Speed", v.Speed);
        r.Int("Handling", v.Handling);
        r.Int("Acceleration", v.Acceleration);
        r.Int("Grip", v.Grip);
        r.Int("starsNbr", v.starsNbr);
        r.Bool("Locked", v.Locked);
        r.Int("cashPrice", v.cashPrice);
        r.Int("LevelRequired", v.LevelRequired);
        // Errors inside "looks" or "physics" return at once, ahead of the check on `r`. An entry
        // with both a bad Speed and a bad looks.length therefore reports the length.
        if (const Json* looks = r.Object("looks")) {
            EntryReader l(*looks, path + ".looks");
            auto& k = v.looks;
            l.String("bodyStyle", k.bodyStyle);
            l.Colour("bodyColor", k.bodyColor);
            l.Colour("secondaryColor", k.secondaryColor);
            l.Colour("windowColor", k.windowColor);
            l.Colour("wheelColor", k.wheelColor);
            l.Float("length", k.length, 1, 20);
            l.Float("width", k.width, 0.5f, 5);
            l.Float("height", k.height, 0.5f, 6);
            l.Float("wheelbase", k.wheelbase, 0.5f, 15);
            l.Float("trackWidth", k.trackWidth, 0.4f, 5);
            l.Float("wheelRadius", k.wheelRadius, 0.1f, 2);
            l.Float("groundClearance", k.groundClearance, 0, 2);
            if (!l.error.empty()) return fail(l.error);
        }
        if (const Json* phys = r.Object("physics")) {
            EntryReader p(*phys, path + ".physics");
            auto& k = v.physics;
            p.Float("massKg", k.massKg, 50, 100000);
            p.Float("topSpeedKmh", k.topSpeedKmh, 10, 600);
            p.Float("zeroTo100Seconds", k.zeroTo100Seconds, 0.5f, 120);
            p.Float("engineTorque", k.engineTorque, 1, 100000);
            p.Float("brakeTorque", k.brakeTorque, 1, 100000);
            p.String("drive", k.drive);
            p.Int("gears", k.gears);
            p.Float("maxSteerAngle", k.maxSteerAngle, 1, 80);
            p.Float("suspensionDistance", k.suspensionDistance, 0.01f, 3);
            p.Float("suspensionStiffness", k.suspensionStiffness, 1, 1000);
            p.Float("suspensionDamping", k.suspensionDamping, 0, 100);
            p.Float("wheelFriction", k.wheelFriction, 0.05f, 10);
            p.Float("downforce", k.downforce, 0, 100);
            p.Float("centerOfMassHeight", k.centerOfMassHeight, -5, 5);
            // These two checks run when a "physics" object is present; without one, the struct's
            // defaults stand. Fail() keeps the first error, so a wrongly typed value is still
            // reported as such.
            if (k.drive != "FWD" && k.drive != "RWD" && k.drive != "AWD") p.Fail("drive", "expected FWD, RWD or AWD");
            if (k.gears < 1 || k.gears > 10) p.Fail("gears", "out of range");
            if (!p.error.empty()) return fail(p.error);
        }
        if (!r.error.empty()) return fail(r.error);
        // Name has no default, so an absent, null or empty one ends up here; one of the wrong type
        // was already reported just above.
        if (v.Name.empty()) return fail(path + ".Name: missing");
        // Filled in before the duplicate test, so two entries with the same Name and no template
        // clash. Equal names with different templates are accepted.
        if (v.templateName.empty()) v.templateName = v.Name;
        for (auto& other : list)
            if (other.templateName == v.templateName) return fail(path + ".template: used twice: " + v.templateName);
        list.push_back(std::move(v));
    }
    if (list.empty()) return fail("the vehicle list is empty");
    out = std::move(list);
    return true;
}

const char* VehicleList::BuiltInTable() { return kBuiltIn; }

// Hands out a reference to the shared list, not a copy.
const std::vector<VehicleInfo>& VehicleList::All() {
    (void)kResetRegistered;
    if (!State().loaded) Load();
    return State().list;
}

int VehicleList::Count() { return static_cast<int>(All().size()); }

int VehicleList::ClampIndex(int index) {
    int n = Count();
    // With no entries the upper bound would be -1, below the lower one, which std::clamp does not
    // allow. The 0 returned is then not a valid index. With 5 vehicles, -2 gives 0 and 7 gives 4.
    if (n == 0) return 0;
    return std::clamp(index, 0, n - 1);
}

const VehicleInfo& VehicleList::At(int index) {
    // Static, so the returned reference stays valid when the list is empty.
    static const VehicleInfo kNone{};
    const auto& all = All();
    if (all.empty()) return kNone;
    return all[static_cast<size_t>(ClampIndex(index))];
}

std::vector<std::string> VehicleList::TemplateNames() {
    std::vector<std::string> out;
    for (auto& v : All()) out.push_back(v.templateName);
    return out;
}

// Exact, case-sensitive match, and the first hit in list order wins, whether by name or by
// template.
int VehicleList::IndexOf(std::string_view nameOrTemplate) {
    const auto& all = All();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].Name == nameOrTemplate || all[i].templateName == nameOrTemplate) return static_cast<int>(i);
    return -1;
}

void VehicleList::Reload() { State() = ListState{}; }

bool VehicleList::FromDataFile() {
    // Called for its side effect: before the first load the flag would read false whatever the
    // source.
    All();
    return State().fromFile;
}

}  // namespace orin
