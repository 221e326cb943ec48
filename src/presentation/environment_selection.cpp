/*
 * Decides which environments are open in the current game mode, shows that on the buttons and
 * records the pick. OnEnable loads the save, fills the saved list if it is too short, then works
 * out each lock from ProgressCounter against Threshold and lets ShowLocks draw the result.
 * SelectEnvironment comes last, so the selection in GameManager and the highlights are set once
 * the locks are known.
 */
#include "presentation/environment_selection.h"

#include "core/game_manager.h"
#include "core/helper.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "platform/animation/animation_player.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace orin {

int EnvironmentSelection::ProgressCounter(GameMode mode) {
    const SaveData& s = SaveData::Instance();
    switch (mode) {
        case GameMode::GT_STUNTS: return s.GtStuntsModeLevel;
        case GameMode::MOUNTAIN_CLIMB: return s.MountainClimbModeLevel;
        case GameMode::MULTIPLAYER: return s.MultiplayerModeLevel;
        case GameMode::RACING: return s.RacingModeLevel;
        default: return s.CareerModeLevel;  // career, time trial (career levels) and the rest
    }
}

// TIME_TRIAL has a threshold of its own here, but ProgressCounter measures that mode by the career
// level, so unlockAfterTimeTrialLevels is counted in career levels.
int EnvironmentSelection::Threshold(const GameplayEnvironment& e, GameMode mode) {
    switch (mode) {
        case GameMode::GT_STUNTS: return e.unlockAfterGtStuntsLevels;
        case GameMode::MOUNTAIN_CLIMB: return e.unlockAfterMountainClimbLevels;
        case GameMode::TIME_TRIAL: return e.unlockAfterTimeTrialLevels;
        case GameMode::MULTIPLAYER: return e.unlockAfterMultiplayerLevels;
        case GameMode::RACING: return e.unlockAfterRacingLevels;
        default: return e.unlockAfterCareerLevels;
    }
}

// For the text alone; the lock itself compares with Threshold. A racing threshold of 5 opens at
// counter 5 but is shown as level 4.
int EnvironmentSelection::ShownThreshold(const GameplayEnvironment& e, GameMode mode) {
    switch (mode) {
        case GameMode::CAREER:
        case GameMode::GT_STUNTS:
        case GameMode::MOUNTAIN_CLIMB:
        case GameMode::MULTIPLAYER:
        case GameMode::TIME_TRIAL: return Threshold(e, mode);
        // Racing counts tracks from 0 while its counter names the next track to open.
        case GameMode::RACING: return e.unlockAfterRacingLevels - 1;
        default: return 0;
    }
}

void EnvironmentSelection::OnEnable() {
    GameManager::LoadSaveOnce();
    auto& saved = SaveData::Instance().environments;
    if (!saved.empty() && saved.size() >= environments.size()) {
        for (size_t i = 0; i < environments.size() && i < saved.size(); ++i) environments[i].locked = saved[i].locked;
    } else {
        Log::Info("Saving environments");
        std::vector<EnvironmentSaveableAttributes> entries;
        for (const auto& e : environments) entries.push_back({ToString(e.environmentType), e.locked});
        Log::Info(" environments " + std::to_string(entries.size()));
        saved = std::move(entries);
        Orin_SaveLoad::SaveProgress();
    }
    // The locks follow the mode's progress; the record keeps what it was given.
    const GameMode mode = GameManager::Instance().currentGameMode;
    const int counter = ProgressCounter(mode);
    // Reaching the threshold is enough: with a threshold of 3, a counter of 2 keeps the lock and 3
    // opens it. A threshold of 0 is open from the start.
    for (auto& e : environments) e.locked = counter < Threshold(e, mode);
    ShowLocks();

    // The world the next level gets must be one the player can have: a locked pick (the garage
    // draws one at random) falls back to the level's own.
    auto& gm = GameManager::Instance();
    int current = static_cast<int>(gm.currentSelectedEnvironment);
    for (const auto& e : environments)
        if (static_cast<int>(e.environmentType) == current && e.locked) current = 0;
    // Called even when the pick has not changed, because it also sets the highlight on every
    // button.
    SelectEnvironment(current);
}

void EnvironmentSelection::ShowLocks() {
    const GameMode mode = GameManager::Instance().currentGameMode;
    for (auto& e : environments) {
        // An entry without a button still has its lock worked out; there is just nothing to draw.
        Button* b = e.environmentSelectBtn.get();
        if (!b) continue;
        GameObject* lock = Helper::FindChildByName(b->gameObject(), "Lock");
        GameObject* info = Helper::FindChildByName(b->gameObject(), "TextInfo");
        Text* infoText = info ? info->GetComponent<Text>() : nullptr;
        if (lock) lock->SetActive(e.locked);
        b->interactable = !e.locked;
        if (infoText)
            infoText->text = e.locked ? "Unlocks after Level " + std::to_string(ShownThreshold(e, mode)) : std::string();
    }
}

// Stores the value without looking at the locks, so the caller must pass an open environment or 0.
// OnEnable replaces a locked pick first, and ShowLocks makes locked buttons non-interactable.
void EnvironmentSelection::SelectEnvironment(int env) {
    GameManager::Instance().currentSelectedEnvironment = static_cast<EnvironmentEnum>(env);
    for (auto& e : environments) {
        Button* b = e.environmentSelectBtn.get();
        if (!b) continue;
        // All buttons are visited, so the old choice loses its highlight in the same pass that
        // marks the new one.
        const bool chosen = static_cast<int>(e.environmentType) == env;
        if (auto* anim = b->GetComponentInChildren<AnimationPlayer>(true)) anim->SetEnabled(chosen);
        if (GameObject* mark = Helper::FindChildByName(b->gameObject(), "Selected")) mark->SetActive(chosen);
    }
}

}  // namespace orin
