#pragma once
// Offers paid for with rewarded ads: unlock all levels, all cars or everything after a number of
// watched ads. The counts are kept in stored preferences, across runs, and never go down.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class Button;
class Text;

struct StoreData {
    static int unlockLevelsAdCount();  // "unlockLevelsAdCount"
    static int unlockPlayersAdCount();  // "unlockPlayersAdCount"
    static int unlockEverythingAdCount();  // "unlockEverything"
};

struct RewardedStoreUI {
    Ref<Text> unlockAllLevelsText, unlockAllPlayersText, unlockEverytingText;
    Ref<Button> unlockAllLevelsBtn, unlockAllPlayersBtn, unlockEverytingBtn;
};

class RewardedStore : public Component {
public:
    RewardedStoreUI UI;
    Ref<GameObject> adNotAvailable;
    int adCountForLevels = 3, adCountForPlayers = 5, adCountForUnlockEverything = 10;

    void ShowAdForLevels();
    void ShowAdForPlayers();
    void ShowAdForUnockEverything();
    void ShowBanner();
    void HideBanner();

    void RewardForLevels();
    void RewardForPlayers();
    void RewardForEverything();
    void Refresh();

private:
    void Ask(void (RewardedStore::*reward)());
};

}  // namespace orin
