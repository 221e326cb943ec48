#pragma once
// The daily reward panel: a row of reward cards, one a day. Once a whole day has passed since the
// last claim the next unclaimed card can be claimed (coins, a car, no ads, all cars, everything);
// until then a real-time countdown shows when the next one comes. Which cards are claimed and
// when the last claim was live in the save record's dailyRewardsData.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/ui/sprite.h"

namespace orin {

class Button;
class Text;

enum class RewardType : int { COINS = 0, PLAYER = 1, REMOVE_ADS = 2, UNLOCK_ALL_PLAYERS = 3, UNLOCK_EVERYTHING = 4 };

struct Orin_RewardItem {
    std::string day;  // the card's label, also its saved name
    std::string rewardName;
    SpritePtr rewardImage;
    RewardType rewardType = RewardType::COINS;
    float rewardAmount = 0;       // coins, for COINS
    int playerIndexToUnlock = 0;  // vehicle, for PLAYER
    bool claimed = false;
    Ref<GameObject> rewardUiObject;  // the card; its image is the card background
};

class Orin_DailyRewards : public Component {
public:
    bool isDebug = false;
    bool initOnEnable = true;
    std::vector<Orin_RewardItem> rewards;
    bool useSpriteSwaps = false;
    SpritePtr claimedBgSprite, unclaimedAvailableBgSprite;
    Color claimedColor = Color::RGB255(60, 70, 100);
    Color unclaimedAvailableColor = Color::RGB255(255, 176, 32);
    Color unclaimedColor = Color::RGB255(40, 54, 94);  // cards still to come
    Ref<GameObject> debugPanel, dailyRewardsPanel, rewardCollectPanel;
    Ref<Text> timeDueText;
    Ref<Button> claimBtn;
    std::vector<std::function<void()>> OnRewardClaim;
    int currentRewardDay = 0;
    bool isRewardAvailable = false;
    DateTime debugNowTime;

    void Awake() override;
    void OnEnable() override;

    void InitDailyRewards();
    void ShowDailyRewardsPanel(bool forceShow);
    void ClaimReward();
    void AdvanceOneDay();
    void resetRewards();
    void LocalLoadDailyRewardsData();
    void LocalSaveDailyRewardsData();
    void CheckForAvailebleReward();
    void UpdateUi();

    // "250 Coins", "REMOVE ADS", ... as the card shows it.
    static std::string CardText(const Orin_RewardItem& item);
    // The collect panel's line for a claimed card (empty: the panel's own text stays).
    static std::string CollectText(const Orin_RewardItem& item);

private:
    DateTime Now() const;
    Routine OpenWhenDue();
    void PaintCard(size_t i, bool claimed, bool available);
    bool hasSavedData_ = true;
    std::string collectDefaultText_;
    bool collectTextKept_ = false;  // false after resetRewards until the next claim
};

}  // namespace orin
