/*
 * Converts one level layout between JSON text and its record. Parse stops at the first problem and
 * gives a reason that names the value at fault, while ToJson writes the same member names back.
 * Load and Save wrap these two with resource reading and file writing. Code that builds a layout
 * asks for an entry by template name and appends copies to it, which keeps the entry's three
 * parallel lists in step.
 */
#include "stunt/level_layout.h"

#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "stunt/level_json.h"

namespace orin {

using level_json::Json;

// The lists are tied together only by index, so a copy must be pushed to all three at once. The
// index returned is the new size minus one, so the first copy gets 0.
int LevelDataScriptable::LevelData::Add(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    levelObjectPositions.push_back(position);
    levelObjectRotations.push_back(rotation);
    levelObjectScales.push_back(scale);
    return static_cast<int>(levelObjectPositions.size()) - 1;
}

// Scans in list order. The pointer leads into levelData, so appending an entry afterwards can
// leave it dangling.
const LevelDataScriptable::LevelData* LevelDataScriptable::FindEntry(std::string_view name) const {
    for (auto& e : levelData)
        if (e.levelObject == name) return &e;
    return nullptr;
}

LevelDataScriptable::LevelData* LevelDataScriptable::FindEntry(std::string_view name) {
    for (auto& e : levelData)
        if (e.levelObject == name) return &e;
    return nullptr;
}

// The reference points into the levelData vector. A later call that appends an entry may move the
// storage, so finish with one entry before asking for a new name.
LevelDataScriptable::LevelData& LevelDataScriptable::Entry(std::string_view name) {
    if (auto* e = FindEntry(name)) return *e;
    levelData.push_back({});
    levelData.back().levelObject = std::string(name);
    return levelData.back();
}

size_t LevelDataScriptable::PieceCount() const {
    size_t n = 0;
    for (auto& e : levelData) n += e.Count();
    return n;
}

std::optional<LevelDataScriptable> LevelDataScriptable::Parse(std::string_view text, std::string* error) {
    // The caller may pass no error string, so the pointer is tested here once for all the failure
    // exits below.
    auto fail = [&](const std::string& why) -> std::optional<LevelDataScriptable> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::string parseError;
    auto doc = level_json::ParseObject(text, &parseError);
    if (!doc) return fail(parseError);

    LevelDataScriptable out;
    level_json::Reader r;
    const Json& d = *doc;
    // The results of these reads are ignored because the reader remembers the first problem, which
    // the one ok() test after them picks up. Absent members keep the struct's defaults.
    r.BoolAt(d, "canShowStartOrEndPoint", out.canShowStartOrEndPoint, "");
    r.StringAt(d, "startPoint", out.startPoint, "");
    r.Vec3At(d, "startPointPosition", out.startPointPosition, "");
    r.QuatAt(d, "startPointRotation", out.startPointRotation, "");
    r.Vec3At(d, "startPointScale", out.startPointScale, "");
    r.StringAt(d, "endPoint", out.endPoint, "");
    r.Vec3At(d, "endPointPosition", out.endPointPosition, "");
    r.QuatAt(d, "endPointRotation", out.endPointRotation, "");
    r.Vec3At(d, "endPointScale", out.endPointScale, "");
    if (!r.ok()) return fail(r.error());

    auto list = d.find("levelData");
    // An absent or null list gives a layout without pieces; any other non-list is refused.
    if (list != d.end() && !list->is_null()) {
        if (!list->is_array()) return fail("levelData: expected a list");
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& e = (*list)[i];
            std::string path = "levelData[" + std::to_string(i) + "]";
            if (!e.is_object()) return fail(path + ": expected an object");
            LevelData entry;
            if (!r.StringAt(e, "levelObject", entry.levelObject, path, true)) return fail(r.error());
            if (entry.levelObject.empty()) return fail(path + ".levelObject: empty template name");
            // Serves both Vec3 and Quat lists: readOne converts a single element and receives its
            // full path for the error text.
            auto readList = [&](const char* key, auto& outList, auto readOne) -> bool {
                auto it = e.find(key);
                std::string lp = path + "." + key;
                // A missing list stays empty and is judged by the length check below. Two
                // positions without scales are refused, while an entry with none of the three
                // lists passes with zero copies.
                if (it == e.end() || it->is_null()) return true;
                if (!it->is_array()) return r.Fail(lp, "expected a list");
                outList.resize(it->size());
                for (size_t k = 0; k < it->size(); ++k)
                    if (!readOne((*it)[k], outList[k], lp + "[" + std::to_string(k) + "]")) return false;
                return true;
            };
            bool ok = readList("levelObjectPositions", entry.levelObjectPositions,
                               [&](const Json& v, Vec3& o, const std::string& p) { return r.Vec3Value(v, o, p); }) &&
                      readList("levelObjectRotations", entry.levelObjectRotations,
                               [&](const Json& v, Quat& o, const std::string& p) { return r.QuatValue(v, o, p); }) &&
                      readList("levelObjectScales", entry.levelObjectScales,
                               [&](const Json& v, Vec3& o, const std::string& p) { return r.Vec3Value(v, o, p); });
            if (!ok) return fail(r.error());
            // Count() looks at positions alone, so the other two lists must match it before the
            // entry is accepted.
            size_t n = entry.levelObjectPositions.size();
            if (entry.levelObjectRotations.size() != n || entry.levelObjectScales.size() != n)
                return fail(path + " (" + entry.levelObject + "): " + std::to_string(n) + " positions, " +
                            std::to_string(entry.levelObjectRotations.size()) + " rotations and " +
                            std::to_string(entry.levelObjectScales.size()) + " scales; the lists must be equally long");
            out.levelData.push_back(std::move(entry));
        }
    }
    return out;
}

std::string LevelDataScriptable::ToJson() const {
    Json d = Json::object();
    d["canShowStartOrEndPoint"] = canShowStartOrEndPoint;
    d["startPoint"] = startPoint;
    d["startPointPosition"] = level_json::ToJson(startPointPosition);
    d["startPointRotation"] = level_json::ToJson(startPointRotation);
    d["startPointScale"] = level_json::ToJson(startPointScale);
    d["endPoint"] = endPoint;
    d["endPointPosition"] = level_json::ToJson(endPointPosition);
    d["endPointRotation"] = level_json::ToJson(endPointRotation);
    d["endPointScale"] = level_json::ToJson(endPointScale);
    Json list = Json::array();
    for (auto& e : levelData) {
        Json j = Json::object();
        j["levelObject"] = e.levelObject;
        Json pos = Json::array(), rot = Json::array(), scl = Json::array();
        // Positions decide how many copies are written. Shorter rotation or scale lists are filled
        // up with defaults and surplus values are dropped, so the output always has the equal
        // lengths Parse demands. With 3 positions and 2 scales, the copy at index 2 gets
        // Vec3::One().
        for (size_t i = 0; i < e.Count(); ++i) {
            pos.push_back(level_json::ToJson(e.levelObjectPositions[i]));
            rot.push_back(level_json::ToJson(i < e.levelObjectRotations.size() ? e.levelObjectRotations[i] : Quat{}));
            scl.push_back(level_json::ToJson(i < e.levelObjectScales.size() ? e.levelObjectScales[i] : Vec3::One()));
        }
        j["levelObjectPositions"] = std::move(pos);
        j["levelObjectRotations"] = std::move(rot);
        j["levelObjectScales"] = std::move(scl);
        list.push_back(std::move(j));
    }
    d["levelData"] = std::move(list);
    return level_json::Compact(d);
}

std::optional<LevelDataScriptable> LevelDataScriptable::Load(const std::string& resourceName) {
    return level_json::LoadResource<LevelDataScriptable>(resourceName, "Level layout");
}

// The whole text is built before the write begins, and the caller must check the result to learn
// whether it worked.
bool LevelDataScriptable::Save(const std::filesystem::path& file) const {
    return files::WriteFileAtomic(file, ToJson());
}

}  // namespace orin
