// Arbitrary bytes as the fetched remote configuration (and as the stored player identity):
// parsing and applying never crash or hang, and applied switches are stored only in the data
// folder.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/sdk/game_services.h"
#include "platform/sdk/remote_config_service.h"
#include "services/remote_config_manager.h"

using namespace orin;

namespace {
std::vector<std::string> g_seeds = {
    R"({"HideAllAds": false, "CanShowInterstitial": true, "CurrentVersion": 27, "OpenWorldRateUsTime": 120.0})",
    R"({"CanShowBanner": 1, "CurrentVersion": 1e12, "GameAdTime": "soon", "PauseBtnInter": {"a": [1, 2]}})",
    R"({"playerId": "abcDEF123"})",
};
int g_runs = 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitSandbox("remote");
    return 0;
}

extern "C" size_t OrinFuzzSeedCount() { return g_seeds.size(); }
extern "C" const char* OrinFuzzSeed(size_t i, size_t* len) {
    *len = g_seeds[i].size();
    return g_seeds[i].data();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string id = sdk::Authentication::ParseIdentity(input);
    for (unsigned char c : id)
        if (!std::isalnum(c)) fuzz::Fail("a player id with a character outside letters and digits");

    auto config = sdk::RuntimeConfig::Parse(input);
    if (!config) return 0;
    // Every fourth input also goes through the store, as a fetch would apply it.
    if (++g_runs % 4 != 0) {
        for (const auto& [p, name] : EnumNames<AD_Placeholders>::items) {
            std::string key(name);
            (void)config->GetBool(key);
            (void)config->GetInt(key);
            (void)config->GetFloat(key);
            (void)config->GetString(key);
            (void)config->GetJson(key);
        }
        return 0;
    }
    fuzz::ResetSandbox();
    auto* rc = GameObject::Create("RemoteConfig")->AddComponent<RemoteConfigManager>();
    auto vars = RemoteConfigManager::DefaultVariables();
    for (int t = 0; t < 5; ++t) {  // every type of variable
        RemoteConfigVariable v;
        v.placeholderName = static_cast<AD_Placeholders>(t);
        v.variableType = static_cast<RemoteConfigVariableType>(t);
        vars.push_back(v);
    }
    rc->remoteConfigVariables = vars;
    rc->ApplyFetchedConfig(*config);
    if (!rc->isInitialized) fuzz::Fail("an applied fetch did not mark the store");
    if (!Prefs::Save()) fuzz::Fail("the switches could not be stored");
    fuzz::CheckNothingOutsideDataFolder();
    return 0;
}
