#include "platform/engine/prefs.h"

#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/engine/application.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"

namespace orin {

namespace {
using Value = std::variant<int, float, std::string>;
struct PrefsState {
    std::map<std::string, Value> values;
    bool loaded = false;
    bool dirty = false;
    bool hooked = false;
};
PrefsState& S() {
    static PrefsState s;
    return s;
}

std::filesystem::path PrefsPath() { return Application::persistentDataPath() / "prefs.json"; }

bool Parse(const std::string& text, std::map<std::string, Value>& out) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    for (auto& [k, v] : j.items()) {
        if (!v.is_object() || v.size() != 1) continue;
        auto it = v.begin();
        if (it.key() == "int" && it.value().is_number_integer()) {
            auto n = it.value().get<int64_t>();
            if (n >= INT32_MIN && n <= INT32_MAX) out[k] = static_cast<int>(n);
        } else if (it.key() == "float" && it.value().is_number()) {
            out[k] = it.value().get<float>();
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
        Engine::Get().AddEndOfFrameHook([] { if (S().dirty) Prefs::Save(); });
        Engine::AddResetHook([] { S().values.clear(); S().loaded = false; S().dirty = false; });
    }
    if (s.loaded) return;
    s.loaded = true;
    s.values.clear();
    auto path = PrefsPath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    auto text = files::ReadFile(path);
    if (!text || !Parse(*text, s.values)) {
        s.values.clear();
        auto aside = files::KeepAside(path);
        Log::Warning("Stored preferences could not be read; kept aside as " + aside.string() +
                     " and defaults are used");
    }
}

void Set(const std::string& key, Value v) {
    EnsureLoaded();
    auto& s = S();
    auto it = s.values.find(key);
    if (it != s.values.end() && it->second == v) return;
    s.values[key] = std::move(v);
    s.dirty = true;
}
}  // namespace

void Prefs::SetInt(const std::string& key, int value) { Set(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Set(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }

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
    EnsureLoaded();
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : S().values) {
        if (auto* i = std::get_if<int>(&v)) j[k] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&v)) j[k] = {{"float", *f}};
        else j[k] = {{"string", std::get<std::string>(v)}};
    }
    bool ok = files::WriteFileAtomic(PrefsPath(), j.dump(2) + "\n");
    if (ok) S().dirty = false;
    return ok;
}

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
