/*
 * Follows an analytics event from the game's wrapper to the in-memory sink and the log file, and
 * checks the conditions that stop it on the way. The wrapper becomes ready only some frames after
 * it is created, once a dependency check has come back, and the static isReady flag carries that
 * state to the static Event call. Tests therefore set the connection, dependency status or remote
 * outcome before they start the wrapper, and read the sink or the flushed file afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdk/analytics.h"
#include "platform/sdk/analytics_remote_config.h"
#include "platform/sdk/messaging.h"
#include "services/firebase_analytics.h"
#include "services_fixture.h"

using namespace orin;
using orin::testing::ServicesTest;

namespace {

class AnalyticsTest : public ServicesTest {
protected:
    // The four frames give the dependency check time to come back. After a single step the wrapper
    // is not ready yet, as a test below relies on.
    FirebaseAnalytics* StartWrapper() {
        auto* fa = GameObject::Create("Analytics")->AddComponent<FirebaseAnalytics>();
        Frames(4);
        return fa;
    }
    // Flushes first so that events already sent are in the file, then reads one JSON document per
    // line. A malformed line makes parse throw and fails the test, while a file that cannot be
    // opened gives an empty list.
    std::vector<nlohmann::json> FileLines() {
        sdk::Analytics::Flush();
        std::vector<nlohmann::json> out;
        std::ifstream in(sdk::Analytics::LogFilePath());
        std::string line;
        while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(AnalyticsTest, OnlineStartSendsEventsToTheFileAndTheSink) {
    // Capture starts before the wrapper does, because both expected lines are written during
    // start-up.
    Log::StartCapture();
    StartWrapper();
    EXPECT_TRUE(Log::CapturedContains("Firebase Initialized"));
    EXPECT_TRUE(Log::CapturedContains("Fetching data called..."));
    Log::StopCapture();
    EXPECT_TRUE(FirebaseAnalytics::isReady);
    EXPECT_TRUE(FirebaseAnalytics::isInitialized);
    FirebaseAnalytics::Event("career_level_complete_12", "career_level_complete_12", "completed");
    FirebaseAnalytics::Event("free_level_started", "free_level_started", "");
    auto sink = sdk::Analytics::Sink();
    // Exactly two entries also means that starting the wrapper sends no event of its own.
    ASSERT_EQ(sink.size(), 2u);
    EXPECT_EQ(sink[0].name, "career_level_complete_12");
    EXPECT_EQ(sink[0].parameter, "career_level_complete_12");
    EXPECT_EQ(sink[0].value, "completed");
    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["name"], "free_level_started");
    // An empty value is written as an empty string instead of being left out.
    EXPECT_EQ(lines[1]["value"], "");
    std::vector<std::string> keys;
    for (auto& [k, v] : lines[0].items()) keys.push_back(k);
    // The JSON library keeps object keys sorted, so this order is alphabetical and says nothing
    // about the order in the file.
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "parameter", "time", "value"}));
    EXPECT_EQ(lines[0]["time"].get<std::string>().substr(0, 4), "2027");  // the engine's clock
}

TEST_F(AnalyticsTest, AnOfflineStartKeepsAnalyticsOffForTheRun) {
    SetOnline(false);
    StartWrapper();
    SetOnline(true);
    // Ten frames are more than an online start needs, so the wrapper is clearly not trying again.
    Frames(10);
    FirebaseAnalytics::Event("main_menu_started", "main_menu_started", "started");
    EXPECT_FALSE(FirebaseAnalytics::isReady);
    EXPECT_TRUE(sdk::Analytics::Sink().empty());
    EXPECT_TRUE(FileLines().empty());
}

TEST_F(AnalyticsTest, EventsBeforeTheCheckCompletesAreDroppedNotQueued) {
    GameObject::Create("Analytics")->AddComponent<FirebaseAnalytics>();
    Step(1);  // Start has run; the check has not come back yet
    // If the check had already come back, the event below would not be early and the test would
    // show nothing.
    ASSERT_FALSE(FirebaseAnalytics::isReady);
    FirebaseAnalytics::Event("early", "early", "x");
    Frames(4);
    ASSERT_TRUE(FirebaseAnalytics::isReady);
    // The wrapper is ready by now, so an event that had been queued would have reached the sink.
    EXPECT_TRUE(sdk::Analytics::Sink().empty());
    // Without a wrapper nothing is sent either.
    Engine::ResetAll();
    // The flag is forced on so that the missing wrapper is the only thing left that can stop the
    // event.
    FirebaseAnalytics::isReady = true;
    FirebaseAnalytics::Event("orphan", "orphan", "x");
    EXPECT_TRUE(sdk::Analytics::Sink().empty());
}

TEST_F(AnalyticsTest, MessagingIsSubscribedOnTheFirstRunOnly) {
    StartWrapper();
    EXPECT_EQ(sdk::Messaging::tokenSubscriptions(), 1);
    EXPECT_EQ(sdk::Messaging::messageSubscriptions(), 1);
    // The stored value outlives Restart and marks the subscription as done.
    EXPECT_EQ(Prefs::GetInt("FirebaseNotifications"), 1);
    sdk::Messaging::DeliverMessageForTest("studio", "hello");  // the handlers do nothing
    sdk::Messaging::Flush();
    Restart();
    StartWrapper();
    EXPECT_TRUE(FirebaseAnalytics::isReady);
    // Zero, not one: the counters start again with the new run, and the second start adds nothing
    // to them.
    EXPECT_EQ(sdk::Messaging::tokenSubscriptions(), 0);
    EXPECT_EQ(sdk::Messaging::messageSubscriptions(), 0);
}

TEST_F(AnalyticsTest, AFailedDependencyCheckIsLoggedAndLeavesAnalyticsOff) {
    // Has to be set before the wrapper starts, since start-up runs the check. The name of the
    // status ends up in the log line.
    sdk::Analytics::SetDependencyStatusForTest(sdk::DependencyStatus::UnavailableMissing);
    Log::StartCapture();
    StartWrapper();
    EXPECT_TRUE(Log::CapturedContains("Could not resolve all Firebase dependencies: UnavailableMissing"));
    Log::StopCapture();
    EXPECT_FALSE(FirebaseAnalytics::isReady);
    FirebaseAnalytics::Event("x", "x", "x");
    EXPECT_TRUE(sdk::Analytics::Sink().empty());
}

TEST_F(AnalyticsTest, AnEventTheServiceRejectsIsLoggedAndTheGameGoesOn) {
    StartWrapper();
    Log::StartCapture();
    // The empty name is what gets refused here. The call still returns normally, and the single
    // sink entry below comes from the event after it.
    FirebaseAnalytics::Event("", "p", "v");
    EXPECT_TRUE(Log::CapturedContains("Failed to log event"));
    Log::StopCapture();
    FirebaseAnalytics::Event("after", "after", "ok");
    EXPECT_EQ(sdk::Analytics::Sink().size(), 1u);
}

TEST_F(AnalyticsTest, ProviderConfigurationOutcomesAreOnlyLogged) {
    struct Case {
        sdk::AnalyticsRemoteConfig::Outcome outcome;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {sdk::AnalyticsRemoteConfig::Outcome::ByNetwork,
         {"Remote data loaded and ready (last fetch time 2027-01-01 00:00:00 UTC).",
          "LastFetchStatus.Success & ShowData() called"}},
        {sdk::AnalyticsRemoteConfig::Outcome::Throttled, {"Fetch throttled until 2027-01-01 01:00:00 UTC"}},
        {sdk::AnalyticsRemoteConfig::Outcome::Error, {"Fetch failed for unknown reason"}},
        {sdk::AnalyticsRemoteConfig::Outcome::Pending, {"Latest Fetch call still pending."}},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh run, and the outcome is set after the restart but before the
        // wrapper starts its fetch.
        Restart();
        sdk::AnalyticsRemoteConfig::SetOutcomeForTest(c.outcome);
        Log::StartCapture();
        StartWrapper();
        // Completes the fetch callbacks, so that their log lines exist before they are looked for.
        sdk::AnalyticsRemoteConfig::Flush();
        for (auto& l : c.lines) EXPECT_TRUE(Log::CapturedContains(l)) << l;
        Log::StopCapture();
        // Holds for all four outcomes: even a failed or pending fetch leaves analytics ready.
        EXPECT_TRUE(FirebaseAnalytics::isReady);
    }
}

}  // namespace
