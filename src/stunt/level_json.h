#pragma once
// JSON helpers shared by the level files (layouts, level tables, the piece catalogue): a parser that
// refuses hostile nesting, readers for vectors and rotations that report where a value is wrong, and
// a writer that keeps number lists on one line so the files stay readable and diff well.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/log.h"
#include "platform/engine/math.h"
#include "platform/engine/resources.h"

namespace orin::level_json {

using Json = nlohmann::ordered_json;

// Deeper documents are refused before parsing: the parser recurses once per level.
constexpr int kMaxDepth = 64;

// Parses a whole document. On failure returns nothing and puts a one-line reason in *error.
std::optional<Json> ParseDocument(std::string_view text, std::string* error);
// As ParseDocument, for files whose document must be an object ("document: expected an object").
std::optional<Json> ParseObject(std::string_view text, std::string* error);

// Collects the first problem met while reading a document, with the path of the value at fault
// ("levelData[2].levelObjectScales[4]: expected 3 numbers").
class Reader {
public:
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Records a problem (only the first one is kept) and returns false.
    bool Fail(const std::string& path, const std::string& what);

    // Each reader leaves `out` unchanged and records a problem when the value is present but wrong.
    // A missing member keeps the default unless `required` is set.
    bool Vec3At(const Json& obj, const char* key, Vec3& out, const std::string& path, bool required = false);
    bool QuatAt(const Json& obj, const char* key, Quat& out, const std::string& path, bool required = false);
    bool StringAt(const Json& obj, const char* key, std::string& out, const std::string& path, bool required = false);
    bool BoolAt(const Json& obj, const char* key, bool& out, const std::string& path);
    bool IntAt(const Json& obj, const char* key, int& out, const std::string& path);
    bool FloatAt(const Json& obj, const char* key, float& out, const std::string& path);

    // A value itself (an element of a list).
    bool Vec3Value(const Json& v, Vec3& out, const std::string& path);
    // [x, y, z, w], or {"euler": [pitch, heading, roll]} in degrees for hand-written files.
    // Rotations are normalised; a zero-length quaternion is refused.
    bool QuatValue(const Json& v, Quat& out, const std::string& path);

private:
    std::string error_;
};

// Numbers are written rounded so regenerated files only change where the content changed.
double Round(double v, int decimals);
Json ToJson(const Vec3& v, int decimals = 3);
Json ToJson(const Quat& q);

// Two-space indentation; arrays of plain values and small flat objects stay on one line.
std::string Pretty(const Json& doc);
// The same lines without indentation or spaces, whole numbers without ".0": the generated
// level files, read by the same loaders.
std::string Compact(const Json& doc);

// Reads text resource `resourceName` and parses it with T::Parse; a missing or broken file is
// logged as `what` (for example "Level table") with the reason, and gives nothing.
template <class T>
std::optional<T> LoadResource(const std::string& resourceName, const std::string& what) {
    auto text = Resources::LoadText(resourceName);
    if (!text) {
        Log::Error(what + " \"" + resourceName + "\" could not be read");
        return std::nullopt;
    }
    std::string error;
    auto parsed = T::Parse(*text, &error);
    if (!parsed) Log::Error(what + " \"" + resourceName + "\" is broken: " + error);
    return parsed;
}

}  // namespace orin::level_json
