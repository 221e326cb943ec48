#pragma once
// A slow-motion trigger on a big jump: when the player's car drives in, the game slows down, the
// driving camera swings to one of a few dramatic placements and a voice-over calls the jump;
// after `resetTime` of game time the camera swings back and the game runs at full speed again.
// A level that ends (or a trigger that goes away) during the effect gets time and camera back
// at once.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class AudioClip;
class CarCamera;
class Collider;
class Transform;

class CameraAngleChanger : public Component {
public:
    Ref<CarCamera> playerCamera;
    // Candidate placements: local position and rotation become the pivot's offset and rotation.
    std::vector<Ref<GameObject>> cameraPositionsToReach;  // their transforms
    float resetTime = 2.0f;
    float slowDownTimeScale = 0.2f;
    std::vector<std::shared_ptr<AudioClip>> voiceOvers;
    bool inAction = false;

    // The driving camera of a scene whose camera is not the first one found (the bonus level
    // sets it while it runs, and clears it when it goes).
    static std::function<CarCamera*()> bonusCameraProvider;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;

    void ResetCamera();
    void PlayVoiceOver();
    // The pick of the last pass (index into cameraPositionsToReach; -1 before any).
    int lastPick() const { return lastPick_; }

private:
    void FindCamera();
    void Restore();
    int lastPick_ = -1;
};

}  // namespace orin
