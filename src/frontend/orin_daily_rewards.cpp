/*
 * Runs the daily reward calendar over two lists matched by position: the cards in rewards and the
 * saved entries in SaveData's dailyRewardsData. CheckForAvailebleReward works out from the saved
 * entries and the last claim time which card is next and whether it is due, and paints the cards
 * as it goes. UpdateUi only reads that result, so the check has to run before it. While nothing is
 * due, UpdateUi starts a countdown whose end leads through OpenWhenDue back to the same check.
 * ClaimReward repeats the check, pays, saves, and starts the next countdown by way of UpdateUi.
 */
#include "frontend/orin_daily_rewards.h"

#include <cmath>
#include <limits>

#include "core/game_manager.h"
#include "core/helper.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "frontend/screen_utils.h"
#include "stunt/vehicle_list.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace orin {

namespace {
constexpr double kDaySeconds = 24 * 60 * 60;

Text* TextIn(GameObject* parent, const std::string& name) {
    GameObject* g = Helper::FindChildByName(parent, name);
    return g ? g->GetComponent<Text>() : nullptr;
}
Image* ImageIn(GameObject* parent, const std::string& name) {
    GameObject* g = Helper::FindChildByName(parent, name);
    return g ? g->GetComponent<Image>() : nullptr;
}
// The negated test makes NaN pay 0 along with zero and negative amounts. The upper bound is needed
// because converting a float too large for int is undefined behaviour; such an amount pays the
// largest int.
int CoinsOf(float amount) {
    if (!(amount > 0)) return 0;
    if (amount >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(amount);  // 250.7 pays 250
}
}  // namespace

void Orin_DailyRewards::Awake() {
    GameManager::LoadSaveOnce();  // the calendar reads and writes the player's own record
    debugNowTime = DateTime::Now();
    auto& data = SaveData::Instance().dailyRewardsData;
    if (!data.rewards.empty()) {
        LocalLoadDailyRewardsData();
    } else {
        LocalSaveDailyRewardsData();
    }
}

void Orin_DailyRewards::OnEnable() {
    if (initOnEnable) InitDailyRewards();
}

// The debug clock does not tick: it keeps the time Awake took and moves only through
// AdvanceOneDay. Claims are stamped with the clock chosen here too, so both ends of the elapsed
// time match.
DateTime Orin_DailyRewards::Now() const { return isDebug ? debugNowTime : DateTime::Now(); }

void Orin_DailyRewards::InitDailyRewards() {
    CheckForAvailebleReward();
    UpdateUi();
}

void Orin_DailyRewards::ShowDailyRewardsPanel(bool forceShow) {
    CheckForAvailebleReward();
    UpdateUi();
    if (forceShow)
        if (GameObject* p = dailyRewardsPanel.get()) p->SetActive(true);
}

// Matches by position and ignores the saved day names, so reordering the cards moves the claimed
// marks to other rewards. Cards beyond the saved list keep their own flag.
void Orin_DailyRewards::LocalLoadDailyRewardsData() {
    auto& saved = SaveData::Instance().dailyRewardsData.rewards;
    for (size_t i = 0; i < saved.size() && i < rewards.size(); ++i) rewards[i].claimed = saved[i].isClaimed;
}

// Rebuilds the saved list from the cards, so a card's claimed flag must be set before the call.
// Setting hasSavedData_ lets CheckForAvailebleReward work again after resetRewards.
void Orin_DailyRewards::LocalSaveDailyRewardsData() {
    auto& data = SaveData::Instance().dailyRewardsData;
    data.rewards.clear();
    for (auto& r : rewards) data.rewards.push_back({r.day, r.claimed});
    hasSavedData_ = true;
    Orin_SaveLoad::SaveProgress();
}

void Orin_DailyRewards::PaintCard(size_t i, bool claimed, bool available) {
    GameObject* card = rewards[i].rewardUiObject.get();
    Image* bg = card ? card->GetComponent<Image>() : nullptr;
    if (!bg) return;
    // A sprite is used only for a claimed or available card, and only if that sprite is set. Cards
    // still to come take unclaimedColor even with useSpriteSwaps on.
    if (useSpriteSwaps && (claimed ? claimedBgSprite : unclaimedAvailableBgSprite) && (claimed || available)) {
        bg->sprite = claimed ? claimedBgSprite : unclaimedAvailableBgSprite;
    } else {
        bg->color = claimed ? claimedColor : available ? unclaimedAvailableColor : unclaimedColor;
    }
}

void Orin_DailyRewards::CheckForAvailebleReward() {
    if (!hasSavedData_) return;
    auto& data = SaveData::Instance().dailyRewardsData;
    DateTime now = Now();
    DateTime last = DateTime::Parse(data.lastRewardClaimTime).value_or(DateTime::MinValue());
    if (last > now) {
        // The device's clock went back past the last claim. The next reward then comes a day
        // from now: nothing is paid twice and the player is not locked out until the old date.
        Log::Warning("Daily rewards: the last claim (" + data.lastRewardClaimTime +
                     ") is later than now; the next reward is due a day from now");
        data.lastRewardClaimTime = now.ToText();
        Orin_SaveLoad::SaveProgress();
        last = now;
    }
    double elapsed = data.lastRewardClaimTime.empty() ? 0.0 : now.SecondsSince(last);
    bool anyLeft = false;
    // The first unclaimed entry becomes the current card. With two claimed entries ahead of it,
    // currentRewardDay is 2 and the third card gets the available look, even if its day is not up
    // yet. The loop stops at the shorter list, so a card without a saved entry is not offered.
    for (size_t i = 0; i < data.rewards.size() && i < rewards.size(); ++i) {
        if (data.rewards[i].isClaimed) {
            PaintCard(i, true, false);
            continue;
        }
        currentRewardDay = static_cast<int>(i);
        PaintCard(i, false, true);
        anyLeft = true;
        for (size_t j = i + 1; j < rewards.size(); ++j) PaintCard(j, false, false);
        break;
    }
    // With every card claimed there is nothing to claim, however long the player waits.
    isRewardAvailable = anyLeft && elapsed >= kDaySeconds;
}

void Orin_DailyRewards::UpdateUi() {
    if (GameObject* d = debugPanel.get()) d->SetActive(isDebug);
    // Both are stopped first because UpdateUi runs many times; otherwise an older countdown could
    // keep writing to timeDueText beside the new one.
    StopCoroutine("RealtimeCountdown");
    StopCoroutine("OpenWhenDue");
    if (isRewardAvailable) {
        if (GameObject* p = dailyRewardsPanel.get()) p->SetActive(true);
        if (Text* t = timeDueText.get()) t->text = "CLAIM YOUR REWARD!";
        if (Button* b = claimBtn.get()) b->interactable = true;
    } else {
        if (Button* b = claimBtn.get()) b->interactable = false;
        auto& data = SaveData::Instance().dailyRewardsData;
        DateTime last = DateTime::Parse(data.lastRewardClaimTime).value_or(DateTime::MinValue());
        // The countdown may end after this component is gone. The callback can test the Ref for
        // that, while a captured raw pointer would dangle.
        Ref<Orin_DailyRewards> self(this);
        Helper::StartRealtimeCountdown(this, last, 1440.0f, "COME BACK IN {0} FOR YOUR NEXT REWARD", timeDueText.get(),
                                       [self] {
                                           // The day is up while the panel is open: the card opens.
                                           if (self) self->StartCoroutine(self->OpenWhenDue(), "OpenWhenDue");
                                       });
    }
    for (size_t i = 0; i < rewards.size(); ++i) {
        GameObject* card = rewards[i].rewardUiObject.get();
        if (!card) continue;
        if (Text* t = TextIn(card, "Text Day")) t->text = "DAY " + std::to_string(i + 1);
        if (Image* img = ImageIn(card, "Image Reward"); img && rewards[i].rewardImage) img->sprite = rewards[i].rewardImage;
        if (Text* t = TextIn(card, "Text Reward")) t->text = CardText(rewards[i]);
    }
}

Routine Orin_DailyRewards::OpenWhenDue() {
    // The countdown counts whole seconds; the card opens on the first check past the full day.
    for (int i = 0; i < 10; ++i) {
        CheckForAvailebleReward();
        if (isRewardAvailable) {
            UpdateUi();
            co_return;
        }
        co_await Wait::RealSeconds(0.5);
    }
}

// Uses CoinsOf as the payout does, so an amount of 250.7 named Coins reads "250 Coins" and the
// card promises what is paid. The return after the switch covers a rewardType outside the enum.
std::string Orin_DailyRewards::CardText(const Orin_RewardItem& item) {
    switch (item.rewardType) {
        case RewardType::COINS: return std::to_string(CoinsOf(item.rewardAmount)) + " " + item.rewardName;
        case RewardType::PLAYER: return item.rewardName;
        case RewardType::REMOVE_ADS: return "REMOVE ADS";
        case RewardType::UNLOCK_ALL_PLAYERS: return "UNLOCK ALL PLAYERS";
        case RewardType::UNLOCK_EVERYTHING: return "UNLOCK EVERYTHING";
    }
    return item.rewardName;
}

std::string Orin_DailyRewards::CollectText(const Orin_RewardItem& item) {
    switch (item.rewardType) {
        case RewardType::COINS: return "You've Got " + std::to_string(CoinsOf(item.rewardAmount)) + " " + item.rewardName;
        case RewardType::PLAYER: return "You've Unlocked " + item.rewardName;
        case RewardType::UNLOCK_ALL_PLAYERS: return "You've Unlocked All Cars";
        case RewardType::UNLOCK_EVERYTHING: return "Congratulations! You've Unlocked full game.";
        case RewardType::REMOVE_ADS: return "";
    }
    return "";
}

void Orin_DailyRewards::ClaimReward() {
    // Only a reward that is really due can be claimed (a stale or repeated press pays nothing).
    CheckForAvailebleReward();
    if (!isRewardAvailable || currentRewardDay < 0 || currentRewardDay >= static_cast<int>(rewards.size())) return;
    // Has to be a reference: claimed is set on it below, and LocalSaveDailyRewardsData copies that
    // flag from the list.
    Orin_RewardItem& item = rewards[static_cast<size_t>(currentRewardDay)];
    auto& save = SaveData::Instance();
    switch (item.rewardType) {
        case RewardType::COINS: save.AddCoins(CoinsOf(item.rewardAmount)); break;
        case RewardType::PLAYER:
            // A player who never opened the garage has no car records yet: make them as the garage
            // would, so the car won is not lost.
            if (save.players.size() < static_cast<size_t>(VehicleList::Count())) {
                // Starts after the records already there, so existing cars keep their colour and
                // lock: with 3 records and 10 vehicles it adds indices 3 to 9.
                for (int v = static_cast<int>(save.players.size()); v < VehicleList::Count(); ++v) {
                    const VehicleInfo& info = VehicleList::At(v);
                    PlayerSaveableAttributes rec;
                    rec.Name = info.Name;
                    rec.BodyColor = frontend::HtmlRGBA(info.looks.bodyColor);
                    rec.Locked = info.Locked && !save.unlockPlayersOnInit;
                    save.players.push_back(rec);
                }
            }
            // The car cards are the second and the seventh.
            if ((currentRewardDay == 1 || currentRewardDay == 6) && item.playerIndexToUnlock >= 0 &&
                item.playerIndexToUnlock < static_cast<int>(save.players.size())) {
                save.players[static_cast<size_t>(item.playerIndexToUnlock)].Locked = false;
                Orin_SaveLoad::SaveProgress();
            }
            break;
        case RewardType::REMOVE_ADS: Helper::RemoveAds(); break;
        case RewardType::UNLOCK_ALL_PLAYERS: Helper::UnlockAllPlayers(true); break;
        case RewardType::UNLOCK_EVERYTHING: Helper::UnlockEverything(); break;
    }
    // The flag and the claim time must both be set before the save. From then on a repeated press
    // fails the check at the top, because the elapsed time starts again near zero.
    item.claimed = true;
    save.dailyRewardsData.lastRewardClaimTime = Now().ToText();
    LocalSaveDailyRewardsData();
    isRewardAvailable = false;
    if (Button* b = claimBtn.get()) b->interactable = false;
    if (GameObject* panel = rewardCollectPanel.get()) {
        panel->SetActive(true);
        if (Image* img = ImageIn(panel, "Image Reward"); img && item.rewardImage) img->sprite = item.rewardImage;
        std::string line = CollectText(item);
        if (Text* t = TextIn(panel, "Text Info")) {
            // A card without its own line shows the panel's own words, never the last card's.
            if (!collectTextKept_) {
                collectDefaultText_ = t->text;
                collectTextKept_ = true;
            }
            t->text = line.empty() ? collectDefaultText_ : line;
        }
    }
    // Listeners run after the claim is saved, so they see the new state. Empty entries are skipped
    // because calling an empty std::function throws.
    for (auto& listener : OnRewardClaim)
        if (listener) listener();
    UpdateUi();
    if (GameObject* p = dailyRewardsPanel.get()) p->SetActive(true);
}

void Orin_DailyRewards::AdvanceOneDay() {
    debugNowTime = debugNowTime.AddSeconds(kDaySeconds);
    CheckForAvailebleReward();
    UpdateUi();
}

// Clears the saved flags and the claim time together. With hasSavedData_ off,
// CheckForAvailebleReward returns at once until LocalSaveDailyRewardsData writes the list again.
void Orin_DailyRewards::resetRewards() {
    auto& data = SaveData::Instance().dailyRewardsData;
    data = Orin_DailyRewardsSaveableData{};
    hasSavedData_ = false;
    Orin_SaveLoad::SaveProgress();
}

}  // namespace orin
