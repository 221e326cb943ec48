#pragma once
// A lobby portal: the trigger volume of one of the fifteen portals. Driving the player's car in
// builds the portal's current level from its layout record (under a scene-root object named
// "Level", piece group by piece group) and, side by side, carries the car there in a five-second
// time-travel transfer: the warp view and its burst, the car moved to the carrier's start (portals
// 1 to 12) or the mountain's foot (13 to 15), then the lobby hidden and the car handed back.
// A portal arms itself 2 s after it starts; leaving its volume arms it again.
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "stunt/level_layout.h"

namespace orin {

class FreeModeManager;

class ActivateLevels : public Component {
public:
    int TriggerNbr = 1;  // portal number, 1 to 15

    // ---- runtime ----
    Ref<FreeModeManager> freemode;  // set when the portal is armed
    bool oneTimeTrigger = false;
    LevelDataScriptable currentLevelDataHandler;
    Ref<GameObject> currentStart, currentEnd;

    bool armed() const { return static_cast<bool>(freemode); }

    void Start() override;
    void OnEnable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    Routine Arm();
    Routine PlaceLevel(int entry);
    Routine Transfer(Ref<GameObject> vehicle, bool carrier);
};

}  // namespace orin
