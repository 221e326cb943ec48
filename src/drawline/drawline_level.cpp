/*
 * Turns a draw-line level between its JSON text and DrawLineLevelData. Parse checks the nesting,
 * then the document, then each member, and stops at the first fault with a message naming its
 * place. ToJsonText writes the members back in a fixed order with rounded coordinates. LoadShipped
 * runs Parse over the numbered files until one is missing or unreadable.
 */
#include "drawline/drawline_level.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace orin {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kMaxDepth = 32;
// Applies to each list separately, not to the whole document.
constexpr size_t kMaxPoints = 4096;

// The parser recurses once per nesting level: hostile nesting is refused before parsing.
bool NestingWithin(std::string_view text, int limit) {
    int depth = 0;
    // Brackets inside strings must not count, so quotes and backslash escapes are followed: a
    // title such as "a \" [" leaves the depth unchanged.
    bool inString = false, escaped = false;
    for (char ch : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (ch == '\\') escaped = true;
            else if (ch == '"') inString = false;
            continue;
        }
        if (ch == '"') inString = true;
        else if (ch == '[' || ch == '{') {
            // The limit itself is allowed: 32 open brackets pass, the 33rd is refused.
            if (++depth > limit) return false;
        } else if (ch == ']' || ch == '}') --depth;
    }
    return true;
}

// Rejects NaN, infinities and magnitudes of 100000 or more.
bool Finite(float v) { return std::isfinite(v) && std::fabs(v) < 1e5f; }

// Exactly two numbers are required. The output may already be overwritten when the range check
// fails, so callers discard it on false.
bool ReadPoint(const Json& v, Vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>()};
    return Finite(out.x) && Finite(out.y);
}

// A missing optional key counts as success and leaves the output as it was. The error text begins
// with the key, so Parse can put the path of a shape in front of it.
bool ReadPoints(const Json& obj, const char* key, std::vector<Vec2>& out, bool required, std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) error = std::string(key) + ": missing";
        return !required;
    }
    // A list over the limit gets the same message as a value that is not a list.
    if (!it->is_array() || it->size() > kMaxPoints) {
        error = std::string(key) + ": expected a list of points";
        return false;
    }
    out.clear();
    for (size_t i = 0; i < it->size(); ++i) {
        Vec2 p;
        if (!ReadPoint((*it)[i], p)) {
            error = std::string(key) + "[" + std::to_string(i) + "]: expected [x, y]";
            return false;
        }
        out.push_back(p);
    }
    return true;
}

Json PointsJson(const std::vector<Vec2>& pts) {
    Json a = Json::array();
    // Rounds to three decimals in double: a float 0.1 widens to 0.10000000149, and rounding brings
    // it back to 0.1 so that the file stays short.
    auto round = [](float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; };
    for (const Vec2& p : pts) a.push_back(Json::array({round(p.x), round(p.y)}));
    return a;
}

}  // namespace

std::optional<DrawLineLevelData> DrawLineLevelData::Parse(std::string_view text, std::string* error) {
    std::string why;
    // Lets each check report and leave in one statement; the caller may pass a null error pointer.
    auto fail = [&](const std::string& w) -> std::optional<DrawLineLevelData> {
        if (error) *error = w;
        return std::nullopt;
    };
    if (!NestingWithin(text, kMaxDepth)) return fail("document: nested too deeply");
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value, tested
    // on the next line.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return fail("document: not valid JSON");
    if (!j.is_object()) return fail("document: expected an object");

    DrawLineLevelData d;
    // Number, title and hint are lenient: a missing key or a wrong type keeps the default without
    // an error, unlike the car, the finish and the shapes. A number written 3.0 is not an integer
    // and is ignored too.
    auto num = [&](const char* key, int& out) {
        auto it = j.find(key);
        if (it != j.end() && it->is_number_integer()) out = it->get<int>();
    };
    auto str = [&](const char* key, std::string& out) {
        auto it = j.find(key);
        if (it != j.end() && it->is_string()) out = it->get<std::string>();
    };
    num("number", d.number);
    str("title", d.title);
    str("hint", d.hint);
    auto car = j.find("car");
    if (car == j.end() || !ReadPoint(*car, d.car)) return fail("car: expected [x, y]");
    auto fin = j.find("finish");
    if (fin == j.end() || !fin->is_object()) return fail("finish: expected an object");
    {
        auto c = fin->find("center");
        auto s = fin->find("size");
        if (c == fin->end() || !ReadPoint(*c, d.finishCenter)) return fail("finish.center: expected [x, y]");
        // A finish with zero or negative width or height is refused, since the zone would have no
        // area to reach.
        if (s == fin->end() || !ReadPoint(*s, d.finishSize) || d.finishSize.x <= 0 || d.finishSize.y <= 0)
            return fail("finish.size: expected two positive numbers");
    }
    // A missing or non-numeric value keeps -12; a number that is out of range fails the document.
    if (auto k = j.find("killY"); k != j.end() && k->is_number()) d.killY = k->get<float>();
    if (!Finite(d.killY)) return fail("killY: out of range");

    auto shapes = j.find("shapes");
    // The list must be there but may be empty.
    if (shapes == j.end() || !shapes->is_array()) return fail("shapes: expected a list");
    for (size_t i = 0; i < shapes->size(); ++i) {
        const Json& s = (*shapes)[i];
        std::string path = "shapes[" + std::to_string(i) + "]";
        if (!s.is_object()) return fail(path + ": expected an object");
        DrawLineShape shape;
        // A shape without a kind, or with one that is not a string, stays "ground"; an unknown
        // string is refused below.
        if (auto k = s.find("kind"); k != s.end() && k->is_string()) shape.kind = k->get<std::string>();
        if (shape.kind != "ground" && shape.kind != "block" && shape.kind != "nodraw")
            return fail(path + ".kind: expected ground, block or nodraw");
        // The two parts join into one place, such as "shapes[2].points[1]: expected [x, y]".
        if (!ReadPoints(s, "points", shape.points, true, why)) return fail(path + "." + why);
        if (shape.points.size() < 3) return fail(path + ".points: a shape needs three corners or more");
        d.shapes.push_back(std::move(shape));
    }
    // Both stored lines are optional and may be empty; when present, their points are checked like
    // those of a shape.
    if (!ReadPoints(j, "solution", d.solution, false, why)) return fail(why);
    if (!ReadPoints(j, "failing", d.failing, false, why)) return fail(why);
    return d;
}

std::string DrawLineLevelData::ToJsonText() const {
    Json j;
    j["number"] = number;
    j["title"] = title;
    j["hint"] = hint;
    // A single point goes through the list helper and is taken out again, so it is rounded the
    // same way as the rest.
    j["car"] = PointsJson({car})[0];
    j["finish"] = {{"center", PointsJson({finishCenter})[0]}, {"size", PointsJson({finishSize})[0]}};
    j["killY"] = killY;
    Json shapesJson = Json::array();
    for (const auto& s : shapes) shapesJson.push_back({{"kind", s.kind}, {"points", PointsJson(s.points)}});
    j["shapes"] = shapesJson;
    j["solution"] = PointsJson(solution);
    j["failing"] = PointsJson(failing);
    // One member a line, point lists on one line each: small diffs when a level changes.
    std::string out = "{\n";
    size_t i = 0;
    // The ordered JSON type keeps insertion order, so the file's members follow the assignments
    // above.
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
        out += "  \"" + it.key() + "\": ";
        if (it.key() == "shapes") {
            out += "[\n";
            // The comma depends on whether another shape follows, because JSON allows none after
            // the last. An empty list still yields a valid pair of brackets.
            for (size_t k = 0; k < it->size(); ++k)
                out += "    " + (*it)[k].dump() + (k + 1 < it->size() ? ",\n" : "\n");
            out += "  ]";
        } else {
            out += it->dump();
        }
        out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += "}\n";
    return out;
}

std::string DrawLineLevelData::FileName(int number) {
    char buf[64];
    // Pads to at least two digits: 4 gives level_04, 100 gives level_100.
    std::snprintf(buf, sizeof buf, "levels/drawline/level_%02d.json", number);
    return buf;
}

std::vector<DrawLineLevelData> DrawLineLevelData::LoadShipped() {
    std::vector<DrawLineLevelData> out;
    for (int n = 1; n <= 999; ++n) {
        // With files 1, 2 and 4 present, two levels are loaded.
        if (Resources::Resolve(FileName(n)).empty()) break;  // the list ends at the first gap
        auto text = Resources::LoadText(FileName(n));
        if (!text) break;
        std::string error;
        auto level = Parse(*text, &error);
        if (!level) {
            Log::Error("Draw-line level " + std::to_string(n) + " is unreadable (" + error + "); levels end there");
            break;
        }
        // The file name decides the number, whatever the document says, so entry i of the result
        // is level i + 1.
        level->number = n;
        out.push_back(std::move(*level));
    }
    return out;
}

}  // namespace orin
