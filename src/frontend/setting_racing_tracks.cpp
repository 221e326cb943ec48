/*
 * Shows one race track at a time as a card, sells locked ones and copies the shown track's
 * settings to the game manager. Start takes the saved locks into menuTracks, finds the last
 * unlocked track and opens on it, so the list must be filled before then. The arrows and Buy
 * change the index or a lock and then call SetTrackInfo, which redraws the card. Each lock exists
 * both in the list and in the save record, matched by position, and Buy updates the two together.
 */
#include "frontend/setting_racing_tracks.h"

#include <cmath>
#include <cstdio>

#include "core/game_manager.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "frontend/screen_utils.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace orin {

SettingRacingTracks* SettingRacingTracks::instance = nullptr;

namespace {
// Registered once during static initialisation, so that the static pointer does not outlast an
// engine reset.
const bool kReset = [] {
    Engine::AddResetHook([] { SettingRacingTracks::instance = nullptr; });
    return true;
}();
void SetText(Ref<Text>& t, const std::string& s) {
    if (t) t->text = s;
}
}  // namespace

void SettingRacingTracks::Awake() {
    (void)kReset;
    // The first chooser to wake keeps the place; a later one does not replace it.
    if (!instance) instance = this;
}

void SettingRacingTracks::OnDestroy() {
    // Only the registered chooser clears the pointer, so destroying a second one leaves the first
    // reachable.
    if (instance == this) instance = nullptr;
}

void SettingRacingTracks::Start() {
    // The order matters: the save is loaded before its locks are copied, and the locks are copied
    // before they are counted.
    GameManager::LoadSaveOnce();
    SetInitialValues();
    CheckUnlockStatus();
    // unlockedLevels counts from 1 and trackIndex from 0: with locks open, open, locked it is 2
    // and the chooser opens on index 1. With no open track the index stays as set.
    if (unlockedLevels >= 1) trackIndex = unlockedLevels - 1;
    SetTrackInfo();
}

void SettingRacingTracks::SetInitialValues() {
    const auto& saved = SaveData::Instance().careerTracksInfo;
    if (saved.empty()) return;
    // Stops at the shorter list; tracks beyond the saved entries keep the lock they came with.
    for (size_t i = 0; i < menuTracks.size() && i < saved.size(); ++i) menuTracks[i].isLocked = saved[i].isLocked;
}

void SettingRacingTracks::CheckUnlockStatus() {
    // The last open track wins even with locked ones before it: open, locked, open gives 3. If
    // none is open, the earlier value remains.
    for (size_t i = 0; i < menuTracks.size(); ++i)
        if (!menuTracks[i].isLocked) unlockedLevels = static_cast<int>(i) + 1;
}

std::string SettingRacingTracks::FormatTime(float time) {
    // 83.5 seconds gives 1 minute, 23 seconds and 8350 % 100 = 50 hundredths: "01:23:50". Minutes
    // are not carried into hours, so 3600 seconds reads "60:00:00".
    int minutes = static_cast<int>(std::floor(time / 60.0f));
    int seconds = static_cast<int>(std::fmod(time, 60.0f));
    int hundredths = static_cast<int>(time * 100.0f) % 100;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", minutes, seconds, hundredths);
    return buf;
}

void SettingRacingTracks::SetTrackInfo() {
    if (menuTracks.empty()) return;
    const int n = static_cast<int>(menuTracks.size());
    // An index outside the list falls back to the first track, which keeps the access below in
    // range.
    if (trackIndex < 0 || trackIndex >= n) trackIndex = 0;
    const MenuTrack& t = menuTracks[trackIndex];
    char no[16];
    std::snprintf(no, sizeof no, " %02d", trackIndex + 1);
    SetText(levelNoText, no);
    SetText(trackName, t.name);
    SetText(trackLength, t.trackLength);
    if (trackImage && t.image) trackImage->sprite = t.image;
    SetText(raceType, ToString(t.raceType));
    SetText(lapCount, std::to_string(t.laps));
    SetText(aiCount, std::to_string(t.aiCount));
    SetText(aiDifficulty, ToString(t.aiDifficulty));
    SetText(coinsRewardText, frontend::GroupDigits(t.coinsRewardAfterCompletion));
    frontend::SetActive(trackLockedImage.get(), t.isLocked);
    // The race and buy buttons are opposites: the lock decides which one shows.
    frontend::SetActive(raceButton.get(), !t.isLocked);
    // A locked track offers itself for its price.
    frontend::SetActive(buyTrackButton.get(), t.isLocked);
    if (trackItemPriceTag) {
        trackItemPriceTag->SetActive(t.isLocked);
        if (Text* label = trackItemPriceTag->GetComponentInChildren<Text>(true)) label->text = frontend::GroupDigits(t.price);
    }
    const BestTimes& best = SaveData::Instance().bestTimes;
    // Best times are kept per race type, not per track, so tracks of one type show the same time.
    // Zero or less means none yet and shows dashes.
    float time = -1;
    switch (t.raceType) {
        case RaceType::Checkpoints: time = best.checkPointBestTime; break;
        case RaceType::Circuit: time = best.circuitBestTime; break;
        case RaceType::Elimination: time = best.eliminationBestTime; break;
        case RaceType::LapKnockout: time = best.knockOutBestTime; break;
        default: return;  // other race types keep the text as it is
    }
    SetText(bestTime, time > 0 ? FormatTime(time) : "--:--:--");
}

void SettingRacingTracks::NextArrow() {
    if (menuTracks.empty()) return;
    // Past the last track it wraps to the first: with five tracks, 4 goes to 0.
    trackIndex = trackIndex + 1 >= static_cast<int>(menuTracks.size()) ? 0 : trackIndex + 1;
    CheckUnlockStatus();
    SetTrackInfo();
}

void SettingRacingTracks::PreviousArrow() {
    if (menuTracks.empty()) return;
    // Wraps the other way: from 0 to the last track.
    trackIndex = trackIndex - 1 < 0 ? static_cast<int>(menuTracks.size()) - 1 : trackIndex - 1;
    CheckUnlockStatus();
    SetTrackInfo();
}

void SettingRacingTracks::Play() {
    if (trackIndex < 0 || trackIndex >= static_cast<int>(menuTracks.size())) return;
    const MenuTrack& t = menuTracks[trackIndex];
    GameManager& gm = GameManager::Instance();
    // Race type and difficulty are handed over as their text names, the remaining settings as
    // numbers.
    gm.raceType = ToString(t.raceType);
    gm.difficultyType = ToString(t.aiDifficulty);
    gm.totalRacers = t.aiCount;
    gm.totalLaps = t.laps;
    gm.rewardCoins = t.coinsRewardAfterCompletion;
}

void SettingRacingTracks::Buy() {
    if (trackIndex < 0 || trackIndex >= static_cast<int>(menuTracks.size())) return;
    auto& save = SaveData::Instance();
    MenuTrack& t = menuTracks[trackIndex];
    // Having exactly the price is enough: 500 coins buy a 500-coin track and leave 0.
    if (!t.isLocked || save.Coins < t.price) return;  // owned tracks are never charged again
    t.isLocked = false;
    // The saved list holds one entry per track; a short one grows (new entries locked).
    while (save.careerTracksInfo.size() <= static_cast<size_t>(trackIndex)) save.careerTracksInfo.push_back({true});
    // The index surely exists now: with two saved entries and trackIndex 4 the list has grown to
    // five, and entries 2 and 3 stay locked.
    save.careerTracksInfo[trackIndex].isLocked = false;
    save.AddCoins(-static_cast<long long>(t.price));
    // Saved after both the lock and the coins have changed, so the stored progress does not hold
    // one without the other.
    Orin_SaveLoad::SaveProgress();
    SetText(playerCurrency, frontend::GroupDigits(save.Coins));
    CheckUnlockStatus();
    SetTrackInfo();
}

}  // namespace orin
