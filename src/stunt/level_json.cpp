/*
 * Reads JSON text into checked engine values and writes documents back in a stable layout.
 * ParseDocument and ParseObject turn text into a document; a Reader then takes typed values out of
 * it, each method returning false on bad input and leaving the first message, with its path, in
 * the shared error. For output, the ToJson functions round values, and Pretty and Compact pass the
 * document through one recursive writer that differs only by Style. Reading and writing use the
 * same tolerance for unit rotations, so saved values stay steady.
 */
#include "stunt/level_json.h"

#include <cmath>
#include <sstream>

namespace orin::level_json {

namespace {

// Deepest nesting of arrays and objects, strings skipped. Stops counting once past the limit.
int NestingDepth(std::string_view text) {
    // Brackets inside strings do not count, and the escape flag keeps \" from ending a string
    // early. The text [[1]] gives 2.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            // The result is then one more than the limit, which is all the caller's comparison
            // needs.
            if (deepest > kMaxDepth) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// The number test must come first, since get<double>() is only valid on a number.
bool Finite(const Json& v) { return v.is_number() && std::isfinite(v.get<double>()); }
// A number that converts to a finite float (a larger double would not).
bool FitsFloat(const Json& v) { return Finite(v) && std::fabs(v.get<double>()) < 3.4e38; }

std::string Key(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }

}  // namespace

std::optional<Json> ParseDocument(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Json> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Measured on the raw text before parsing, so an overly deep document is never built. Write
    // and WriteInline call themselves once per level and rely on this bound for documents read
    // here.
    if (NestingDepth(text) > kMaxDepth) return fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    // With exceptions off, bad text comes back as a discarded value, which the next line turns
    // into an error.
    Json doc = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return fail("not valid JSON");
    return doc;
}

std::optional<Json> ParseObject(std::string_view text, std::string* error) {
    auto doc = ParseDocument(text, error);
    // When parsing itself failed, doc is empty and the message is already set, so this test is
    // passed over.
    if (doc && !doc->is_object()) {
        if (error) *error = "document: expected an object";
        return std::nullopt;
    }
    return doc;
}

// Only the first failure is recorded, so an outer caller that fails in turn does not hide the
// precise cause. It returns false so that callers can report and leave in one statement.
bool Reader::Fail(const std::string& path, const std::string& what) {
    if (error_.empty()) error_ = (path.empty() ? std::string("document") : path) + ": " + what;
    return false;
}

bool Reader::Vec3Value(const Json& v, Vec3& out, const std::string& path) {
    if (!v.is_array() || v.size() != 3 || !Finite(v[0]) || !Finite(v[1]) || !Finite(v[2]))
        return Fail(path, "expected 3 numbers");
    // A value such as 1e39 is a finite double and passes the test above, yet has no finite float;
    // it gets its own message.
    if (!FitsFloat(v[0]) || !FitsFloat(v[1]) || !FitsFloat(v[2])) return Fail(path, "number out of range");
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    if (!std::isfinite(out.x) || !std::isfinite(out.y) || !std::isfinite(out.z)) return Fail(path, "number out of range");
    return true;
}

// Accepts four components or an object with "euler" angles; both forms then go through the same
// length check. `out` is written only on success.
bool Reader::QuatValue(const Json& v, Quat& out, const std::string& path) {
    Quat q;
    if (v.is_object()) {
        auto it = v.find("euler");
        Vec3 e;
        if (it == v.end()) return Fail(path, "expected [x, y, z, w] or {\"euler\": [pitch, heading, roll]}");
        if (!Vec3Value(*it, e, path + ".euler")) return false;
        q = Quat::Euler(e);
    } else {
        if (!v.is_array() || v.size() != 4 || !Finite(v[0]) || !Finite(v[1]) || !Finite(v[2]) || !Finite(v[3]))
            return Fail(path, "expected 4 numbers (x, y, z, w)");
        if (!FitsFloat(v[0]) || !FitsFloat(v[1]) || !FitsFloat(v[2]) || !FitsFloat(v[3]))
            return Fail(path, "number out of range");
        q = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
    }
    // A rotation of [0, 0, 0, 2] has length 2 and becomes [0, 0, 0, 1]. An all-zero one cannot be
    // scaled and is refused, as is one with components so large that their squares overflow to
    // infinity.
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!std::isfinite(len) || len < 1e-6f) return Fail(path, "rotation has no length");
    // A written rotation is unit length to its last digit; leaving it as read keeps a file that is
    // loaded and saved again identical.
    out = std::fabs(len - 1.0f) > 1e-5f ? Quat{q.x / len, q.y / len, q.z / len, q.w / len} : q;
    return true;
}

// An optional key that is absent counts as success and leaves `out` alone, so the caller's default
// stands. The other ...At methods do the same.
bool Reader::Vec3At(const Json& obj, const char* key, Vec3& out, const std::string& path, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) return required ? Fail(Key(path, key), "missing") : true;
    return Vec3Value(*it, out, Key(path, key));
}

bool Reader::QuatAt(const Json& obj, const char* key, Quat& out, const std::string& path, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) return required ? Fail(Key(path, key), "missing") : true;
    return QuatValue(*it, out, Key(path, key));
}

bool Reader::StringAt(const Json& obj, const char* key, std::string& out, const std::string& path, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) return required ? Fail(Key(path, key), "missing") : true;
    // An explicit null clears the string and satisfies `required`; only a missing key fails that.
    if (it->is_null()) { out.clear(); return true; }
    if (!it->is_string()) return Fail(Key(path, key), "expected a string");
    out = it->get<std::string>();
    return true;
}

bool Reader::BoolAt(const Json& obj, const char* key, bool& out, const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) return Fail(Key(path, key), "expected true or false");
    out = it->get<bool>();
    return true;
}

bool Reader::IntAt(const Json& obj, const char* key, int& out, const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    // A float with no fraction is accepted, so 5.0 reads as 5 while 5.5 is refused.
    if (!it->is_number_integer() && !(it->is_number_float() && Finite(*it) && std::floor(it->get<double>()) == it->get<double>()))
        return Fail(Key(path, key), "expected a whole number");
    double d = it->get<double>();
    // The range is compared as a double before the cast, because converting an out-of-range value
    // to int is undefined.
    if (d < -2147483648.0 || d > 2147483647.0) return Fail(Key(path, key), "number out of range");
    out = static_cast<int>(d);
    return true;
}

bool Reader::FloatAt(const Json& obj, const char* key, float& out, const std::string& path) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!Finite(*it)) return Fail(Key(path, key), "expected a number");
    if (!FitsFloat(*it)) return Fail(Key(path, key), "number out of range");
    float f = it->get<float>();
    out = f;
    return true;
}

// Scales, rounds halves away from zero and scales back: 1.23456 at 3 decimals gives 1.235. A value
// like -0.0004 rounds to negative zero, which equals 0.0 and is replaced by it.
double Round(double v, int decimals) {
    double m = std::pow(10.0, decimals);
    double r = std::round(v * m) / m;
    return r == 0.0 ? 0.0 : r;  // no "-0"
}

// Rounding is done in double, so a float 0.1, which widens to about 0.1000000015, is written as
// 0.1.
Json ToJson(const Vec3& v, int decimals) {
    return Json::array({Round(v.x, decimals), Round(v.y, decimals), Round(v.z, decimals)});
}

Json ToJson(const Quat& q) {
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    Quat n = std::fabs(len - 1.0f) > 1e-5f ? q.Normalized() : q;
    // One hemisphere (w >= 0) so the same rotation is always written the same way.
    if (n.w < 0) n = {-n.x, -n.y, -n.z, -n.w};
    // Negating a zero component above can give negative zero; Round clears it, so (0, 0, 0, -1) is
    // written as 0, 0, 0, 1.
    return Json::array({Round(n.x, 6), Round(n.y, 6), Round(n.z, 6), Round(n.w, 6)});
}

namespace {

bool IsScalar(const Json& v) { return !v.is_array() && !v.is_object(); }

// An empty array counts as flat, and null and strings count as plain values.
bool IsFlatList(const Json& v) {
    if (!v.is_array()) return false;
    for (auto& e : v)
        if (!IsScalar(e)) return false;
    return true;
}

// Small enough to sit on one line: an object whose members are plain values or flat lists.
bool IsInlineObject(const Json& v) {
    // The caps, 8 members and 4 values per list, keep such a line short. Write asks this only
    // about array items, so an object that is a member's value is always opened out unless empty.
    if (!v.is_object() || v.size() > 8) return false;
    for (auto& [k, e] : v.items())
        if (!IsScalar(e) && !(IsFlatList(e) && e.size() <= 4)) return false;
    return true;
}

// How the writer lays a document out: Pretty indents and spaces; Compact keeps the same lines
// (an item of a long list a line) with neither, and writes whole numbers without ".0".
struct Style {
    bool compact = false;
    const char* comma() const { return compact ? "," : ", "; }
    const char* colon() const { return compact ? ":" : ": "; }
};

void Scalar(std::ostringstream& out, const Json& v, const Style& st) {
    if (st.compact && v.is_number_float()) {
        double d = v.get<double>();
        // Below 1e15 a whole double converts to long long exactly, so 3.0 is written as 3 with no
        // loss. Anything else falls through to the library's own form.
        if (std::isfinite(d) && std::fabs(d) < 1e15 && d == std::floor(d)) {
            out << static_cast<long long>(d);
            return;
        }
    }
    out << v.dump();
}

void Write(std::ostringstream& out, const Json& v, int indent, const Style& st);

void WriteInline(std::ostringstream& out, const Json& v, const Style& st) {
    if (v.is_array()) {
        out << '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out << st.comma();
            WriteInline(out, v[i], st);
        }
        out << ']';
    } else if (v.is_object()) {
        out << '{';
        bool first = true;
        for (auto& [k, e] : v.items()) {
            if (!first) out << st.comma();
            first = false;
            // Dumping the key as a JSON string adds the quotes and escapes special characters.
            out << Json(k).dump() << st.colon();
            WriteInline(out, e, st);
        }
        out << '}';
    } else {
        Scalar(out, v, st);
    }
}

void Write(std::ostringstream& out, const Json& v, int indent, const Style& st) {
    // Members sit two spaces deeper than the closing bracket; in compact style both strings are
    // empty but the line breaks stay.
    std::string pad(st.compact ? 0 : indent + 2, ' '), close(st.compact ? 0 : indent, ' ');
    if (v.is_object()) {
        if (v.empty()) { out << "{}"; return; }
        out << "{\n";
        size_t i = 0;
        for (auto& [k, e] : v.items()) {
            out << pad << Json(k).dump() << st.colon();
            Write(out, e, indent + 2, st);
            // The count is raised before the comparison, so the last member gets no comma, which
            // JSON forbids there.
            out << (++i < v.size() ? ",\n" : "\n");
        }
        out << close << '}';
    } else if (v.is_array()) {
        if (v.empty()) { out << "[]"; return; }
        // A flat list of 16 values stays on one line; with 17 each value gets its own.
        if (IsFlatList(v) && v.size() <= 16) { WriteInline(out, v, st); return; }
        out << "[\n";
        for (size_t i = 0; i < v.size(); ++i) {
            out << pad;
            // A flat list inside another array goes on one line whatever its length; the limit of
            // 16 applies only to a list that Write itself is given.
            if (IsFlatList(v[i]) || IsInlineObject(v[i])) WriteInline(out, v[i], st);
            else Write(out, v[i], indent + 2, st);
            out << (i + 1 < v.size() ? ",\n" : "\n");
        }
        out << close << ']';
    } else {
        Scalar(out, v, st);
    }
}

}  // namespace

std::string Pretty(const Json& doc) {
    std::ostringstream out;
    Write(out, doc, 0, Style{});
    out << '\n';
    return out.str();
}

// Both this and Pretty end the text with a newline.
std::string Compact(const Json& doc) {
    std::ostringstream out;
    Write(out, doc, 0, Style{true});
    out << '\n';
    return out.str();
}

}  // namespace orin::level_json
