#pragma once
// The world chooser: one button per environment, each locked until the player has come far
// enough in the mode being played. The lock flags are kept in the save record; each time the
// panel opens they are worked out again from the mode's progress. Choosing a world sets the
// environment of the next level (0 keeps the level's own).
#include <vector>

#include "core/game_enums.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class Button;

struct GameplayEnvironment {
    EnvironmentEnum environmentType = EnvironmentEnum::SUNNY;
    // Children "Lock" (padlock) and "TextInfo" (text); may carry an AnimationPlayer (highlight).
    Ref<Button> environmentSelectBtn;
    bool locked = false;
    int unlockAfterCareerLevels = 0;  // CAREER and every mode without a threshold of its own
    int unlockAfterGtStuntsLevels = 0;
    int unlockAfterMountainClimbLevels = 0;
    int unlockAfterMultiplayerLevels = 0;
    int unlockAfterTimeTrialLevels = 0;
    int unlockAfterRacingLevels = 0;
};

class EnvironmentSelection : public Component {
public:
    std::vector<GameplayEnvironment> environments;

    void OnEnable() override;
    // The environment buttons' action: 1..5, or 0 for the level's own world.
    void SelectEnvironment(int env);

    // The save-record counter and the threshold that decide a lock in a mode.
    static int ProgressCounter(GameMode mode);
    static int Threshold(const GameplayEnvironment& e, GameMode mode);
    // The level number "Unlocks after Level {0}" names in a mode.
    static int ShownThreshold(const GameplayEnvironment& e, GameMode mode);

private:
    void ShowLocks();
};

}  // namespace orin
