#pragma once
// The race's cameras as plain placements: the starting grid seen from above, a few countdown
// shots around the player's car, the driving camera behind the player, a camera at the finish
// line that watches the player's car come in, and the cinematic camera that, from the nearest
// of the track's cinematic positions, watches a car go by (the replay). One is live at a time.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class Camera;
class Transform;

// A game's own set of countdown shots (a component that implements this): the manager asks it
// for each next shot instead of cycling its countdownCameras, has it switch its cameras off when
// another shot goes live, and has it follow the car to its grid slot.
class CountdownCameraSet {
public:
    virtual ~CountdownCameraSet() = default;
    virtual Camera* SwitchToNextCamera() = 0;  // null: no shot left
    virtual void DisableAllCountdownCameras() = 0;
    virtual void ResetPosition() = 0;
    virtual void SetPlayer(GameObject* car) = 0;  // the car the shots are placed around
};

// Keeps its object turned towards a target (the finish-point and cinematic cameras); with
// `positions` it also moves to the position nearest the target.
class RaceCameraTracker : public Component {
public:
    Ref<GameObject> target;
    std::vector<Ref<GameObject>> positions;
    float lookHeight = 1.0f;
    float switchMargin = 15.0f;  // m closer a position must be before the camera cuts to it
    void LateUpdate() override;
    void Snap();

private:
    int current_ = -1;
};

class RaceCameraManager : public Component {
public:
    enum class Shot { None, StartingGrid, Countdown, Player, FinishPoint, Cinematic };

    Ref<GameObject> startingGridCamera;
    std::vector<Ref<GameObject>> countdownCameras;
    Ref<GameObject> playerCamera;  // the driving camera's rig
    Ref<GameObject> finishPointCamera;
    Ref<GameObject> cinematicCamera;
    Ref<GameObject> target;        // the car the finish and cinematic cameras watch
    // When set (a component implementing CountdownCameraSet), the countdown's shots come from it.
    Ref<Component> countdownSet;

    void SwitchToStartingGridCamera();
    void SwitchToNextCountdownCamera();
    void SwitchToPlayerCamera();
    void SwitchToFinishPointCamera();
    void SwitchToCinematicCamera();
    Shot shot() const { return shot_; }
    int countdownIndex() const { return countdownIndex_; }

    // Places the countdown cameras around a car (at its grid slot): low front, side, high rear.
    void PlaceCountdownCameras(const Transform& car);

private:
    CountdownCameraSet* CountdownSet() const;
    void Only(GameObject* live, Shot shot);
    Shot shot_ = Shot::None;
    int countdownIndex_ = -1;
};

}  // namespace orin
