/*
 * Runs the remote switch store through first start, fetch, failed fetch and restart, against a
 * document on disk in place of the real service. The store begins from built-in values, takes
 * stored preferences over them, then applies a fetched document and writes the result back, so the
 * next offline run starts from it. A test must choose the connection and write the document before
 * the store's sequence runs, because the frames carry it straight through to its end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sdk/game_services.h"
#include "services/remote_config_manager.h"
#include "services_fixture.h"

using namespace orin;
using orin::testing::ServicesTest;
using P = AD_Placeholders;

namespace {

class RemoteConfigTest : public ServicesTest {
protected:
    RemoteConfigManager* Make() {
        auto* go = GameObject::Create("RemoteConfig");
        return go->AddComponent<RemoteConfigManager>();
    }
    // Starts the store and lets its sequence run to its end.
    RemoteConfigManager* StartStore() {
        auto* rc = Make();
        // Each frame waits for the worker threads before it ticks, so the service answers arrive
        // within these frames instead of depending on thread timing.
        Frames(6);
        return rc;
    }
};

TEST_F(RemoteConfigTest, FirstRunOfflineUsesTheBuiltInDefaultsAndStoresNothing) {
    SetOnline(false);
    // The document would turn HideAllAds on if it were applied, so the false below shows that an
    // offline start ignores it.
    WriteRemote({{"HideAllAds", true}});
    auto* rc = StartStore();
    EXPECT_FALSE(rc->isInitialized);
    EXPECT_FALSE(rc->GetRemoteConfigBoolValue(P::HideAllAds));
    EXPECT_TRUE(rc->GetRemoteConfigBoolValue(P::CanShowInterstitial));
    EXPECT_TRUE(rc->GetRemoteConfigBoolValue(P::ReplayBtn));
    EXPECT_FALSE(rc->GetRemoteConfigBoolValue(P::CanShowUpdatePanel));
    EXPECT_EQ(rc->GetRemoteConfigIntegerValue(P::OpenWorldRateUsTime), 180);
    for (const auto& v : rc->remoteConfigVariables) EXPECT_FALSE(Prefs::HasKey(ToString(v.placeholderName)));
    // No sign-in offline, so no player id was made.
    EXPECT_FALSE(std::filesystem::exists(sdk::Authentication::IdentityFilePath()));
}

TEST_F(RemoteConfigTest, EveryReadSwitchHasOneEntryWithItsType) {
    auto vars = RemoteConfigManager::DefaultVariables();
    for (const auto& [p, name] : EnumNames<AD_Placeholders>::items) {
        int entries = 0;
        for (auto& v : vars) entries += v.placeholderName == p;
        EXPECT_EQ(entries, 1) << name;
    }
    for (auto& v : vars) {
        // These three hold whole numbers and the rest must be true or false, so a new integer
        // switch has to be added here too.
        bool isInt = v.placeholderName == P::CurrentVersion || v.placeholderName == P::OpenWorldRateUsTime ||
                     v.placeholderName == P::GameAdTime;
        EXPECT_EQ(v.variableType, isInt ? RemoteConfigVariableType::IntegerType : RemoteConfigVariableType::BoolType)
            << ToString(v.placeholderName);
    }
}

TEST_F(RemoteConfigTest, AFetchReplacesTheSwitchesAndTheySurviveTheNextOfflineRun) {
    // The fetched configuration lacks CanShowBanner: it becomes false, and false is stored.
    WriteRemote({{"HideAllAds", false}, {"CanShowInterstitial", false}, {"CurrentVersion", 27},
                 {"ReplayBtn", true}, {"OpenWorldRateUsTime", 120}});
    Log::StartCapture();
    auto* rc = StartStore();
    EXPECT_TRUE(Log::CapturedContains("RemoteConfigInIt"));
    Log::StopCapture();
    EXPECT_TRUE(rc->isInitialized);
    EXPECT_FALSE(rc->GetRemoteConfigBoolValue(P::CanShowBanner));
    EXPECT_FALSE(rc->GetRemoteConfigBoolValue(P::CanShowInterstitial));
    EXPECT_EQ(rc->GetRemoteConfigIntegerValue(P::CurrentVersion), 27);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Prefs::GetInt("CanShowBanner", -1), 0);
    EXPECT_EQ(Prefs::GetInt("CurrentVersion", -1), 27);

    Restart();
    SetOnline(false);
    auto* offline = StartStore();
    EXPECT_FALSE(offline->isInitialized);
    EXPECT_EQ(offline->GetRemoteConfigIntegerValue(P::CurrentVersion), 27);
    EXPECT_EQ(offline->GetRemoteConfigIntegerValue(P::OpenWorldRateUsTime), 120);
    EXPECT_FALSE(offline->GetRemoteConfigBoolValue(P::CanShowBanner));
    EXPECT_FALSE(offline->GetRemoteConfigBoolValue(P::CanShowInterstitial));
    EXPECT_TRUE(offline->GetRemoteConfigBoolValue(P::ReplayBtn));
}

TEST_F(RemoteConfigTest, AFailedFetchLeavesTheStoredValues) {
    // Written to preferences before a store exists, as an earlier run would leave them; Restart
    // saves and reloads them.
    Prefs::SetInt("CanShowRewarded", 0);
    Prefs::SetInt("CurrentVersion", 5);
    // An unreachable service at a network address, then a document that is not an object.
    for (const std::string& source : {std::string("https://config.example.invalid/orin-stunts"),
                                      remoteDoc.string()}) {
        Restart();
        // Has to come after Restart, which points the source back at the local document.
        sdk::RemoteConfigService::SetSource(source);
        {
            // The inner block closes the file, so its text is written out before the store starts.
            std::ofstream out(remoteDoc);
            out << "[\"not\", \"an object\"]";
        }
        auto* rc = StartStore();
        EXPECT_FALSE(rc->isInitialized) << source;
        EXPECT_FALSE(rc->GetRemoteConfigBoolValue(P::CanShowRewarded));
        EXPECT_EQ(rc->GetRemoteConfigIntegerValue(P::CurrentVersion), 5);
        EXPECT_EQ(sdk::RemoteConfigService::fetchCount(), 0);
    }
}

TEST_F(RemoteConfigTest, TheLocalOverrideLastsUntilTheNextAppliedFetch) {
    SetOnline(false);
    auto* rc = StartStore();
    // Changes the live value and the preference together, so the override isn't held in memory
    // alone.
    rc->SetCustomBoolPlaceholder(P::HideAllAds, 1);
    EXPECT_TRUE(rc->GetRemoteConfigBoolValue(P::HideAllAds));
    EXPECT_EQ(Prefs::GetInt("HideAllAds"), 1);
    SetOnline(true);
    WriteRemote({{"HideAllAds", false}});
    // The offline start ended without a fetch, so this runs the attempt again. The document says
    // false, which replaces the override in memory and in preferences.
    rc->InitializeAfterInternet();
    Frames(6);
    EXPECT_TRUE(rc->isInitialized);
    EXPECT_FALSE(rc->GetRemoteConfigBoolValue(P::HideAllAds));
    EXPECT_EQ(Prefs::GetInt("HideAllAds"), 0);
    // Once applied, asking again does not fetch again.
    int fetches = sdk::RemoteConfigService::fetchCount();
    rc->InitializeAfterInternet();
    Frames(6);
    EXPECT_EQ(sdk::RemoteConfigService::fetchCount(), fetches);
}

TEST_F(RemoteConfigTest, TypedValuesMissingKeysAndJsonEntries) {
    auto* go = GameObject::Create("RemoteConfig");
    go->SetActive(false);  // set the list up before it wakes, as the scene does
    auto* rc = go->AddComponent<RemoteConfigManager>();
    // Three types that the built-in list doesn't use; GameAdTime, for one, is a whole number
    // there.
    RemoteConfigVariable f;
    f.placeholderName = P::GameAdTime;
    f.variableType = RemoteConfigVariableType::FloatType;
    RemoteConfigVariable s;
    s.placeholderName = P::PauseBtnInter;
    s.variableType = RemoteConfigVariableType::StringType;
    RemoteConfigVariable j;
    j.placeholderName = P::CanShowAppOpenOnResume;
    j.variableType = RemoteConfigVariableType::JsonType;
    rc->remoteConfigVariables = {f, s, j};
    Prefs::SetString("CanShowAppOpenOnResume", "{\"from\":\"prefs\"}");
    WriteRemote({{"GameAdTime", 2.5}, {"PauseBtnInter", 7}});  // a number where a text is asked
    go->SetActive(true);
    Frames(6);
    ASSERT_TRUE(rc->isInitialized);
    EXPECT_FLOAT_EQ(rc->GetRemoteConfigFloatValue(P::GameAdTime), 2.5f);
    EXPECT_EQ(rc->GetRemoteConfigStringValue(P::PauseBtnInter), "");
    // The document has no such key, so the text stored in preferences gives way to an empty
    // object.
    EXPECT_EQ(rc->GetRemoteConfigJsonValue(P::CanShowAppOpenOnResume), "{}");
    // JSON values are read from preferences but never written back.
    EXPECT_EQ(Prefs::GetString("CanShowAppOpenOnResume"), "{\"from\":\"prefs\"}");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("GameAdTime"), 2.5f);
    // A switch without an entry answers the record default, logged once.
    Log::StartCapture();
    EXPECT_TRUE(rc->GetRemoteConfigBoolValue(P::HideAllAds));
    // A switch without an entry reads as true for a bool and 0 for an integer. Both reads ask for
    // the same switch and still leave one log line.
    EXPECT_EQ(rc->GetRemoteConfigIntegerValue(P::HideAllAds), 0);
    int lines = 0;
    for (auto& l : Log::StopCapture()) lines += l.text.find("HideAllAds has no entry") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(RemoteConfigTest, TheAnonymousPlayerIdIsMadeOnceAndKept) {
    WriteRemote({{"HideAllAds", false}});
    StartStore();
    std::string id = sdk::Authentication::PlayerId();
    EXPECT_FALSE(id.empty());
    EXPECT_TRUE(std::filesystem::exists(sdk::Authentication::IdentityFilePath()));
    Restart();
    StartStore();
    // Restart wipes memory but keeps the data folder and preferences, so an equal id must have
    // come from what was stored.
    EXPECT_EQ(sdk::Authentication::PlayerId(), id);
}

TEST_F(RemoteConfigTest, ASecondStoreRemovesItselfAndTheFirstSurvivesSceneLoads) {
    SetOnline(false);
    auto* first = StartStore();
    // Ref turns false once its object is destroyed, where a plain pointer would be left dangling.
    Ref<GameObject> second(GameObject::Create("RemoteConfig2"));
    second->AddComponent<RemoteConfigManager>();
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(RemoteConfigManager::Instance(), first);
    EXPECT_TRUE(first->gameObject()->keptAcrossLoads());
}

TEST_F(RemoteConfigTest, RuntimeConfigParsesOnlyObjects) {
    // An array is valid JSON but has no named keys, so it is refused like broken text.
    EXPECT_FALSE(sdk::RuntimeConfig::Parse("[]"));
    EXPECT_FALSE(sdk::RuntimeConfig::Parse("nope"));
    auto c = sdk::RuntimeConfig::Parse(R"({"a": true, "b": 3.0, "c": 1e40, "d": "x", "e": {"k": 1}, "f": null})");
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->GetBool("a"));
    EXPECT_FALSE(c->GetBool("b"));  // a number is not a bool
    EXPECT_EQ(c->GetInt("b"), 3);
    // 1e40 fits neither an int nor a float, whose largest value is about 3.4e38, so both readers
    // answer the caller's fallback instead of a cut-off number.
    EXPECT_EQ(c->GetInt("c", -1), -1);
    EXPECT_FLOAT_EQ(c->GetFloat("c", -1.0f), -1.0f);
    EXPECT_EQ(c->GetString("d"), "x");
    EXPECT_EQ(c->GetJson("e"), "{\"k\":1}");
    // A null counts as a missing key.
    EXPECT_FALSE(c->HasKey("f"));
}

}  // namespace

namespace {

// The shipped document the default source reads holds every switch, with the built-in values.
TEST_F(RemoteConfigTest, TheShippedConfigurationAgreesWithTheBuiltInDefaults) {
    auto text = Resources::LoadText("RemoteConfig.json");
    ASSERT_TRUE(text);
    auto config = sdk::RuntimeConfig::Parse(*text);
    ASSERT_TRUE(config);
    for (const auto& v : RemoteConfigManager::DefaultVariables()) {
        std::string key = ToString(v.placeholderName);
        ASSERT_TRUE(config->HasKey(key)) << key;
        // The fallback is the opposite of the expected value, so a key holding the wrong type
        // fails instead of passing by chance. For a built-in true, the fallback is false.
        if (v.variableType == RemoteConfigVariableType::BoolType) EXPECT_EQ(config->GetBool(key, !v.boolValue), v.boolValue) << key;
        else EXPECT_EQ(config->GetInt(key, -1), v.integerValue) << key;
    }
}

}  // namespace
