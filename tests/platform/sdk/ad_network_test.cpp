/*
 * Checks the simulated ad network through loading, showing, rewards, banner refresh and automatic
 * closing, along with the queue that carries work to the main thread. Load returns an id at once
 * and finishes later; events reach the listener, which posts copies to the main thread, where a
 * frame adds them to the fixture's list. Tests therefore let time pass for the network, then run
 * frames before counting events. Full-screen ads also pause the game and cover its UI, which is
 * checked through time scale, pause notices and button presses.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "platform/sdk/ad_network.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_automation.h"
#include "platform/ui/ui_builder.h"
#include "platform/sdk/sdk_threads.h"
#include "../../services/services_fixture.h"

using namespace orin;
using namespace orin::sdk;
using orin::testing::ServicesTest;

namespace {

struct PauseProbe : Component {
    std::vector<bool> notices;
    void OnApplicationPause(bool paused) override { notices.push_back(paused); }
};

// Collects the network's events the way an adapter must: handed to the main thread.
class AdNetworkTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        net = &AdNetwork::Direct();
        // Direct() gives access to a shared network, so settings changed by an earlier test are
        // put back to their defaults here.
        net->settings = AdNetworkSettings{};
        net->SetListener([this](const AdEvent& e) {
            // The thread has to be noted here, during the call; inside the posted work it would be
            // the main thread whatever the network did. The list and the flag are touched only in
            // the posted part, so they need no lock.
            bool onMain = std::this_thread::get_id() == mainThread;
            MainThread::Post([this, e, onMain] {
                events.push_back(e);
                if (onMain) deliveredOnMainThread = true;
            });
        });
        bool done = false;
        net->Initialize([&done] { done = true; });
        Seconds(0.5);
        ASSERT_TRUE(done);
        ASSERT_TRUE(net->IsInitialized());
    }
    int Count(AdEventKind k) const {
        int n = 0;
        for (auto& e : events) n += e.kind == k;
        return n;
    }
    AdNetwork* net = nullptr;
    std::vector<AdEvent> events;
    bool deliveredOnMainThread = false;
    std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(AdNetworkTest, LoadsCompleteAfterTheDelayOnTheNetworksThread) {
    uint64_t ad = net->Load(AdFormat::Interstitial, "inter");
    // The two waits straddle the load delay: not ready at 0.9 s, ready at 1.1 s.
    Seconds(0.9);
    EXPECT_FALSE(net->IsReady(ad));
    EXPECT_EQ(Count(AdEventKind::Loaded), 0);
    Seconds(0.2);
    EXPECT_TRUE(net->IsReady(ad));
    // Ready is a state of the network and can be seen at once, but the Loaded event still has to
    // pass through the main thread's queue.
    Frames(2);
    EXPECT_EQ(Count(AdEventKind::Loaded), 1);
    EXPECT_FALSE(deliveredOnMainThread);
    EXPECT_EQ(net->loadRequests(AdFormat::Interstitial), 1);
}

TEST_F(AdNetworkTest, LoadsFailWithoutFillConnectionOrUnit) {
    net->settings.fill = false;  // read when the load completes
    uint64_t a = net->Load(AdFormat::Rewarded, "rw");
    // The first load must finish while fill is still off, so the wait comes before the setting is
    // turned back on.
    Seconds(1.1);
    net->settings.fill = true;
    SetOnline(false);
    uint64_t b = net->Load(AdFormat::Rewarded, "rw");
    // This one is offline as well, yet the expected error is the missing unit id, so that check
    // comes ahead of the connection.
    uint64_t c = net->Load(AdFormat::Rewarded, "");
    Seconds(1.1);
    Frames(2);
    EXPECT_FALSE(net->IsReady(a) || net->IsReady(b) || net->IsReady(c));
    std::vector<std::string> errors;
    for (auto& e : events)
        if (e.kind == AdEventKind::LoadFailed) errors.push_back(e.error);
    EXPECT_EQ(errors, (std::vector<std::string>{"No fill", "No network connection", "Missing ad unit id"}));
}

TEST_F(AdNetworkTest, AnInterstitialCoversTheGameUntilItsCloseButtonIsPressed) {
    auto* probe = GameObject::Create("Probe")->AddComponent<PauseProbe>();
    Input::SetScreenSize({1280, 720});
    GameObject* game = ui::CreateCanvas("Game");
    int plays = 0;
    // The button is as large as the screen, so a press that got past the ad would raise the play
    // count.
    ui::CreateButton(game, "Play", "PLAY", Color::Green(), {1280, 720})->onClick.AddListener([&plays] { ++plays; });
    uint64_t ad = net->Load(AdFormat::Interstitial, "inter");
    Seconds(1.1);
    // A scale other than 1 shows that closing the ad restores the earlier value and does not
    // simply reset it.
    Time::SetTimeScale(0.5f);
    ASSERT_TRUE(net->Show(ad, "NextLevel"));
    EXPECT_EQ(Time::timeScale(), 0.0f);  // the game stands still under the ad
    // Checked before a frame is run: Show itself must stop time and send the pause notice.
    EXPECT_EQ(probe->notices, std::vector<bool>{true});
    ASSERT_TRUE(net->fullScreenAd());
    EXPECT_FALSE(net->fullScreenAd()->closeButtonVisible);
    Frames(1);
    // The ad covers the game's own buttons, and its close button is hidden during the countdown.
    EXPECT_NE(ui::WhyNotPressable("Game/Play"), "");
    EXPECT_FALSE(ui::PressByPath("AdOverlay/Card/CloseButton"));
    EXPECT_EQ(plays, 0);
    // Refused while the first ad is up. The refusal is also reported as an event, which is the
    // single ShowFailed counted at the end.
    EXPECT_FALSE(net->Show(ad));  // one at a time
    net->PressClose();            // hidden during the countdown: ignored
    Seconds(2);
    EXPECT_TRUE(net->fullScreenAd());
    // Two seconds gone and three left means a countdown of five. It keeps running although the
    // game's time scale is 0.
    EXPECT_NEAR(net->fullScreenAd()->remainingSeconds, 3.0, 0.05);
    Seconds(3.1);
    ASSERT_TRUE(net->fullScreenAd()->closeButtonVisible);
    // A tap on the close button closes it.
    ASSERT_TRUE(ui::PressByPath("AdOverlay/Card/CloseButton"));
    Frames(2);
    EXPECT_EQ(net->fullScreenAd(), nullptr);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(probe->notices, (std::vector<bool>{true, false}));
    EXPECT_EQ(ui::FindByPath("AdOverlay"), nullptr);
    EXPECT_TRUE(ui::PressByPath("Game/Play"));  // the game is in front again
    Frames(1);
    EXPECT_EQ(plays, 1);
    EXPECT_FALSE(net->IsReady(ad));  // shown once
    EXPECT_EQ(Count(AdEventKind::Opened), 1);
    EXPECT_EQ(Count(AdEventKind::Closed), 1);
    EXPECT_EQ(Count(AdEventKind::ShowFailed), 1);
    for (auto& e : events)
        if (e.kind == AdEventKind::Paid) {
            EXPECT_EQ(e.valueMicros, net->settings.interstitialValueMicros);
            EXPECT_EQ(e.currency, "USD");
        }
}

TEST_F(AdNetworkTest, ARewardIsEarnedOnlyByWatchingToTheEnd) {
    uint64_t early = net->Load(AdFormat::Rewarded, "rw");
    // Both ads are loaded up front, so the second can be shown straight after the first is closed,
    // without another wait.
    uint64_t full = net->Load(AdFormat::Rewarded, "rw");
    Seconds(1.1);
    ASSERT_TRUE(net->Show(early, "DoubleRereward"));
    ASSERT_TRUE(net->fullScreenAd()->closeButtonVisible);  // can be left, forfeiting the reward
    Seconds(3);
    // Closing after 3 s comes before the countdown has ended, so no reward event may appear.
    net->PressClose();
    Frames(2);
    EXPECT_EQ(Count(AdEventKind::RewardEarned), 0);
    ASSERT_TRUE(net->Show(full, "DoubleRereward"));
    Seconds(net->settings.rewardedCountdownSeconds + 0.2);
    Frames(2);
    // Counted before the close button is pressed: reaching the end of the countdown earns the
    // reward, not closing the ad.
    EXPECT_EQ(Count(AdEventKind::RewardEarned), 1);
    net->PressClose();
    Frames(2);
    // The reward comes before the close, as the real network reports it.
    int rewardAt = -1, closeAt = -1;
    for (size_t i = 0; i < events.size(); ++i) {
        // The ad closed early has a Closed event in the same list, so other ids are skipped.
        // Starting both positions at -1 makes a missing reward or close fail the checks below.
        if (events[i].adId != full) continue;
        if (events[i].kind == AdEventKind::RewardEarned) rewardAt = static_cast<int>(i);
        if (events[i].kind == AdEventKind::Closed) closeAt = static_cast<int>(i);
    }
    EXPECT_GE(rewardAt, 0);
    EXPECT_GT(closeAt, rewardAt);
}

TEST_F(AdNetworkTest, ShownBannersRefreshAndHiddenOnesDoNot) {
    net->settings.bannerRefreshSeconds = 10;
    uint64_t banner = net->Load(AdFormat::Banner, "banner");
    EXPECT_TRUE(net->Show(banner));  // still loading: shown once it loads
    Seconds(1.1);
    EXPECT_TRUE(net->IsVisible(banner));
    EXPECT_NE(ui::FindByPath("AdBanner/Ad"), nullptr);  // on screen
    Seconds(10.1);
    Frames(2);
    // One event is from the first load and one from the refresh 10 s after the banner came up.
    EXPECT_EQ(Count(AdEventKind::Loaded), 2);
    net->Hide(banner);
    // Long enough for two more refreshes if hiding did not stop them.
    Seconds(25);
    Frames(2);
    EXPECT_EQ(Count(AdEventKind::Loaded), 2);
    EXPECT_FALSE(net->IsVisible(banner));
    EXPECT_EQ(ui::FindByPath("AdBanner"), nullptr);
}

TEST_F(AdNetworkTest, WithoutAPlayerTheAdClosesItself) {
    net->settings.autoClose = true;
    uint64_t ad = net->Load(AdFormat::AppOpen, "open");
    Seconds(1.1);
    ASSERT_TRUE(net->Show(ad));
    // Nobody presses close here; with autoClose set, the ad has to go by itself once its countdown
    // has run out.
    Seconds(net->settings.appOpenCountdownSeconds + 0.2);
    EXPECT_FALSE(AdNetwork::AnyFullScreenAdShowing());
}

TEST_F(AdNetworkTest, WorkHandedToTheMainThreadRunsAtTheNextFrame) {
    int ran = 0;
    // Joining at once means the post has finished before the checks, so the pending count is
    // exact. The work itself waits for a frame, so the counter is still 0.
    std::thread([&] { MainThread::Post([&] { ++ran; }); }).join();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(MainThread::PendingCount(), 1u);
    Frames(1);
    EXPECT_EQ(ran, 1);
    // A reset drops what was handed over for the previous run.
    std::thread([&] { MainThread::Post([&] { ++ran; }); }).join();
    Engine::ResetAll();
    // Running the queue by hand shows that the reset emptied it: the counter stays at 1, where a
    // leftover post would make it 2.
    MainThread::RunPending();
    EXPECT_EQ(ran, 1);
}

}  // namespace
