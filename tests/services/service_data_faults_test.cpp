// Outside data the services take in: a fetched switch of the wrong type, and an analytics log
// that would grow for ever.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdk/analytics.h"
#include "services/remote_config_manager.h"
#include "services_fixture.h"

using namespace orin;
using orin::testing::ServicesTest;
using P = AD_Placeholders;

namespace {

class ServiceDataFaultsTest : public ServicesTest {};

TEST_F(ServiceDataFaultsTest, AFetchedSwitchOfTheWrongTypeKeepsItsValueAndIsLogged) {
    // Last run stored these.
    Prefs::SetInt("CanShowBanner", 1);
    Prefs::SetInt("CurrentVersion", 12);
    Prefs::SetInt("HideAllAds", 1);
    WriteRemote({{"CanShowBanner", "yes"}, {"CurrentVersion", "27"}, {"HideAllAds", false},
                 {"OpenWorldRateUsTime", 1.5}});
    Log::StartCapture();
    auto* rc = GameObject::Create("RemoteConfig")->AddComponent<RemoteConfigManager>();
    Frames(6);
    EXPECT_TRUE(Log::CapturedContains("Remote switch CanShowBanner holds a string where true or false is expected"));
    EXPECT_TRUE(Log::CapturedContains("Remote switch CurrentVersion holds a string"));
    EXPECT_TRUE(Log::CapturedContains("Remote switch OpenWorldRateUsTime holds a number where a whole number"));
    Log::StopCapture();
    ASSERT_TRUE(rc->isInitialized);
    EXPECT_TRUE(rc->GetRemoteConfigBoolValue(P::CanShowBanner));
    EXPECT_EQ(rc->GetRemoteConfigIntegerValue(P::CurrentVersion), 12);
    EXPECT_EQ(rc->GetRemoteConfigIntegerValue(P::OpenWorldRateUsTime), 180);  // its built-in value
    EXPECT_EQ(Prefs::GetInt("CanShowBanner", -1), 1);
    EXPECT_EQ(Prefs::GetInt("CurrentVersion", -1), 12);
    // Values of the right type still apply, and a missing key still gives the type's default.
    EXPECT_FALSE(rc->GetRemoteConfigBoolValue(P::HideAllAds));
    EXPECT_EQ(Prefs::GetInt("HideAllAds", -1), 0);
    EXPECT_FALSE(rc->GetRemoteConfigBoolValue(P::CanShowInterstitial));
}

TEST_F(ServiceDataFaultsTest, TheAnalyticsLogIsRotatedAtItsSizeLimit) {
    sdk::Analytics::SetAnalyticsCollectionEnabled(true);
    sdk::Analytics::SetLogFileLimit(4096);
    for (int i = 0; i < 400; ++i)
        sdk::Analytics::LogEvent("career_level_started_" + std::to_string(i), "career_level_started", "started");
    sdk::Analytics::Flush();
    namespace fs = std::filesystem;
    const fs::path log = sdk::Analytics::LogFilePath(), older = sdk::Analytics::RotatedLogFilePath();
    ASSERT_TRUE(fs::exists(log));
    ASSERT_TRUE(fs::exists(older));
    EXPECT_LE(fs::file_size(log), 4096u);
    EXPECT_LE(fs::file_size(older), 4096u);
    // Whole lines only, the newest event last.
    std::ifstream in(log);
    std::string line, last;
    while (std::getline(in, line)) {
        EXPECT_EQ(line.front(), '{');
        EXPECT_EQ(line.back(), '}');
        last = line;
    }
    EXPECT_NE(last.find("career_level_started_399"), std::string::npos);
    EXPECT_EQ(sdk::Analytics::Sink().size(), 400u);  // the in-memory record is whole
}

}  // namespace
