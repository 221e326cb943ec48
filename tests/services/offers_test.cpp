// Rewarded offers, the rating prompt and the studio's other games: ads counted across runs,
// coins and messages paid once per watched video, a low and a high rating, and promotion lists
// that are empty, broken or point somewhere they should not.
#include <gtest/gtest.h>

#include "core/save_data.h"
#include "fake_ad_adapters.h"
#include "platform/engine/message_receiver.h"
#include "platform/engine/prefs.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/in_app_review.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "services/coins_reward_offerwall.h"
#include "services/firebase_analytics.h"
#include "services/orin_cross_promotion.h"
#include "services/rate_us_manager.h"
#include "services/remote_config_manager.h"
#include "services/rewarded_store.h"
#include "services/special_reward_offer_wall.h"
#include "services_fixture.h"

using namespace orin;
using orin::testing::FakeDirectAdapter;
using orin::testing::ServicesTest;

namespace {

// Puts analytics, the remote store and the direct fake on one object. No mediation fake is
// created, so the rewarded videos in these tests go through the direct one, which is ready from
// the start.
class OffersTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        GameObject* services = GameObject::Create("Services");
        services->AddComponent<FirebaseAnalytics>();
        rc = services->AddComponent<RemoteConfigManager>();
        direct = services->AddComponent<FakeDirectAdapter>();
        direct->rewardedReady = true;
        Frames(6);
    }
    // The video runs to its end and pays.
    void Watch() {
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after Watch still run.
        ASSERT_TRUE(direct->pendingReward);
        // The callback is taken out and the slot cleared before it runs. If paying the reward
        // opens another video, its new callback is then not wiped. The explicit nullptr is needed
        // because a moved-from std::function has no specified content.
        auto pay = std::move(direct->pendingReward);
        direct->pendingReward = nullptr;
        pay();
    }
    Button* NewButton(const std::string& name) { return GameObject::Create(name)->AddComponent<Button>(); }
    Text* NewText(const std::string& name) { return GameObject::Create(name)->AddComponent<Text>(); }
    RemoteConfigManager* rc = nullptr;
    FakeDirectAdapter* direct = nullptr;
};

TEST_F(OffersTest, UnlockOffersCountWatchedAdsAcrossRunsAndUnlockAtTheirCount) {
    auto* store = GameObject::Create("Store")->AddComponent<RewardedStore>();
    // With one ad already counted from an earlier run, the first video below gives 2/3 and the
    // second reaches 3 and unlocks.
    store->adCountForLevels = 3;
    store->UI.unlockAllLevelsText = NewText("LevelsText");
    store->UI.unlockAllLevelsBtn = NewButton("LevelsBtn");
    store->UI.unlockAllPlayersText = NewText("CarsText");
    store->UI.unlockAllPlayersBtn = NewButton("CarsBtn");
    store->UI.unlockEverytingText = NewText("AllText");
    store->UI.unlockEverytingBtn = NewButton("AllBtn");
    store->adNotAvailable = GameObject::Create("NoAd");
    store->adNotAvailable->SetActive(false);
    Prefs::SetInt("unlockLevelsAdCount", 1);  // from an earlier run
    store->ShowAdForLevels();
    Watch();
    EXPECT_EQ(StoreData::unlockLevelsAdCount(), 2);
    EXPECT_EQ(store->UI.unlockAllLevelsText->text, "Watch AD 2/3");
    EXPECT_TRUE(store->UI.unlockAllLevelsBtn->interactable);
    // Nothing is stored as unlocked while the count is still below the offer's number.
    EXPECT_EQ(Prefs::GetInt("UnlockAllLevels", 0), 0);
    store->ShowAdForLevels();
    Watch();
    EXPECT_EQ(store->UI.unlockAllLevelsText->text, " You have Unlocked This Offer. ");
    EXPECT_FALSE(store->UI.unlockAllLevelsBtn->interactable);
    EXPECT_EQ(Prefs::GetInt("UnlockAllLevels", 0), 1);
    // The store refreshes its other offers as well: no ad has been watched for this one, and its
    // count is left at the default of 5.
    EXPECT_EQ(store->UI.unlockAllPlayersText->text, "Watch AD 0/5");
    // A count already past its offer (the offer was made cheaper) shows as unlocked.
    Prefs::SetInt("unlockEverything", 12);
    // The stored count of 12 is above the new limit of 10, so the comparison has to accept more
    // than the exact number.
    store->adCountForUnlockEverything = 10;
    // Watching an ad for a different offer is enough to refresh the text of the one that has
    // passed its limit. It also brings the players' count to 1.
    store->ShowAdForPlayers();
    Watch();
    EXPECT_EQ(store->UI.unlockEverytingText->text, " You have Unlocked This Offer. ");
    EXPECT_TRUE(SaveData::Instance().RemoveAds);
    // An ad closed early pays nothing; with no ad at all the notice shows.
    store->ShowAdForPlayers();
    // Dropping the callback acts as a video closed before its end, so the count stays at the 1 it
    // got from the last Watch.
    direct->pendingReward = nullptr;
    EXPECT_EQ(StoreData::unlockPlayersAdCount(), 1);
    // From here no video is ready: the request shows the notice and again leaves the count at 1.
    direct->rewardedReady = false;
    store->ShowAdForPlayers();
    EXPECT_TRUE(store->adNotAvailable->activeSelf());
    EXPECT_EQ(StoreData::unlockPlayersAdCount(), 1);
}

TEST_F(OffersTest, TheCoinsOfferPaysOncePerVideoAndComesBackWhileVideosAreReady) {
    GameObject* dialog = GameObject::Create("OfferWallDialog");
    auto* offer = dialog->AddComponent<CoinsRewardOfferwall>();
    // The component sits on the very object it shows and hides, so closing the dialog also
    // deactivates the offer's own object.
    offer->OfferWallDialog = dialog;
    offer->watchAdButton = NewButton("Watch");
    offer->infoText = NewText("Info");
    offer->coinsToGive = 250;
    GameObject* target = GameObject::Create("Target");
    int refreshed = 0;
    // The receiver stands in for the game screen; the counter shows how many times the message
    // arrived.
    target->AddComponent<MessageReceiver>()->On("RefreshCoins", [&] { ++refreshed; });
    offer->objectToSendMessage = target;
    offer->messageMethodName = "RefreshCoins";
    Frames(1);
    EXPECT_TRUE(dialog->activeSelf());
    // Payments are compared with the balance read here, so the test does not depend on what the
    // save starts with.
    int coins = SaveData::Instance().Coins;
    offer->ShowRewardedVideo();
    Watch();
    // One video pays coinsToGive once: the balance rises by 250 and the message arrives once.
    EXPECT_EQ(SaveData::Instance().Coins, coins + 250);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(offer->infoText->text, "Congrats! You have got 250 Coins.");
    EXPECT_TRUE(dialog->activeSelf());  // another video is ready: the offer is back at once
    // Shown once only: it stays closed after its reward.
    offer->showOneTime = true;
    offer->ShowRewardedVideo();
    Watch();
    // The fake still reports a ready video, so only showOneTime can be what keeps the dialog
    // closed.
    EXPECT_FALSE(dialog->activeSelf());
    // The second video pays as well: 2 x 250 = 500 above the starting balance.
    EXPECT_EQ(SaveData::Instance().Coins, coins + 500);
    // The special offer pays no coins and sends its message; a message nobody takes is dropped.
    GameObject* special = GameObject::Create("Special");
    auto* next = special->AddComponent<SpecialRewardOfferWall>();
    next->objectToSendMessage = target;
    next->messageMethodName = "UnlockNextLevel";
    int unlocked = 0;
    // The handler is added to the receiver that already handles RefreshCoins; the message name
    // decides which of them runs.
    target->GetComponent<MessageReceiver>()->On("UnlockNextLevel", [&] { ++unlocked; });
    next->ShowRewardedVideo();
    Watch();
    EXPECT_EQ(unlocked, 1);
    // The balance is the same as before the special offer's video.
    EXPECT_EQ(SaveData::Instance().Coins, coins + 500);
    // The target does have a receiver, but none of its handlers has this name, so the call reports
    // false.
    EXPECT_FALSE(MessageReceiver::SendMessage(target, "NoSuchMessage"));
}

TEST_F(OffersTest, ALowRatingPostponesThePromptAndAHighOneHandsOverToTheStoreOnce) {
    // Set before the prompt's component exists, because timeToShow takes its value from here as
    // the component starts.
    rc->SetCustomBoolPlaceholder(AD_Placeholders::OpenWorldRateUsTime, 120);
    GameObject* panel = GameObject::Create("Panel");
    panel->SetActive(false);
    GameObject* loading = GameObject::Create("Loading");
    loading->SetActive(false);
    auto* rate = GameObject::Create("RateUs")->AddComponent<RateUsManager>();
    rate->localReviewPanel = panel;
    rate->loadingImage = loading;
    int failed = 0;
    rate->OnFailedAction = [&] { ++failed; };
    Frames(2);
    EXPECT_FLOAT_EQ(rate->timeToShow, 120);
    // The checks sit on both sides of the 120 s delay: hidden after 119 s, shown after 121 s.
    Seconds(119);
    EXPECT_FALSE(panel->activeSelf());
    Seconds(2);
    ASSERT_TRUE(panel->activeSelf());
    // The open panel freezes game time, so a rating has to set the scale back to 1 or the game
    // would stay paused.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    rate->OnStarClick(2);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);  // the game goes on
    // A low rating reports through OnFailedAction, once for the click.
    EXPECT_EQ(failed, 1);
    // The delay doubles from 120 to 240 s. It is counted from the rating: still hidden 239 s
    // later, shown after 241 s.
    EXPECT_FLOAT_EQ(rate->timeToShow, 240);
    Seconds(239);
    EXPECT_FALSE(panel->activeSelf());
    Seconds(2);
    ASSERT_TRUE(panel->activeSelf());
    rate->OnStarClick(1);  // a second low rating: again 240 s, not 480
    Seconds(241);
    ASSERT_TRUE(panel->activeSelf());
    rate->OnStarClick(5);
    EXPECT_TRUE(loading->activeSelf());
    // The prompt is marked as done as soon as the high rating is given, before the review has been
    // launched.
    EXPECT_TRUE(RateUsManager::RateUsShown());
    Seconds(0.5);
    // Half a second later the review has been launched once and the loading image is hidden again.
    EXPECT_EQ(sdk::InAppReview::launchedCount(), 1);
    EXPECT_FALSE(loading->activeSelf());
    // Never again, whatever the delay.
    Seconds(600);
    // 600 s is well past the longest delay used above, 240 s, so a prompt that was still active
    // would have opened.
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(OffersTest, AHighRatingOfflineFailsQuietlyAndThePromptNeverReturns) {
    auto* rate = GameObject::Create("RateUs")->AddComponent<RateUsManager>();
    rate->isMenuRateUs = true;
    GameObject* panel = GameObject::Create("Panel");
    rate->localReviewPanel = panel;
    Frames(1);
    // The prompt is opened by a direct call here, so no delay has to pass.
    rate->ShowLocalRateUsScreen();
    // The connection drops only after the panel is open, so the failure comes from the review
    // request and not from showing the prompt.
    SetOnline(false);
    Log::StartCapture();
    rate->OnStarClick(4);
    // The request fails with a delay; the error line has to be in the log within these 4.5 s.
    Seconds(4.5);
    EXPECT_TRUE(Log::CapturedContains("RequestReviewFlowError"));
    Log::StopCapture();
    EXPECT_EQ(sdk::InAppReview::launchedCount(), 0);
    // The prompt counts as shown although no review was launched, so a failed request does not
    // bring it back.
    EXPECT_TRUE(RateUsManager::RateUsShown());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(OffersTest, PromotionListsThatAreEmptyBrokenOrHostileShowNothingUnsafe) {
    struct Case {
        const char* what;
        const char* xml;
        size_t games;
    };
    // The first list has 2 games although B has no appid, so that attribute is optional. In the
    // last one each entry is dropped for its own reason: characters that do not belong in an id,
    // an empty name, and a line break written as &#10;. That list needs the x delimiter because
    // alert(1)" contains the pair that would end a plain raw string.
    for (Case c : {Case{"good", R"(<games><game name="A" bundleid="com.a.b" appid="1"/><game name="B" bundleid="com.c.d"/></games>)", 2},
                   Case{"empty", "", 0},
                   Case{"not xml", "<games><game name=", 0},
                   Case{"odd ids", R"x(<games><game name="X" bundleid="javascript:alert(1)"/><game name="" bundleid="com.x"/>)x"
                                   R"x(<game name="Y" bundleid="com.y&#10;--evil"/></games>)x", 0}}) {
        // Adds the name of the case to a failure message, since all cases share the same check.
        SCOPED_TRACE(c.what);
        std::vector<Games> out;
        Orin_CrossPromotion::ReadList(c.xml, out);
        EXPECT_EQ(out.size(), c.games);
    }
    // The rotation over three games, and addresses only through the safe opener.
    Orin_CrossPromotion::PromoGames = {{"A", nullptr, "com.a", "1"}, {"B", nullptr, "com.b", "2"}, {"C", nullptr, "com.c", "3"}};
    // The list and this flag are static, so they are filled in before the component that uses them
    // is created.
    Orin_CrossPromotion::Initialized = true;
    auto* promo = GameObject::Create("Promo")->AddComponent<Orin_CrossPromotion>();
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        // The index is read before each turn, which gives 0, 1, 2 and then 0 again after the third
        // game.
        seen.push_back(promo->index);
        promo->Rotate();
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
    // The fourth turn ran with index 0, so the link belongs to game A.
    EXPECT_EQ(promo->promoLink, "market://details?id=com.a");
    // Empties the sink so that only events from the calls below can be counted.
    sdk::Analytics::ClearSink();
    FirebaseAnalytics::isReady = true;
    promo->OpenPromoGame();
    // This address has to be refused: the last opened one is still the store link from the call
    // before.
    CrossPromotionAdHandler::OpenURL("file:///etc/passwd", "Bad");
    Frames(1);
    // back() on an empty list is undefined, so the test has to stop here if nothing was opened.
    ASSERT_FALSE(Application::openedUrls().empty());
    EXPECT_EQ(Application::openedUrls().back(), "market://details?id=com.a");
    int clicks = 0;
    for (auto& r : sdk::Analytics::Sink())
        if (r.name == "cp_icon_click") {
            ++clicks;
            // The value is the text game_name followed directly by the game's name, here A.
            EXPECT_EQ(r.value, "game_nameA");
        }
    // One click for two calls: the refused address adds no click event.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
