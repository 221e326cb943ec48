#pragma once
// Reading JSON that comes from outside the program (the save file, stored preferences, data
// files, fetched switches) without ever throwing and without letting one bad value cost more than
// itself.
//
// - ParseLenient: a whole document. A number too large for a double (1e400) reads as null instead
//   of failing the document, and hostile nesting is refused before the parser sees it.
// - Field: one member of a data file's object, by type. A member of the wrong type is reported with
//   the file and the member's path and the caller's default is used; nlohmann's value() would
//   throw instead and abort the game.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace orin::json_read {

// Documents nested deeper than this are refused (the parser and the writer recurse per level).
inline constexpr int kMaxDepth = 128;

// Parses a document; discarded (is_discarded()) when it is not JSON or nests too deep.
// *overflowed counts the numbers that were too large and read as null.
nlohmann::json ParseLenient(std::string_view text, int* overflowed = nullptr);
nlohmann::ordered_json ParseLenientOrdered(std::string_view text, int* overflowed = nullptr);

// What a JSON value is, in words, for messages ("a string", "an array", ...).
const char* KindOf(nlohmann::json::value_t t);

// Where a value sits: the file and the path inside it ("data/characters.json", "characters[2]").
struct Where {
    std::string file;
    std::string path;
    Where At(std::string_view key) const { return {file, path.empty() ? std::string(key) : path + "." + std::string(key)}; }
    Where At(size_t index) const { return {file, path + "[" + std::to_string(index) + "]"}; }
    std::string Text() const { return path.empty() ? file : file + ": " + path; }
};

// Logs a problem with a data file's value: "<file>: <path>: <problem>".
void Report(const Where& where, const std::string& problem);

namespace detail {
template <class J>
bool Fits(const J& v, bool*) { return v.is_boolean(); }
template <class J>
bool Fits(const J& v, int*) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) return v.template get<uint64_t>() <= 2147483647ull;
        auto n = v.template get<int64_t>();
        return n >= -2147483648ll && n <= 2147483647ll;
    }
    if (v.is_number_float()) {
        double d = v.template get<double>();  // 3.0 written by another tool
        return d >= -2147483648.0 && d <= 2147483647.0 && d == static_cast<double>(static_cast<long long>(d));
    }
    return false;
}
template <class J>
bool Fits(const J& v, float*) {
    if (!v.is_number()) return false;
    double d = v.template get<double>();
    return d > -3.5e38 && d < 3.5e38;
}
template <class J>
bool Fits(const J& v, double*) { return v.is_number(); }
template <class J>
bool Fits(const J& v, std::string*) { return v.is_string(); }
inline const char* Expected(bool*) { return "true or false"; }
inline const char* Expected(int*) { return "a whole number"; }
inline const char* Expected(float*) { return "a number"; }
inline const char* Expected(double*) { return "a number"; }
inline const char* Expected(std::string*) { return "a string"; }
}  // namespace detail

// The member `key` of `obj` as a T, or `fallback` when it is absent; when it is present with the
// wrong type (or `obj` is not an object) the problem is reported and `fallback` is used.
template <class T, class J>
T Field(const J& obj, const char* key, T fallback, const Where& where) {
    if (!obj.is_object()) return fallback;
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!detail::Fits(*it, static_cast<T*>(nullptr))) {
        Report(where.At(key), std::string("expected ") + detail::Expected(static_cast<T*>(nullptr)) + ", found " +
                                  KindOf(it->type()) + "; the default is used");
        return fallback;
    }
    if constexpr (std::is_same_v<T, int>) {
        if (it->is_number_float()) return static_cast<int>(it->template get<double>());
        return static_cast<int>(it->template get<int64_t>());
    } else {
        return it->template get<T>();
    }
}
// Overload so a string literal default gives a std::string.
template <class J>
std::string Field(const J& obj, const char* key, const char* fallback, const Where& where) {
    return Field<std::string>(obj, key, std::string(fallback), where);
}

// A value itself as a T (an element of a list); nothing, reported, when it has the wrong type.
template <class T, class J>
std::optional<T> As(const J& v, const Where& where) {
    if (!detail::Fits(v, static_cast<T*>(nullptr))) {
        Report(where, std::string("expected ") + detail::Expected(static_cast<T*>(nullptr)) + ", found " + KindOf(v.type()));
        return std::nullopt;
    }
    if constexpr (std::is_same_v<T, int>) {
        if (v.is_number_float()) return static_cast<int>(v.template get<double>());
        return static_cast<int>(v.template get<int64_t>());
    } else {
        return v.template get<T>();
    }
}

}  // namespace orin::json_read
