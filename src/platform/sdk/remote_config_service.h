#pragma once
// Stand-in of the remote-configuration service: a key/value store of typed values fetched from
// a source the studio chooses. The source is a setting: a JSON file (by default the shipped
// data/RemoteConfig.json, or ORIN_STUNTS_REMOTE_CONFIG) or an http(s) address. This build makes
// no network requests, so an http(s) source fails like an unreachable service and the caller's
// stored values stay. A fetch also fails while the device is offline, or before sign-in.
//
// The document is one JSON object: key -> value (true/false, a number, a text, or an object /
// array for JSON values), e.g. {"HideAllAds": false, "CurrentVersion": 27}.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace orin::sdk {

// The fetched configuration. A key of another type than asked for answers the default.
class RuntimeConfig {
public:
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
    bool GetBool(const std::string& key, bool def = false) const;
    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;
    std::string GetJson(const std::string& key, const std::string& def = "{}") const;
    // The value as that type; nothing when the key is missing or holds another type.
    std::optional<bool> TryBool(const std::string& key) const;
    std::optional<int> TryInt(const std::string& key) const;
    std::optional<float> TryFloat(const std::string& key) const;
    std::optional<std::string> TryString(const std::string& key) const;
    std::optional<std::string> TryJson(const std::string& key) const;
    // What the key holds, in words ("a string"), for messages.
    std::string KindOf(const std::string& key) const;
    size_t size() const { return values_.size(); }

    // nullopt when the text is not a configuration document.
    static std::optional<RuntimeConfig> Parse(const std::string& text);

private:
    std::map<std::string, nlohmann::json> values_;
};

enum class ConfigOrigin { Default, Cached, Remote };

struct ConfigResponse {
    ConfigOrigin requestOrigin = ConfigOrigin::Remote;
    bool success = true;
};

class RemoteConfigService {
public:
    static void SetSource(const std::string& source);
    static std::string Source();

    // "Fetch completed": called on the service's thread after a successful fetch.
    using FetchCompleted = std::function<void(const ConfigResponse&)>;
    static int SubscribeFetchCompleted(FetchCompleted handler);
    static void UnsubscribeFetchCompleted(int token);

    // User and app attributes are accepted and not used. `done` reports on the service's thread.
    static void FetchConfigsAsync(const nlohmann::json& userAttributes, const nlohmann::json& appAttributes,
                                  std::function<void(bool ok, const std::string& error)> done);
    static RuntimeConfig appConfig();
    static int fetchCount();
    static void Flush();
};

}  // namespace orin::sdk
