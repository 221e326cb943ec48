#pragma once
// The mode-selection panel of the garage: one button per game mode; a locked mode lists how
// it unlocks (levels passed in some mode, rewarded videos watched, or coins). The panel
// evaluates the rules, shows lock, description and video counter on each button, takes coins
// for a coin unlock, and writes the locks into the save record. It also makes sure the save
// record holds a lock entry for each of the 30 racing tracks.
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "core/mode_unlock_listener.h"
#include "platform/engine/object.h"

namespace orin {

class Button;
class Text;

enum class ModeUnlockType : int { LevelPassed = 0, RewardedVideo = 1, Coins = 2 };

enum class LevelPassedType : int {
    CareerModeLevels = 0,
    MountainClimbModeLevels = 1,
    RacingModeLevels = 2,
    GTStuntsModeLevels = 3,
    ParkingModeLevels = 4,
    MultiplayerModeLevels = 5,
};

struct ModeUnlockMechanism {
    ModeUnlockType unlockType = ModeUnlockType::LevelPassed;
    LevelPassedType levelPassedType = LevelPassedType::CareerModeLevels;
    int value = 0;  // levels to pass, videos still to watch, or the coin price
};

struct GameModeEntry {
    GameMode mode = GameMode::CAREER;
    Ref<Button> modeBtn;
    Ref<GameObject> rewardedVideoButton;  // optional, with a label
    bool isLocked = false;
    std::vector<ModeUnlockMechanism> unlockMechanisms;
};

class ModeSelection : public ModeUnlockListener {
public:
    static ModeSelection* instance;
    static constexpr int kRacingTracks = 30;

    Ref<Text> playersCoinsText, modesCoinsText, InfoText;
    std::vector<GameModeEntry> _gameModes;
    // Positions of the racing-track entries that existed before the list was grown.
    std::vector<size_t> tempProps;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void SetInitialValues();
    void CheckGameModesLockStatus();
    void UpdateUi();
    void LocalSaveGameModesData();
    void LocalLoadGameModesData();
    void UnlockModeWithCoins(int num);
    void ConsumeRewardedVideoForMode(int modeIndex);
    void UnlockModeWithCoinsOnInApp(int num);
    void UpdateUIOnModesUnlocking() override;
    static std::string GetDisplayableModeName(GameMode mode);
    // The mode whose levels a level rule counts ("Career Mode" for career levels), as the lock
    // names it: the text says what really opens the mode.
    static std::string LevelRuleModeName(LevelPassedType type);
    // Appends one locked racing-track entry (at position `index`).
    void AddNewData(int index);

    // The video button of entry `modeIndex`: a rewarded ad that counts one video for it.
    void WatchVideoForMode(int modeIndex);
    // The text a locked entry's video button shows.
    static std::string VideoLabel(int videos);
    // The description a locked entry shows.
    std::string Description(const GameModeEntry& entry) const;
    bool initialised() const { return initialised_; }

private:
    static int FirstValue(const GameModeEntry& entry, ModeUnlockType type);
    static int LevelsPassed(LevelPassedType type);
    bool initialised_ = false;
};

}  // namespace orin
