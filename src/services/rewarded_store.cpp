/*
 * Counts watched ads per offer in preferences and unlocks the offer once its target is reached.
 * Each button method hands Ask a member pointer, which the ad's callback invokes; that reward
 * method raises its count and calls Refresh. Refresh reads the counts back from preferences, so
 * the component holds no progress of its own.
 */
#include "services/rewarded_store.h"

#include <climits>
#include <string>

#include "core/helper.h"
#include "platform/engine/game_object.h"
#include "platform/engine/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "services/orin_ads_manager.h"

namespace orin {

namespace {
int Get(const char* key) { return Prefs::GetInt(key, 0); }
// Counts only grow.
void Increment(const char* key) {
    // At INT_MAX the count stays put, since adding one would overflow a signed int.
    int v = Get(key);
    if (v < INT_MAX) Prefs::SetInt(key, v + 1);
}
}  // namespace

int StoreData::unlockLevelsAdCount() { return Get("unlockLevelsAdCount"); }
int StoreData::unlockPlayersAdCount() { return Get("unlockPlayersAdCount"); }
// This key has no AdCount suffix; RewardForEverything writes the same string, and the two must
// stay equal.
int StoreData::unlockEverythingAdCount() { return Get("unlockEverything"); }

// With no ad ready, the notice is shown and nothing is counted.
void RewardedStore::Ask(void (RewardedStore::*reward)()) {
    if (!Orin_AdsManager::IsRewardedVideoAvailable()) {
        if (GameObject* n = adNotAvailable.get()) n->SetActive(true);
        return;
    }
    Ref<RewardedStore> self(this);
    Orin_AdsManager::ShowRewardedVideo(AD_Placeholders::CanShowRewarded, "DoubleRereward", [self, reward] {
        if (RewardedStore* s = self.get()) (s->*reward)();
    });
}

void RewardedStore::ShowAdForLevels() { Ask(&RewardedStore::RewardForLevels); }
void RewardedStore::ShowAdForPlayers() { Ask(&RewardedStore::RewardForPlayers); }
void RewardedStore::ShowAdForUnockEverything() { Ask(&RewardedStore::RewardForEverything); }
void RewardedStore::ShowBanner() { Orin_AdsManager::ShowBanner(); }
void RewardedStore::HideBanner() { Orin_AdsManager::HideBanner(); }

void RewardedStore::RewardForLevels() {
    Increment("unlockLevelsAdCount");
    Refresh();
}
void RewardedStore::RewardForPlayers() {
    Increment("unlockPlayersAdCount");
    Refresh();
}
void RewardedStore::RewardForEverything() {
    Increment("unlockEverything");
    Refresh();
}

void RewardedStore::Refresh() {
    struct Offer {
        int count, needed;
        Ref<Text> text;
        Ref<Button> button;
        void (*unlock)();
    };
    Offer offers[] = {
        {StoreData::unlockLevelsAdCount(), adCountForLevels, UI.unlockAllLevelsText, UI.unlockAllLevelsBtn,
         [] { Helper::UnlockAllLevels(); }},
        {StoreData::unlockPlayersAdCount(), adCountForPlayers, UI.unlockAllPlayersText, UI.unlockAllPlayersBtn,
         [] { Helper::UnlockAllPlayers(true); }},
        {StoreData::unlockEverythingAdCount(), adCountForUnlockEverything, UI.unlockEverytingText, UI.unlockEverytingBtn,
         [] { Helper::UnlockEverything(); }},
    };
    for (Offer& o : offers) {
        // With a target of 3, two ads show "Watch AD 2/3"; the third makes 3 < 3 false and
        // unlocks.
        if (o.count < o.needed) {
            if (Text* t = o.text.get()) t->text = "Watch AD " + std::to_string(o.count) + "/" + std::to_string(o.needed);
            if (Button* b = o.button.get()) b->interactable = true;
        } else {
            // Runs at every Refresh once the target is met, so the unlock functions must tolerate
            // repeated calls.
            o.unlock();
            if (Button* b = o.button.get()) b->interactable = false;
            if (Text* t = o.text.get()) t->text = " You have Unlocked This Offer. ";
        }
    }
}

}  // namespace orin
