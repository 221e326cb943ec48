/*
 * Keeps a table of typed switches that is filled from preferences first and then from a chain of
 * asynchronous steps: services start, anonymous sign-in, fetch. Each callback posts its work to
 * the main thread and tests its Ref to the component before touching it. sequenceRunning_ stops a
 * second chain from starting while one is under way; a failed step or the end of the fetch clears
 * it. The getters look the switch up in the table at the time of the call, so their answers can
 * change once a fetch is applied.
 */
#include "services/remote_config_manager.h"

#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/sdk/game_services.h"
#include "platform/sdk/remote_config_service.h"
#include "platform/sdk/sdk_threads.h"

namespace orin {

namespace {
// Function-local static: it is built on the first call, so use of the slot does not depend on the
// order in which statics are initialised.
Ref<RemoteConfigManager>& Slot() {
    static Ref<RemoteConfigManager> instance;
    return instance;
}
// The lambda runs as the constant's initialiser, which registers the hook without an explicit
// call. The hook empties the slot, so an instance from before an engine reset is not taken for the
// live one afterwards.
const bool kResetRegistered = [] {
    Engine::AddResetHook([] { Slot().reset(); });
    return true;
}();

RemoteConfigVariable Bool(AD_Placeholders p, bool v) {
    RemoteConfigVariable r;
    r.placeholderName = p;
    r.variableType = RemoteConfigVariableType::BoolType;
    r.boolValue = v;
    return r;
}
// Only the field that matches the type is set. The others keep their record defaults, so asking an
// integer switch such as GameAdTime for its bool answers true although its integer is 0.
RemoteConfigVariable Int(AD_Placeholders p, int v) {
    RemoteConfigVariable r;
    r.placeholderName = p;
    r.variableType = RemoteConfigVariableType::IntegerType;
    r.integerValue = v;
    return r;
}
}  // namespace

// Gives nullptr until an Awake has claimed the slot and again after that object is destroyed. The
// discarded read only marks the constant as used.
RemoteConfigManager* RemoteConfigManager::Instance() {
    (void)kResetRegistered;
    return Slot().get();
}

// Loading and applying both walk the entries of this table, so a switch left out here receives
// neither a stored nor a fetched value.
std::vector<RemoteConfigVariable> RemoteConfigManager::DefaultVariables() {
    using P = AD_Placeholders;
    // Ads on, on the direct network; interstitials only where a level has ended (next, retry,
    // home), never between menus, on resume from pause or on a car reset mid-run; no update
    // panel; no nagging no-internet panel for players who play offline.
    return {
        Bool(P::HideAllAds, false),
        Bool(P::AdmobAppOpen, true),
        Bool(P::CanShowAppOpen, true),
        Bool(P::CanShowAppOpenOnResume, true),
        Bool(P::AdmobBanner, true),
        Bool(P::CanShowBanner, true),
        Bool(P::AdmobAdaptiveBanner, true),
        Bool(P::CanShowAdaptiveBanner, true),
        Bool(P::AdmobInterstitial, true),
        Bool(P::CanShowInterstitial, true),
        Bool(P::AdmobRewardedVideo, true),
        Bool(P::CanShowRewarded, true),
        Bool(P::CanShowUpdatePanel, false),
        Int(P::CurrentVersion, 0),
        Bool(P::UseNoInternetPopup, false),
        Int(P::GameAdTime, 0),
        Int(P::OpenWorldRateUsTime, 180),
        Bool(P::SettingBtn, false),
        Bool(P::StoreBtn, false),
        Bool(P::ResetBtn, false),
        Bool(P::ReplayBtn, true),
        Bool(P::NextBtn, true),
        Bool(P::ResumeBtn, false),
        Bool(P::HomeBtn, true),
        Bool(P::PauseBtnInter, false),
        Bool(P::ModeNextBtn, false),
        Bool(P::LevelNextBtn, false),
        Bool(P::GarageNextBtn, false),
    };
}

// The first object to wake claims the slot and outlives scene loads. A later copy destroys its own
// game object and returns before it can replace the first.
void RemoteConfigManager::Awake() {
    if (Slot() && Slot().get() != this) {
        GameObject::Destroy(gameObject());
        return;
    }
    Slot() = Ref<RemoteConfigManager>(this);
    GameObject::DontDestroyOnLoad(gameObject());
}

// Subscription id 0 means none is held. The slot is emptied only by its owner; otherwise the
// destruction of a duplicate would unregister the live store.
void RemoteConfigManager::OnDestroy() {
    if (fetchSubscription_) sdk::RemoteConfigService::UnsubscribeFetchCompleted(fetchSubscription_);
    fetchSubscription_ = 0;
    if (Slot().get() == this) Slot().reset();
}

void RemoteConfigManager::Start() {
    // Keeps a duplicate from running a second start sequence if its Start is still reached.
    if (Slot().get() != this) return;
    RunStartSequence();
}

// Only an applied fetch sets isInitialized, so this can retry after a failed start, sign-in or
// fetch. While a chain is still running, RunStartSequence returns at once.
void RemoteConfigManager::InitializeAfterInternet() {
    if (!isInitialized) RunStartSequence();
}

const RemoteConfigVariable* RemoteConfigManager::Find(AD_Placeholders p) const {
    for (auto& v : remoteConfigVariables)
        if (v.placeholderName == p) return &v;
    // insert reports true in .second only the first time a value goes in, which limits the warning
    // to one per switch. The set is mutable because the lookup is const.
    if (reportedMissing_.insert(static_cast<int>(p)).second)
        Log::Warning("Remote switch " + ToString(p) + " has no entry; its record default is used");
    return nullptr;
}

// The fallback is true for every switch, HideAllAds included, so removing an entry from the table
// can turn a switch on.
bool RemoteConfigManager::GetRemoteConfigBoolValue(AD_Placeholders p) const {
    auto* v = Find(p);
    return v ? v->boolValue : true;
}
int RemoteConfigManager::GetRemoteConfigIntegerValue(AD_Placeholders p) const {
    auto* v = Find(p);
    return v ? v->integerValue : 0;
}
float RemoteConfigManager::GetRemoteConfigFloatValue(AD_Placeholders p) const {
    auto* v = Find(p);
    return v ? v->floatValue : 0.0f;
}
std::string RemoteConfigManager::GetRemoteConfigStringValue(AD_Placeholders p) const {
    auto* v = Find(p);
    return v ? v->stringValue : std::string();
}
std::string RemoteConfigManager::GetRemoteConfigJsonValue(AD_Placeholders p) const {
    auto* v = Find(p);
    return v ? v->jsonValue : std::string();
}

// The preference key is the text of the enum value, so changing that text would orphan the stored
// value. With nothing stored, OpenWorldRateUsTime keeps 180; with 60 stored, it becomes 60.
// Nothing is written here.
void RemoteConfigManager::LoadFromPreferences() {
    for (auto& v : remoteConfigVariables) {
        std::string key = ToString(v.placeholderName);
        switch (v.variableType) {
            case RemoteConfigVariableType::BoolType:
                v.boolValue = ConvertIntegerToBool(Prefs::GetInt(key, ConvertBoolToInteger(v.boolValue)));
                break;
            case RemoteConfigVariableType::IntegerType: v.integerValue = Prefs::GetInt(key, v.integerValue); break;
            case RemoteConfigVariableType::FloatType: v.floatValue = Prefs::GetFloat(key, v.floatValue); break;
            case RemoteConfigVariableType::StringType: v.stringValue = Prefs::GetString(key, v.stringValue); break;
            case RemoteConfigVariableType::JsonType: v.jsonValue = Prefs::GetString(key, v.jsonValue); break;
        }
    }
}

// For a BoolType entry any non-zero value means on, while an IntegerType entry takes the number
// itself.
void RemoteConfigManager::SetCustomBoolPlaceholder(AD_Placeholders p, int value) {
    Prefs::SetInt(ToString(p), value);
    LoadFromPreferences();
}

void RemoteConfigManager::RunStartSequence() {
    if (sequenceRunning_) return;
    sequenceRunning_ = true;
    // Runs before any network step, so reads made while the chain is pending already see the
    // stored values.
    LoadFromPreferences();
    Ref<RemoteConfigManager> self(this);
    if (sdk::GameServices::State() != sdk::ServicesInitializationState::Initialized) {
        sdk::GameServices::InitializeAsync([self](bool ok, const std::string& error) {
            // The error text is captured by value, because the reference may be gone by the time
            // the posted work runs.
            sdk::MainThread::Post([self, ok, error] {
                if (!self) return;
                if (!ok) {
                    // Clearing the flag on failure is what lets InitializeAfterInternet start the
                    // chain again.
                    self->sequenceRunning_ = false;
                    Log::Info("Remote configuration: services not started (" + error + "); stored switches stay");
                    return;
                }
                self->AfterServicesReady();
            });
        });
        return;
    }
    AfterServicesReady();
}

// An existing sign-in is reused, so a retry after a failed fetch can go straight to the next
// fetch.
void RemoteConfigManager::AfterServicesReady() {
    Ref<RemoteConfigManager> self(this);
    if (!sdk::Authentication::IsSignedIn()) {
        sdk::Authentication::SignInAnonymouslyAsync([self](bool ok, const std::string& error) {
            sdk::MainThread::Post([self, ok, error] {
                if (!self) return;
                if (!ok) {
                    self->sequenceRunning_ = false;
                    Log::Info("Remote configuration: sign-in failed (" + error + "); stored switches stay");
                    return;
                }
                self->Fetch();
            });
        });
        return;
    }
    Fetch();
}

void RemoteConfigManager::Fetch() {
    Ref<RemoteConfigManager> self(this);
    // One subscription serves all retries; a second one would apply each response twice. It
    // delivers the values, while the callback of FetchConfigsAsync below only ends the sequence
    // and logs a failure.
    if (!fetchSubscription_) {
        fetchSubscription_ = sdk::RemoteConfigService::SubscribeFetchCompleted([self](const sdk::ConfigResponse&) {
            // The service answers on its own thread; the switches are only touched on the main thread.
            auto config = sdk::RemoteConfigService::appConfig();
            sdk::MainThread::Post([self, config] {
                if (self) self->ApplyFetchedConfig(config);
            });
        });
    }
    sdk::RemoteConfigService::FetchConfigsAsync(nlohmann::json::object(), nlohmann::json::object(),
                                                [self](bool ok, const std::string& error) {
                                                    sdk::MainThread::Post([self, ok, error] {
                                                        if (!self) return;
                                                        // Cleared on success too. From then on
                                                        // isInitialized, set when the values are applied, is
                                                        // what holds back another run.
                                                        self->sequenceRunning_ = false;
                                                        if (!ok)
                                                            Log::Info("Remote configuration fetch failed (" + error +
                                                                      "); stored switches stay");
                                                    });
                                                });
}

void RemoteConfigManager::ApplyFetchedConfig(const sdk::RuntimeConfig& config) {
    isInitialized = true;
    // A missing key gives the type's default. A key holding a value of another type is a fault of
    // the remote document: it is reported and the switch keeps the value it had (nothing stored).
    auto wrongType = [&](const std::string& key, const char* expected) {
        Log::Warning("Remote switch " + key + " holds " + config.KindOf(key) + " where " + expected +
                     " is expected; it keeps its previous value");
    };
    // With OpenWorldRateUsTime at 180, a remote 240 is taken and stored, a missing key stores 0,
    // and a value that TryInt rejects leaves 180 in place.
    for (auto& v : remoteConfigVariables) {
        std::string key = ToString(v.placeholderName);
        bool present = config.HasKey(key);
        switch (v.variableType) {
            case RemoteConfigVariableType::BoolType: {
                auto b = config.TryBool(key);
                // This break leaves the switch statement, not the loop, so one bad value does not
                // stop the remaining entries from being applied.
                if (present && !b) { wrongType(key, "true or false"); break; }
                v.boolValue = b.value_or(false);
                Prefs::SetInt(key, ConvertBoolToInteger(v.boolValue));
                break;
            }
            case RemoteConfigVariableType::IntegerType: {
                auto n = config.TryInt(key);
                if (present && !n) { wrongType(key, "a whole number"); break; }
                v.integerValue = n.value_or(0);
                Prefs::SetInt(key, v.integerValue);
                break;
            }
            case RemoteConfigVariableType::FloatType: {
                auto f = config.TryFloat(key);
                if (present && !f) { wrongType(key, "a number"); break; }
                v.floatValue = f.value_or(0.0f);
                Prefs::SetFloat(key, v.floatValue);
                break;
            }
            case RemoteConfigVariableType::StringType: {
                auto t = config.TryString(key);
                if (present && !t) { wrongType(key, "a string"); break; }
                v.stringValue = t.value_or("");
                Prefs::SetString(key, v.stringValue);
                break;
            }
            case RemoteConfigVariableType::JsonType: {
                auto t = config.TryJson(key);
                if (present && !t) { wrongType(key, "an object, an array or a string"); break; }
                // The default is the text of an empty JSON object rather than an empty string, so
                // it still parses.
                v.jsonValue = t.value_or("{}");
                break;
            }
        }
    }
    Log::Info("RemoteConfigInIt");
}

}  // namespace orin
