#pragma once
// The store of the game's remote switches, one persistent object. At start the switches are
// read from the stored preferences (built-in defaults on a first run), then a fetch from the
// remote-configuration service replaces them and they are written back, so they survive
// offline runs. Offline, or when the fetch fails, the stored values stay in force.
#include <set>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "services/ad_placeholders.h"

namespace orin {

namespace sdk {
class RuntimeConfig;
}

enum class RemoteConfigVariableType : int { BoolType = 0, IntegerType = 1, FloatType = 2, StringType = 3, JsonType = 4 };

struct RemoteConfigVariable {
    AD_Placeholders placeholderName = AD_Placeholders::HideAllAds;
    RemoteConfigVariableType variableType = RemoteConfigVariableType::BoolType;
    bool boolValue = true;
    int integerValue = 0;
    float floatValue = 0;
    std::string stringValue;
    std::string jsonValue;
};

class RemoteConfigManager : public Component {
public:
    // The live store, or nullptr; callers check.
    static RemoteConfigManager* Instance();

    bool isInitialized = false;  // a fetch result was applied in this run
    // One entry per switch the game reads, with its type and built-in default.
    std::vector<RemoteConfigVariable> remoteConfigVariables = DefaultVariables();
    static std::vector<RemoteConfigVariable> DefaultVariables();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The first entry of the switch answers, whatever its type says. A switch with no entry
    // answers the record defaults (true, 0, 0, "", "") and is logged once.
    bool GetRemoteConfigBoolValue(AD_Placeholders placeholder) const;
    int GetRemoteConfigIntegerValue(AD_Placeholders placeholder) const;
    float GetRemoteConfigFloatValue(AD_Placeholders placeholder) const;
    std::string GetRemoteConfigStringValue(AD_Placeholders placeholder) const;
    std::string GetRemoteConfigJsonValue(AD_Placeholders placeholder) const;

    // A local override: stores `value` under the switch's name and reloads every switch from
    // the preferences. Lasts until the next applied fetch.
    void SetCustomBoolPlaceholder(AD_Placeholders aD_Placeholders, int value);
    // Runs the start sequence again unless a fetch has been applied (scene wiring).
    void InitializeAfterInternet();

    static bool ConvertIntegerToBool(int value) { return value != 0; }
    static int ConvertBoolToInteger(bool status) { return status ? 1 : 0; }

    // Start sequence step 1: every switch from its preference, the current value as default.
    void LoadFromPreferences();
    // Applying a fetch (main thread): missing keys give false / 0 / 0 / "" / "{}".
    void ApplyFetchedConfig(const sdk::RuntimeConfig& config);

private:
    const RemoteConfigVariable* Find(AD_Placeholders p) const;
    void RunStartSequence();
    void AfterServicesReady();
    void Fetch();

    bool sequenceRunning_ = false;
    int fetchSubscription_ = 0;
    mutable std::set<int> reportedMissing_;
};

}  // namespace orin
