/*
 * Loads typed settings from a JSON file and hands out copies of the latest successfully loaded
 * set. A fetch notes connectivity and source on the calling thread, then checks, reads and parses
 * on the shared services worker. On success it replaces the stored configuration, calls the
 * subscribers and finally the caller's callback; on failure only the callback hears of it and the
 * stored configuration stays. Source, configuration and subscriptions share one mutex, which is
 * released before callbacks run.
 */
#include "platform/sdk/remote_config_service.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <mutex>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/files.h"
#include "platform/engine/json_read.h"
#include "platform/engine/resources.h"
#include "platform/sdk/game_services.h"
#include "platform/sdk/sdk_threads.h"

namespace orin::sdk {

namespace {
// 1,048,576 bytes; a document of exactly this size is still accepted.
constexpr size_t kMaxDocumentBytes = 1 << 20;

struct State {
    std::mutex mutex;
    std::string source;
    bool sourceSet = false;
    RuntimeConfig config;
    std::vector<std::pair<int, RemoteConfigService::FetchCompleted>> handlers;
    // The reset hook leaves this counter alone, so a token kept from before a reset cannot remove
    // a subscription made after it.
    int nextToken = 1;
    int fetches = 0;
};
State& S() {
    static State s;
    return s;
}
const bool kResetRegistered = [] {
    Engine::AddResetHook([] {
        // Flushes before locking, since a fetch job needs this mutex to store its result and would
        // otherwise block the flush. It also keeps a fetch already queued from writing into the
        // cleared state.
        detail::FlushServices();
        std::lock_guard<std::mutex> lock(S().mutex);
        S().source.clear();
        S().sourceSet = false;
        S().config = RuntimeConfig{};
        S().handlers.clear();
        S().fetches = 0;
    });
    return true;
}();

std::string DefaultSource() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("ORIN_STUNTS_REMOTE_CONFIG"); env && *env) return env;
    return Resources::Resolve("RemoteConfig.json").string();
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test that
// does not scan the whole string.
bool IsNetworkAddress(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }
}  // namespace

std::optional<bool> RuntimeConfig::TryBool(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.is_boolean()) return std::nullopt;
    return it->second.get<bool>();
}

// Accepts a number only if an int holds it exactly: 27 and 27.0 both give 27, while 27.5 and
// 3000000000 give nothing.
std::optional<int> RuntimeConfig::TryInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.is_number()) return std::nullopt;
    if (it->second.is_number_integer()) {
        // Unsigned values are compared in their own type first. Read as int64_t,
        // 18446744073709551615 would turn into -1 and pass the range check.
        if (it->second.is_number_unsigned()) {
            auto u = it->second.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
            return std::nullopt;
        }
        auto n = it->second.get<int64_t>();
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) return static_cast<int>(n);
        return std::nullopt;
    }
    double d = it->second.get<double>();
    // The range is checked before the cast because converting an out-of-range double to int is
    // undefined behaviour.
    if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int>::min() &&
        d <= std::numeric_limits<int>::max())
        return static_cast<int>(d);
    return std::nullopt;
}

std::optional<float> RuntimeConfig::TryFloat(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.is_number()) return std::nullopt;
    double d = it->second.get<double>();
    // Values that round to a finite float (half a step above FLT_MAX still does).
    const double limit = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
    // The comparison is strict because a value exactly at the limit is a tie that rounds to
    // infinity.
    if (std::isfinite(d) && std::fabs(d) < limit) return static_cast<float>(d);
    return std::nullopt;
}

std::optional<std::string> RuntimeConfig::TryString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.is_string()) return std::nullopt;
    return it->second.get<std::string>();
}

std::optional<std::string> RuntimeConfig::TryJson(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // Objects and arrays are written back as compact JSON, with invalid UTF-8 replaced instead of
    // throwing. A string is returned as it stands, without checking that it contains JSON.
    if (it->second.is_object() || it->second.is_array())
        return it->second.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (it->second.is_string()) return it->second.get<std::string>();
    return std::nullopt;
}

std::string RuntimeConfig::KindOf(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? "nothing" : json_read::KindOf(it->second.type());
}

// These getters fall back only when the matching Try method finds nothing, so a stored false, 0 or
// empty text wins over the default.
bool RuntimeConfig::GetBool(const std::string& key, bool def) const { return TryBool(key).value_or(def); }
int RuntimeConfig::GetInt(const std::string& key, int def) const { return TryInt(key).value_or(def); }
float RuntimeConfig::GetFloat(const std::string& key, float def) const { return TryFloat(key).value_or(def); }
std::string RuntimeConfig::GetString(const std::string& key, const std::string& def) const {
    return TryString(key).value_or(def);
}
std::string RuntimeConfig::GetJson(const std::string& key, const std::string& def) const {
    return TryJson(key).value_or(def);
}

std::optional<RuntimeConfig> RuntimeConfig::Parse(const std::string& text) {
    if (text.size() > kMaxDocumentBytes) return std::nullopt;
    // A number too large to read costs that switch only, not the whole fetch.
    auto j = json_read::ParseLenient(text);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    RuntimeConfig c;
    // Null entries are dropped, so HasKey answers false for them and they do not count in size().
    // An empty object is a valid configuration without keys.
    for (auto& [k, v] : j.items())
        if (!v.is_null()) c.values_[k] = v;
    return c;
}

void RemoteConfigService::SetSource(const std::string& source) {
    (void)kResetRegistered;
    std::lock_guard<std::mutex> lock(S().mutex);
    S().source = source;
    // The flag, not the text, marks the source as chosen, so even an empty source stays in force
    // until a reset.
    S().sourceSet = true;
}

std::string RemoteConfigService::Source() {
    std::lock_guard<std::mutex> lock(S().mutex);
    // The default is worked out once and kept; a later change of the environment variable has no
    // effect until a reset.
    if (!S().sourceSet) {
        S().source = DefaultSource();
        S().sourceSet = true;
    }
    return S().source;
}

int RemoteConfigService::SubscribeFetchCompleted(FetchCompleted handler) {
    std::lock_guard<std::mutex> lock(S().mutex);
    int token = S().nextToken++;
    S().handlers.emplace_back(token, std::move(handler));
    return token;
}

void RemoteConfigService::UnsubscribeFetchCompleted(int token) {
    std::lock_guard<std::mutex> lock(S().mutex);
    auto& h = S().handlers;
    // An unknown or already removed token changes nothing.
    for (auto it = h.begin(); it != h.end(); ++it)
        if (it->first == token) {
            h.erase(it);
            return;
        }
}

void RemoteConfigService::FetchConfigsAsync(const nlohmann::json&, const nlohmann::json&,
                                            std::function<void(bool, const std::string&)> done) {
    MainThread::EnsureAttached();
    // Connectivity and source are fixed here, at the time of the call. Changing either while the
    // job waits in the queue affects only later fetches, whereas sign-in is checked when the job
    // runs.
    bool online = Application::internetReachability() != NetworkReachability::NotReachable;
    std::string source = Source();
    detail::ServicesWorker().Post([done = std::move(done), online, source] {
        auto fail = [&](const std::string& why) {
            if (done) done(false, why);
        };
        if (!Authentication::IsSignedIn()) return fail("Not signed in");
        if (!online) return fail("No network connection");
        if (IsNetworkAddress(source)) return fail("The configuration service at " + source + " cannot be reached");
        std::error_code ec;
        if (source.empty() || !std::filesystem::is_regular_file(source, ec)) return fail("No configuration at " + source);
        // Checked before reading so that an oversized file is never loaded. A failed size query
        // yields the largest possible value and stops here too.
        if (std::filesystem::file_size(source, ec) > kMaxDocumentBytes) return fail("The configuration is too large");
        auto text = files::ReadFile(source);
        if (!text) return fail("The configuration could not be read");
        auto parsed = RuntimeConfig::Parse(*text);
        if (!parsed) return fail("The configuration is not a JSON object");
        std::vector<FetchCompleted> handlers;
        {
            std::lock_guard<std::mutex> lock(S().mutex);
            // The new document replaces the old one completely; keys missing from it disappear
            // instead of keeping their earlier values.
            S().config = std::move(*parsed);
            ++S().fetches;
            // Copied so the handlers can run unlocked and may call appConfig() or unsubscribe
            // without deadlock. A handler removed during this round is still called once more if
            // its turn has not come.
            for (auto& h : S().handlers) handlers.push_back(h.second);
        }
        ConfigResponse response;
        for (auto& h : handlers)
            if (h) h(response);
        if (done) done(true, {});
    });
}

// Returns a copy, so the caller's values stay the same when a later fetch replaces the
// configuration.
RuntimeConfig RemoteConfigService::appConfig() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().config;
}

// Counts successful fetches since the last reset; failed ones do not add to it.
int RemoteConfigService::fetchCount() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().fetches;
}

void RemoteConfigService::Flush() { detail::FlushServices(); }

}  // namespace orin::sdk
