/*
 * Keeps preferences in a map that is filled from the file on first access. Setters and deletions
 * change the map and mark it dirty; an end-of-frame hook then calls Save, which writes the whole
 * map as JSON. Each value is wrapped in an object naming its type, such as {"volume": {"float":
 * 0.5}}, so that Parse can restore the same type. After a failed write the data stays dirty, and
 * the hook waits until retryAt before it tries again.
 */
#include "platform/engine/prefs.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/engine/application.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/files.h"
#include "platform/engine/json_read.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace orin {

namespace {
using Value = std::variant<int, float, std::string>;
// A failed write is retried after a pause that doubles up to a minute, not every frame; the
// reason is logged once for each change of it, and the player is told once (WriteFailedHandler).
constexpr double kFirstRetryDelay = 1.0;
constexpr double kLongestRetryDelay = 60.0;
// 4 << 20 is 4,194,304 bytes, the limit given to ReadFile when loading.
constexpr size_t kMaxPrefsBytes = size_t{4} << 20;

struct PrefsState {
    std::map<std::string, Value> values;
    bool loaded = false;
    bool dirty = false;
    // Not cleared by the reset hook, so the hooks are registered once per process.
    bool hooked = false;
    double retryAt = 0;      // real time of the next attempt after a failure
    double retryDelay = 0;   // 0: the last write succeeded
    std::string lastReason;  // the failure last logged
};
// Kept outside PrefsState, so an engine reset leaves the handler in place.
Prefs::WriteFailedHandler& Handler() {
    static Prefs::WriteFailedHandler h;
    return h;
}
PrefsState& S() {
    static PrefsState s;
    return s;
}

std::filesystem::path PrefsPath() { return Application::persistentDataPath() / "prefs.json"; }

// Fails only when the text as a whole is not a JSON object. An entry of the wrong shape or type is
// skipped and the others are kept.
bool Parse(const std::string& text, std::map<std::string, Value>& out) {
    // A number too large to read costs that value only, not the whole file.
    auto j = json_read::ParseLenient(text);
    if (j.is_discarded() || !j.is_object()) return false;
    for (auto& [k, v] : j.items()) {
        if (!v.is_object() || v.size() != 1) continue;
        auto it = v.begin();
        if (it.key() == "int" && it.value().is_number_integer()) {
            auto n = it.value().get<int64_t>();
            if (n >= INT32_MIN && n <= INT32_MAX) out[k] = static_cast<int>(n);
        } else if (it.key() == "float" && it.value().is_number()) {
            double d = it.value().get<double>();
            // Converting a double beyond float's range is undefined, so a value such as 1e39 is
            // skipped. A whole number is accepted here too.
            if (d > -3.4e38 && d < 3.4e38) out[k] = static_cast<float>(d);
        } else if (it.key() == "string" && it.value().is_string()) {
            out[k] = it.value().get<std::string>();
        }
    }
    return true;
}

void EnsureLoaded() {
    auto& s = S();
    if (!s.hooked) {
        s.hooked = true;
        Engine::Get().AddEndOfFrameHook([] {
            auto& st = S();
            if (st.dirty && (st.retryDelay == 0 || Time::realtimeSinceStartup() >= st.retryAt)) Prefs::Save();
        });
        Engine::AddResetHook([] {
            // Changes not yet written are dropped; the next access reads the file again.
            auto& st = S();
            st.values.clear();
            st.loaded = false;
            st.dirty = false;
            st.retryAt = st.retryDelay = 0;
            st.lastReason.clear();
        });
    }
    if (s.loaded) return;
    // Set before reading, so a bad file is dealt with once and not on every access.
    s.loaded = true;
    s.values.clear();
    auto path = PrefsPath();
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and takes the
    // failure path below instead of passing for a first run.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return;
    std::string why;
    auto text = files::ReadFile(path, kMaxPrefsBytes, &why);
    if (text && !Parse(*text, s.values)) why = "not a preferences document";
    if (!why.empty()) {
        s.values.clear();
        // Moved away so that the next Save does not overwrite it.
        auto aside = files::KeepAside(path);
        Log::Warning("Stored preferences could not be read (" + why + "); kept aside as " +
                     (aside.empty() ? std::string("(could not be moved)") : aside.string()) + " and defaults are used");
    }
}

void Set(const std::string& key, Value v) {
    EnsureLoaded();
    auto& s = S();
    auto it = s.values.find(key);
    // The variant comparison includes the type: storing float 1 over int 1 is a change, while
    // storing the same int again causes no write.
    if (it != s.values.end() && it->second == v) return;
    s.values[key] = std::move(v);
    s.dirty = true;
}
}  // namespace

void Prefs::SetInt(const std::string& key, int value) { Set(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Set(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }

// No conversion between types: after SetFloat("x", 2), GetInt("x", 7) returns 7. The other getters
// follow the same rule.
int Prefs::GetInt(const std::string& key, int def) {
    EnsureLoaded();
    auto it = S().values.find(key);
    if (it == S().values.end()) return def;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return def;
}
float Prefs::GetFloat(const std::string& key, float def) {
    EnsureLoaded();
    auto it = S().values.find(key);
    if (it == S().values.end()) return def;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return def;
}
std::string Prefs::GetString(const std::string& key, const std::string& def) {
    EnsureLoaded();
    auto it = S().values.find(key);
    if (it == S().values.end()) return def;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return def;
}
bool Prefs::HasKey(const std::string& key) {
    EnsureLoaded();
    return S().values.count(key) != 0;
}
void Prefs::DeleteKey(const std::string& key) {
    EnsureLoaded();
    if (S().values.erase(key)) S().dirty = true;
}
void Prefs::DeleteAll() {
    EnsureLoaded();
    S().values.clear();
    S().dirty = true;
}
bool Prefs::dirty() { return S().dirty; }

bool Prefs::Save() {
    // Without this, a Save before any access would replace the file with an empty document.
    EnsureLoaded();
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : S().values) {
        if (auto* i = std::get_if<int>(&v)) j[k] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&v)) j[k] = {{"float", *f}};
        else j[k] = {{"string", std::get<std::string>(v)}};
    }
    auto& s = S();
    std::string why;
    // The replace handler substitutes invalid UTF-8 in strings; the default one would throw.
    bool ok = files::WriteFileAtomic(PrefsPath(), j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", &why);
    if (ok) {
        s.dirty = false;
        if (s.retryDelay > 0) Log::Info("Stored preferences are written again to " + PrefsPath().string());
        s.retryDelay = 0;
        s.lastReason.clear();
        return true;
    }
    // Successive failures wait 1, 2, 4, 8, 16, 32 and then 60 seconds, as 64 is capped. Only the
    // hook waits; a direct Save tries at once.
    s.retryDelay = s.retryDelay == 0 ? kFirstRetryDelay : std::min(kLongestRetryDelay, s.retryDelay * 2);
    s.retryAt = Time::realtimeSinceStartup() + s.retryDelay;
    // A repeated reason stays silent. Success clears lastReason, so the same failure is reported
    // again if it returns later.
    if (why != s.lastReason) {
        s.lastReason = why;
        Log::Error("Stored preferences could not be written to " + PrefsPath().string() + " (" + why +
                   "); the previous file is kept and the write is retried");
        if (Handler()) Handler()(why);
    }
    return false;
}

void Prefs::SetWriteFailedHandler(WriteFailedHandler handler) { Handler() = std::move(handler); }

// Unsaved changes are lost, since EnsureLoaded clears the map before reading.
void Prefs::Reload() {
    S().loaded = false;
    S().dirty = false;
    EnsureLoaded();
}

bool Prefs::ParseForTest(const std::string& text) {
    std::map<std::string, Value> out;
    return Parse(text, out);
}

}  // namespace orin
