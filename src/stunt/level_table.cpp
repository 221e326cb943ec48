/*
 * Converts a table of levels between JSON text and records, and finds the table that belongs to a
 * game mode. Parse reads the top-level members and passes each list element to ReadLevel, which
 * uses the small readers above it for poses, piece references and nested lists. One Reader is
 * shared by the whole parse, so the first problem ends it and its path reaches the caller.
 * LevelJson mirrors ReadLevel for writing, so a new member has to be added to both.
 */
#include "stunt/level_table.h"

#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "stunt/level_json.h"

namespace orin {

using level_json::Json;
using level_json::Reader;

namespace {

// Builds the path shown in error texts. At("levels[0]", "title") gives "levels[0].title", while an
// empty path gives the key alone, without a leading dot.
std::string At(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }
// Indexes in paths count from 0, unlike the level numbers taken by LevelTable::Level.
std::string Idx(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Runs readOne over every element of the list member `key` (absent or null = empty list).
template <class T, class F>
bool ReadList(Reader& r, const Json& obj, const char* key, const std::string& path, std::vector<T>& out, F readOne) {
    // An absent or null member leaves the target as it was, so it ends up empty only because
    // callers pass freshly built records.
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return true;
    std::string lp = At(path, key);
    if (!it->is_array()) return r.Fail(lp, "expected a list");
    // Clearing before resizing makes every element start from its type's defaults, so members
    // missing in the JSON can't keep values from earlier contents. After a failure the list is
    // partly filled and should be dropped.
    out.clear();
    out.resize(it->size());
    for (size_t i = 0; i < it->size(); ++i)
        if (!readOne((*it)[i], out[i], Idx(lp, i))) return false;
    return true;
}

// The position is required. A missing rotation is accepted and keeps the value already in the
// pose.
bool ReadPose(Reader& r, const Json& v, Pose& out, const std::string& path) {
    if (!v.is_object()) return r.Fail(path, "expected {\"position\": [...], \"rotation\": [...]}");
    return r.Vec3At(v, "position", out.position, path, true) && r.QuatAt(v, "rotation", out.rotation, path);
}

// The index may be left out and then keeps PieceRef's default. Only its sign is checked: no layout
// is at hand here, so code that resolves the reference has to compare it with the entry's copy
// count.
bool ReadRef(Reader& r, const Json& v, PieceRef& out, const std::string& path) {
    if (!v.is_object()) return r.Fail(path, "expected {\"levelObject\": ..., \"index\": ...}");
    if (!r.StringAt(v, "levelObject", out.levelObject, path, true) || !r.IntAt(v, "index", out.index, path)) return false;
    if (out.levelObject.empty()) return r.Fail(At(path, "levelObject"), "empty template name");
    if (out.index < 0) return r.Fail(At(path, "index"), "negative index");
    return true;
}

Json PoseJson(const Pose& p) {
    // The JSON library turns a braced list into an object when each inner pair starts with a
    // string; otherwise it would become an array. The other writers below rely on this too.
    return Json{{"position", level_json::ToJson(p.position)}, {"rotation", level_json::ToJson(p.rotation)}};
}

Json RefJson(const PieceRef& p) { return Json{{"levelObject", p.levelObject}, {"index", p.index}}; }

// Fills one level that must start out default-built. Simple members are read without testing each
// result and checked in groups with ok(); lists stop at their first bad element. On false, the
// reason is in the reader and the level is only partly filled.
bool ReadLevel(Reader& r, const Json& v, Level_Data& L, const std::string& p) {
    if (!v.is_object()) return r.Fail(p, "expected an object");
    r.StringAt(v, "title", L.title, p);
    r.StringAt(v, "LevelObject", L.LevelObject, p);
    // The spawn point may be absent, but a null one is refused, because ReadPose insists on an
    // object.
    if (auto it = v.find("playerSpawnPoint"); it != v.end() && !ReadPose(r, *it, L.playerSpawnPoint, At(p, "playerSpawnPoint")))
        return false;
    if (!ReadList(r, v, "Objectives", p, L.Objectives, [&](const Json& o, Objectives_Info& out, const std::string& op) {
            if (!o.is_object()) return r.Fail(op, "expected an object");
            return r.StringAt(o, "FinishPoint", out.FinishPoint, op) && r.StringAt(o, "Instruction", out.Instruction, op);
        }))
        return false;
    r.BoolAt(v, "isTimeBased", L.isTimeBased, p);
    r.IntAt(v, "minutes", L.minutes, p);
    r.IntAt(v, "seconds", L.seconds, p);
    r.BoolAt(v, "GiveReward", L.GiveReward, p);
    r.IntAt(v, "coinsReward", L.coinsReward, p);
    r.IntAt(v, "coinsBonus", L.coinsBonus, p);
    // A wrongly typed value leaves its member at the default, so this stops before the range test
    // below judges numbers that weren't the ones in the file.
    if (!r.ok()) return false;
    // Checked even when isTimeBased is false. A limit of 75 seconds has to be written as 1 minute
    // and 15 seconds.
    if (L.minutes < 0 || L.seconds < 0 || L.seconds > 59) return r.Fail(At(p, "seconds"), "time must be minutes >= 0 and seconds 0..59");
    // The lists nest, and each level extends the path, so a bad value is reported as, for example,
    // "levels[0].RewardLevels[1].RewardInfo[0].RewardType".
    if (!ReadList(r, v, "RewardLevels", p, L.RewardLevels, [&](const Json& o, Reward_Data& out, const std::string& op) {
            if (!o.is_object()) return r.Fail(op, "expected an object");
            if (!r.IntAt(o, "MinTime", out.MinTime, op) || !r.IntAt(o, "MaxTime", out.MaxTime, op)) return false;
            return ReadList(r, o, "RewardInfo", op, out.RewardInfo, [&](const Json& ri, Reward_Info& rout, const std::string& rp) {
                if (!ri.is_object()) return r.Fail(rp, "expected an object");
                if (!r.IntAt(ri, "RewardType", rout.RewardType, rp) || !r.IntAt(ri, "RewardAmount", rout.RewardAmount, rp)) return false;
                // This runs for a missing type as well, on the default that Reward_Info supplies.
                if (rout.RewardType != 0 && rout.RewardType != 1) return r.Fail(At(rp, "RewardType"), "must be 0 (Coins) or 1 (Other)");
                return true;
            });
        }))
        return false;

    r.StringAt(v, "environment", L.environment, p);
    r.FloatAt(v, "difficulty", L.difficulty, p);
    if (auto sp = v.find("setPieces"); sp != v.end()) {
        if (!sp->is_array()) return r.Fail(At(p, "setPieces"), "expected a list of names");
        // Names are appended one by one, which is correct only because the level starts with an
        // empty list.
        for (auto& n : *sp) {
            if (!n.is_string()) return r.Fail(At(p, "setPieces"), "expected a list of names");
            L.setPieces.push_back(n.get<std::string>());
        }
    }
    r.FloatAt(v, "pathLength", L.pathLength, p);
    r.FloatAt(v, "parTime", L.parTime, p);
    r.FloatAt(v, "groundHeight", L.groundHeight, p);
    r.IntAt(v, "stars", L.stars, p);
    r.IntAt(v, "coins", L.coins, p);
    r.BoolAt(v, "closedLoop", L.closedLoop, p);
    if (!r.ok()) return false;

    if (!ReadList(r, v, "course", p, L.course, [&](const Json& o, CourseStep& out, const std::string& op) {
            // A course step holds levelObject and index directly beside its link and speeds, so
            // the step object itself is read as the reference. Devices keep theirs in a nested
            // "piece" object.
            if (!ReadRef(r, o, out.piece, op)) return false;
            if (!r.StringAt(o, "link", out.link, op) || !r.FloatAt(o, "minSpeed", out.minSpeed, op) ||
                !r.FloatAt(o, "maxSpeed", out.maxSpeed, op))
                return false;
            // A step without a link is tested with the default from CourseStep.
            if (out.link != "start" && out.link != "joined" && out.link != "jump")
                return r.Fail(At(op, "link"), "must be \"start\", \"joined\" or \"jump\"");
            // Only jumps have their speed range checked. Speeds of 8 and 12 pass, as do 8 and 8,
            // but 0 and 12 or 12 and 8 are refused.
            if (out.link == "jump" && !(out.minSpeed > 0 && out.maxSpeed >= out.minSpeed))
                return r.Fail(op, "a jump needs 0 < minSpeed <= maxSpeed");
            return true;
        }))
        return false;
    if (!ReadList(r, v, "waypoints", p, L.waypoints, [&](const Json& o, PathPoint& out, const std::string& op) {
            if (!o.is_object()) return r.Fail(op, "expected an object");
            return r.Vec3At(o, "position", out.position, op, true) && r.FloatAt(o, "speed", out.speed, op) &&
                   r.FloatAt(o, "width", out.width, op) && r.StringAt(o, "kind", out.kind, op);
        }))
        return false;
    // The four pose lists differ only in key and target, so this binds the rest.
    auto poseList = [&](const char* key, std::vector<Pose>& out) {
        return ReadList(r, v, key, p, out, [&](const Json& o, Pose& po, const std::string& op) { return ReadPose(r, o, po, op); });
    };
    if (!poseList("opponentSpawnPoints", L.opponentSpawnPoints) || !poseList("carSpawnPoints", L.carSpawnPoints) ||
        !poseList("charactersSpawnPoints", L.charactersSpawnPoints) || !poseList("cameraPos", L.cameraPos))
        return false;
    if (!ReadList(r, v, "overviewPath", p, L.overviewPath, [&](const Json& o, CameraKey& out, const std::string& op) {
            if (!o.is_object()) return r.Fail(op, "expected an object");
            if (!r.Vec3At(o, "position", out.position, op, true) || !r.QuatAt(o, "rotation", out.rotation, op) ||
                !r.FloatAt(o, "duration", out.duration, op))
                return false;
            // Zero is allowed, so code that divides by a key's duration has to handle it.
            if (out.duration < 0) return r.Fail(At(op, "duration"), "negative duration");
            return true;
        }))
        return false;
    if (!ReadList(r, v, "devices", p, L.devices, [&](const Json& o, DeviceSetup& out, const std::string& op) {
            if (!o.is_object()) return r.Fail(op, "expected an object");
            if (!r.StringAt(o, "component", out.component, op, true)) return false;
            if (out.component.empty()) return r.Fail(At(op, "component"), "empty component name");
            auto piece = o.find("piece");
            // Tested by hand because ReadRef needs a value to look at; a null piece gets past this
            // and is refused there as a non-object.
            if (piece == o.end()) return r.Fail(At(op, "piece"), "missing");
            if (!ReadRef(r, *piece, out.piece, At(op, "piece"))) return false;
            auto s = o.find("settings");
            if (s != o.end() && !s->is_null()) {
                if (!s->is_object()) return r.Fail(At(op, "settings"), "expected an object");
                // The settings object is copied whole without looking at its members, so a
                // misspelt key inside it raises no error here.
                out.settings = *s;
            }
            return true;
        }))
        return false;
    return r.ok();
}

// Members appear in the file in the order they are assigned here, because the JSON type keeps
// insertion order. Moving a line changes every generated file.
Json LevelJson(const Level_Data& L) {
    Json j = Json::object();
    j["title"] = L.title;
    j["LevelObject"] = L.LevelObject;
    j["playerSpawnPoint"] = PoseJson(L.playerSpawnPoint);
    Json obj = Json::array();
    for (auto& o : L.Objectives) obj.push_back(Json{{"FinishPoint", o.FinishPoint}, {"Instruction", o.Instruction}});
    j["Objectives"] = std::move(obj);
    j["isTimeBased"] = L.isTimeBased;
    j["minutes"] = L.minutes;
    j["seconds"] = L.seconds;
    j["GiveReward"] = L.GiveReward;
    j["coinsReward"] = L.coinsReward;
    j["coinsBonus"] = L.coinsBonus;
    Json rewards = Json::array();
    for (auto& rd : L.RewardLevels) {
        Json info = Json::array();
        for (auto& ri : rd.RewardInfo) info.push_back(Json{{"RewardType", ri.RewardType}, {"RewardAmount", ri.RewardAmount}});
        rewards.push_back(Json{{"MinTime", rd.MinTime}, {"MaxTime", rd.MaxTime}, {"RewardInfo", std::move(info)}});
    }
    j["RewardLevels"] = std::move(rewards);
    j["environment"] = L.environment;
    // Rounding loses precision on purpose of stable output: 0.12345 is stored as 0.123, so a table
    // that is saved and loaded again can differ slightly from the one in memory.
    j["difficulty"] = level_json::Round(L.difficulty, 3);
    // Left out when empty, which reads back as an empty list.
    if (!L.setPieces.empty()) j["setPieces"] = L.setPieces;
    j["pathLength"] = level_json::Round(L.pathLength, 1);
    j["parTime"] = level_json::Round(L.parTime, 1);
    j["groundHeight"] = level_json::Round(L.groundHeight, 2);
    j["stars"] = L.stars;
    j["coins"] = L.coins;
    j["closedLoop"] = L.closedLoop;
    Json course = Json::array();
    for (auto& c : L.course) {
        Json s{{"levelObject", c.piece.levelObject}, {"index", c.piece.index}, {"link", c.link}};
        // Jumps carry their take-off speeds; other steps only an entry speed they need (loops).
        if (c.link == "jump" || c.minSpeed > 0) s["minSpeed"] = level_json::Round(c.minSpeed, 2);
        // A "joined" step with minSpeed 14 and maxSpeed 0 therefore writes minSpeed alone, and the
        // reader falls back to the default for the other.
        if (c.link == "jump" || c.maxSpeed > 0) s["maxSpeed"] = level_json::Round(c.maxSpeed, 2);
        course.push_back(std::move(s));
    }
    j["course"] = std::move(course);
    Json wps = Json::array();
    for (auto& w : L.waypoints)
        wps.push_back(Json{{"position", level_json::ToJson(w.position, 2)},
                           {"speed", level_json::Round(w.speed, 1)},
                           {"width", level_json::Round(w.width, 2)},
                           {"kind", w.kind}});
    j["waypoints"] = std::move(wps);
    auto poses = [](const std::vector<Pose>& v) {
        Json a = Json::array();
        for (auto& p : v) a.push_back(PoseJson(p));
        return a;
    };
    j["opponentSpawnPoints"] = poses(L.opponentSpawnPoints);
    Json ov = Json::array();
    for (auto& k : L.overviewPath)
        ov.push_back(Json{{"position", level_json::ToJson(k.position, 2)},
                          {"rotation", level_json::ToJson(k.rotation)},
                          {"duration", level_json::Round(k.duration, 2)}});
    j["overviewPath"] = std::move(ov);
    j["carSpawnPoints"] = poses(L.carSpawnPoints);
    j["charactersSpawnPoints"] = poses(L.charactersSpawnPoints);
    j["cameraPos"] = poses(L.cameraPos);
    Json dev = Json::array();
    for (auto& d : L.devices) dev.push_back(Json{{"component", d.component}, {"piece", RefJson(d.piece)}, {"settings", d.settings}});
    j["devices"] = std::move(dev);
    return j;
}

}  // namespace

// Level numbers start at 1, so Level(1) is levels[0]; 0 and numbers past the end give null. The
// pointer is valid only while the levels vector keeps its storage.
const Level_Data* LevelTable::Level(int number) const {
    if (number < 1 || number > static_cast<int>(levels.size())) return nullptr;
    return &levels[number - 1];
}

// The list of levels must be present, though it may be empty. One bad level refuses the whole
// table, so callers never receive a partly read one.
std::optional<LevelTable> LevelTable::Parse(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<LevelTable> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::string parseError;
    auto doc = level_json::ParseObject(text, &parseError);
    if (!doc) return fail(parseError);
    LevelTable t;
    Reader r;
    r.StringAt(*doc, "mode", t.mode, "");
    r.StringAt(*doc, "scene", t.scene, "");
    // Unlike the other members, a generator value that isn't an object is skipped without an error
    // and the default stays.
    if (auto g = doc->find("generator"); g != doc->end() && g->is_object()) t.generator = *g;
    if (!r.ok()) return fail(r.error());
    auto list = doc->find("levels");
    if (list == doc->end()) return fail("levels: missing");
    if (!list->is_array()) return fail("levels: expected a list");
    // All levels are created first so that each can be filled in place.
    t.levels.resize(list->size());
    for (size_t i = 0; i < list->size(); ++i)
        if (!ReadLevel(r, (*list)[i], t.levels[i], Idx("levels", i))) return fail(r.error());
    return t;
}

std::string LevelTable::ToJson() const {
    Json d = Json::object();
    d["mode"] = mode;
    d["scene"] = scene;
    d["generator"] = generator;
    Json list = Json::array();
    for (auto& L : levels) list.push_back(LevelJson(L));
    d["levels"] = std::move(list);
    return level_json::Compact(d);
}

std::optional<LevelTable> LevelTable::Load(const std::string& resourceName) {
    return level_json::LoadResource<LevelTable>(resourceName, "Level table");
}

bool LevelTable::Save(const std::filesystem::path& file) const { return files::WriteFileAtomic(file, ToJson()); }

// Modes 0, 1 and 4 share one list, so a change to the career table affects all three. Modes
// without a list get an empty name, which the callers below test for.
std::string LevelTable::ListNameForMode(int gameMode) {
    switch (gameMode) {
        case 0:
        case 1:
        case 4: return "career";
        case 2: return "gt_stunts";
        case 3: return "mountain_climb";
        case 5: return "multiplayer";
        default: return "";
    }
}

// Mode 2, for example, gives "levels/gt_stunts/levels". The empty name is passed on as it is,
// since adding the folder around it would hide that the mode has no list.
std::string LevelTable::ResourceNameForMode(int gameMode) {
    auto list = ListNameForMode(gameMode);
    return list.empty() ? "" : "levels/" + list + "/levels";
}

std::optional<LevelTable> LevelTable::LoadForMode(int gameMode) {
    auto name = ResourceNameForMode(gameMode);
    // Caught before Load so that the log names the game mode instead of a resource that couldn't
    // be read.
    if (name.empty()) {
        Log::Error("Game mode " + std::to_string(gameMode) + " has no stunt level list");
        return std::nullopt;
    }
    return Load(name);
}

}  // namespace orin
