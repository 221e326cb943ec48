/*
 * Runs the mode panel: which modes are open, what each locked one says, and how coins, levels won
 * and watched videos open them. Awake restores the saved locks into _gameModes;
 * CheckGameModesLockStatus then applies the unlock rules, writes the locks back to SaveData and
 * redraws the buttons. Showing the panel and finishing a video go through that same check. Saved
 * records match _gameModes by position, so the order of the entries matters.
 */
#include "frontend/mode_selection.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/helper.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "frontend/screen_utils.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "services/orin_ads_manager.h"

namespace orin {

ModeSelection* ModeSelection::instance = nullptr;

namespace {
const bool kReset = [] {
    // The static pointer would otherwise outlive the panel it points to across an engine reset.
    Engine::AddResetHook([] { ModeSelection::instance = nullptr; });
    return true;
}();

bool AllModesUnlocked() { return Prefs::GetInt(Helper::UnlockedAllModes_str, 0) == 1; }
}  // namespace

void ModeSelection::Awake() {
    (void)kReset;
    // The first panel keeps the role; a second one still sets itself up but does not replace it.
    if (!instance) instance = this;
    SetInitialValues();
}

void ModeSelection::OnDestroy() {
    // A panel that is not the registered one must leave the pointer alone when it goes.
    if (instance == this) instance = nullptr;
}

void ModeSelection::OnEnable() {
    // Before the saved locks are restored, the check below would write the panel's initial locks
    // over them.
    if (!initialised_) return;
    if (modesCoinsText) modesCoinsText->text = frontend::GroupDigits(SaveData::Instance().Coins);
    // Progress made since the panel was last shown (levels won) opens modes now.
    CheckGameModesLockStatus();
    if (AllModesUnlocked()) UpdateUIOnModesUnlocking();
    // Keys and pads start on the first open mode.
    for (auto& entry : _gameModes)
        if (entry.modeBtn && !entry.isLocked) {
            entry.modeBtn->Select();
            break;
        }
}

void ModeSelection::SetInitialValues() {
    // The panel writes the save file below: the player's file must be read first.
    GameManager::LoadSaveOnce();
    auto& tracks = SaveData::Instance().careerTracksInfo;
    tempProps.clear();
    // Records the tracks already in the save, before the list is padded to its full length.
    for (size_t i = 0; i < tracks.size(); ++i) tempProps.push_back(i);
    while (tracks.size() < static_cast<size_t>(kRacingTracks)) AddNewData(static_cast<int>(tracks.size()));
    if (AllModesUnlocked())
        for (size_t i : tempProps) tracks[i].isLocked = false;
    // The padding above ensures this element exists, as long as kRacingTracks is at least 1.
    tracks[0].isLocked = false;  // the first racing track is always open
    Orin_SaveLoad::SaveProgress();

    // The saved locks are restored and evaluated when the panel is created, and evaluated again
    // each time it is shown, so levels won and videos watched always show.
    LocalLoadGameModesData();
    initialised_ = true;
    // Has to follow the load: the check writes the entries back to the save, and run first it
    // would replace the stored locks.
    CheckGameModesLockStatus();
}

void ModeSelection::AddNewData(int /*index*/) {
    CareerTracksInfo entry;
    entry.isLocked = true;
    SaveData::Instance().careerTracksInfo.push_back(entry);
}

// A counter of 6 means level 6 is open and five levels are won, so the result is 5. An unknown
// type gives 0.
int ModeSelection::LevelsPassed(LevelPassedType type) {
    const SaveData& d = SaveData::Instance();
    int counter = 0;
    switch (type) {
        case LevelPassedType::CareerModeLevels: counter = d.CareerModeLevel; break;
        case LevelPassedType::MountainClimbModeLevels: counter = d.MountainClimbModeLevel; break;
        case LevelPassedType::RacingModeLevels: counter = d.RacingModeLevel; break;
        case LevelPassedType::GTStuntsModeLevels: counter = d.GtStuntsModeLevel; break;
        case LevelPassedType::ParkingModeLevels: counter = d.ParkingModeLevel; break;
        case LevelPassedType::MultiplayerModeLevels: counter = d.MultiplayerModeLevel; break;
        default: return 0;
    }
    // The counter holds the highest unlocked level: one more than the levels won.
    return counter - 1;
}

// Any one satisfied rule opens a mode, and no rule closes it again, so a mode once opened stays
// open here. Saving and redrawing follow on each call, even when nothing changed.
void ModeSelection::CheckGameModesLockStatus() {
    for (auto& entry : _gameModes) {
        for (const auto& rule : entry.unlockMechanisms) {
            switch (rule.unlockType) {
                case ModeUnlockType::RewardedVideo:
                    // For video rules the value is the number still to be watched, counted down by
                    // ConsumeRewardedVideoForMode.
                    if (rule.value <= 0) entry.isLocked = false;
                    break;
                case ModeUnlockType::LevelPassed:
                    // A rule value of 5 needs a counter of at least 6, since LevelsPassed takes
                    // one off.
                    if (LevelsPassed(rule.levelPassedType) >= rule.value) entry.isLocked = false;
                    break;
                case ModeUnlockType::Coins: break;  // only a payment unlocks these
            }
        }
    }
    LocalSaveGameModesData();
    UpdateUi();
}

// Takes the first rule of the type. A result of 0 can mean that there is no such rule, so callers
// cannot tell that from a rule worth 0.
int ModeSelection::FirstValue(const GameModeEntry& entry, ModeUnlockType type) {
    for (const auto& rule : entry.unlockMechanisms)
        if (rule.unlockType == type) return rule.value;
    return 0;
}

std::string ModeSelection::VideoLabel(int videos) {
    return "WATCH <color=red>" + std::to_string(videos) + "</color> VIDEOS\nTO UNLOCK";
}

std::string ModeSelection::Description(const GameModeEntry& entry) const {
    // Only the first rule selects the coin wording; a coin rule further down the list leaves the
    // text about levels.
    if (!entry.unlockMechanisms.empty() && entry.unlockMechanisms.front().unlockType == ModeUnlockType::Coins)
        return "Unlocks with " + std::to_string(FirstValue(entry, ModeUnlockType::Coins)) + " coins";
    // Named after the counter the rule reads, not after the locked mode itself (a mode that
    // opens after career levels says "Career Mode", whatever mode it is).
    std::string counted;
    for (const auto& rule : entry.unlockMechanisms)
        if (rule.unlockType == ModeUnlockType::LevelPassed) {
            counted = LevelRuleModeName(rule.levelPassedType);
            break;
        }
    if (counted.empty()) counted = GetDisplayableModeName(entry.mode);
    return "Unlocks after\n level " + std::to_string(FirstValue(entry, ModeUnlockType::LevelPassed)) + " of\n" + counted;
}

std::string ModeSelection::LevelRuleModeName(LevelPassedType type) {
    switch (type) {
        case LevelPassedType::CareerModeLevels: return "Career Mode";
        case LevelPassedType::MountainClimbModeLevels: return "Mountain Climb Mode";
        case LevelPassedType::RacingModeLevels: return "Racing Mode";
        case LevelPassedType::GTStuntsModeLevels: return "GT Stunt Mode";
        case LevelPassedType::ParkingModeLevels: return "Parking Mode";
        case LevelPassedType::MultiplayerModeLevels: return "Multiplayer Mode";
        default: return "";
    }
}

void ModeSelection::UpdateUi() {
    for (auto& entry : _gameModes) {
        Button* btn = entry.modeBtn.get();
        GameObject* go = btn ? btn->gameObject() : nullptr;
        GameObject* lock = Helper::FindChildByName(go, "Lock");
        GameObject* descObj = Helper::FindChildByName(go, "Description");
        Text* desc = descObj ? descObj->GetComponent<Text>() : nullptr;
        if (!entry.isLocked) {
            if (btn) btn->interactable = true;
            frontend::SetActive(lock, false);
            if (desc) desc->text.clear();
            frontend::SetActive(entry.rewardedVideoButton.get(), false);
        } else {
            if (btn) btn->interactable = false;
            frontend::SetActive(lock, true);
            if (desc) desc->text = Description(entry);
            // The entry's button object alone decides whether videos are offered; an entry without
            // one just skips this part.
            if (GameObject* video = entry.rewardedVideoButton.get()) {
                video->SetActive(true);
                // The true argument includes inactive children, so a label that is switched off is
                // still updated.
                if (Text* label = video->GetComponentInChildren<Text>(true))
                    label->text = VideoLabel(FirstValue(entry, ModeUnlockType::RewardedVideo));
            }
        }
    }
}

// Rebuilds the whole saved list from _gameModes, one record per entry in the same order. The
// remaining video count goes along, so partial progress survives a restart.
void ModeSelection::LocalSaveGameModesData() {
    std::vector<ModeSelectionSaveableAttributes> list;
    list.reserve(_gameModes.size());
    for (const auto& entry : _gameModes) {
        ModeSelectionSaveableAttributes rec;
        rec.modeName = ToString(entry.mode);
        rec.isLocked = entry.isLocked;
        rec.rewardedVideosToWatch = FirstValue(entry, ModeUnlockType::RewardedVideo);
        list.push_back(rec);
    }
    SaveData::Instance().gameModes = std::move(list);
    Orin_SaveLoad::SaveProgress();
}

void ModeSelection::LocalLoadGameModesData() {
    const auto& saved = SaveData::Instance().gameModes;
    // Stops at the shorter list: entries without a saved record keep the lock and video count they
    // were set up with.
    for (size_t i = 0; i < saved.size() && i < _gameModes.size(); ++i) {
        GameModeEntry& entry = _gameModes[i];
        // Records are kept by position; one written for another mode (an older button order)
        // is not applied to this one.
        if (saved[i].modeName != ToString(entry.mode)) {
            Log::Warning("Saved lock of " + saved[i].modeName + " does not match the mode " + ToString(entry.mode) +
                         " at position " + std::to_string(i) + "; kept the screen's lock");
            continue;
        }
        entry.isLocked = saved[i].isLocked;
        // One count is saved per mode, so every video rule of the entry receives the same number.
        for (auto& rule : entry.unlockMechanisms)
            if (rule.unlockType == ModeUnlockType::RewardedVideo) rule.value = saved[i].rewardedVideosToWatch;
    }
}

// Pays for a mode from the player's coins. With too few coins a message appears and this rule
// leaves the lock as it was.
void ModeSelection::UnlockModeWithCoins(int num) {
    if (num < 0 || num >= static_cast<int>(_gameModes.size())) return;
    GameModeEntry& entry = _gameModes[num];
    auto& save = SaveData::Instance();
    for (const auto& rule : entry.unlockMechanisms) {
        if (rule.unlockType != ModeUnlockType::Coins) continue;
        if (save.Coins < rule.value) {
            frontend::ShowMessage(InfoText.get(), "You don't have enough coins yet!", frontend::kMessageYellow, 1.25f);
            continue;
        }
        entry.isLocked = false;
        // AddCoins also takes payments, as a negative amount; the price is widened to long long
        // before its sign is flipped.
        save.AddCoins(-static_cast<long long>(rule.value));
        Orin_SaveLoad::SaveProgress();
        for (Text* t : {playersCoinsText.get(), modesCoinsText.get()})
            if (t) t->text = frontend::GroupDigits(save.Coins);
        frontend::ShowMessage(InfoText.get(), "Congratulations! You have unlocked this mode", frontend::kMessageYellow,
                              1.25f);
    }
    // The entry's lock reaches SaveData only here; until then the change exists in _gameModes
    // alone.
    LocalSaveGameModesData();
    UpdateUi();
}

// Counts one watched video. With two left, the first call saves 1 and the mode stays locked; the
// second reaches 0, and the check opens it.
void ModeSelection::ConsumeRewardedVideoForMode(int modeIndex) {
    if (modeIndex < 0 || modeIndex >= static_cast<int>(_gameModes.size())) return;
    GameModeEntry& entry = _gameModes[modeIndex];
    // An open mode is not counted down any further.
    if (!entry.isLocked) return;
    for (auto& rule : entry.unlockMechanisms)
        if (rule.unlockType == ModeUnlockType::RewardedVideo) --rule.value;
    CheckGameModesLockStatus();
}

// Opens a mode without payment, but only if it has a coin rule. It neither saves nor redraws, so
// the caller must run CheckGameModesLockStatus afterwards.
void ModeSelection::UnlockModeWithCoinsOnInApp(int num) {
    if (num < 0 || num >= static_cast<int>(_gameModes.size())) return;
    GameModeEntry& entry = _gameModes[num];
    for (const auto& rule : entry.unlockMechanisms)
        if (rule.unlockType == ModeUnlockType::Coins) entry.isLocked = false;
}

// The numbers are positions in _gameModes, so reordering the entries changes which modes this
// opens. A position past the end is ignored, and the closing check saves and redraws.
void ModeSelection::UpdateUIOnModesUnlocking() {
    UnlockModeWithCoinsOnInApp(1);
    UnlockModeWithCoinsOnInApp(7);
    CheckGameModesLockStatus();
}

std::string ModeSelection::GetDisplayableModeName(GameMode mode) {
    switch (mode) {
        case GameMode::CAREER: return "Career Mode";
        case GameMode::GT_STUNTS: return "Racing Mode";
        case GameMode::MOUNTAIN_CLIMB: return "Career Mode";
        case GameMode::TIME_TRIAL: return "Time Trial Mode";
        case GameMode::MULTIPLAYER: return "Parking Mode";
        case GameMode::RACING: return "Mountain Climb Mode";
        case GameMode::PARKING: return "GT Stunt Mode";
        default: return "";
    }
}

// Nothing is credited here: the count drops only when the ads manager runs the callback.
void ModeSelection::WatchVideoForMode(int modeIndex) {
    if (!Orin_AdsManager::IsRewardedVideoAvailable()) {
        frontend::ShowMessage(InfoText.get(), "No video available right now. Try again soon!", frontend::kMessageYellow,
                              1.25f);
        return;
    }
    // The callback may run after the panel has been destroyed. It captures this Ref and tests it,
    // where a bare pointer would dangle.
    Ref<ModeSelection> self(this);
    Orin_AdsManager::ShowRewardedVideo(AD_Placeholders::CanShowRewarded, "DoubleRereward", [self, modeIndex] {
        if (self) self->ConsumeRewardedVideoForMode(modeIndex);
    });
}

}  // namespace orin
