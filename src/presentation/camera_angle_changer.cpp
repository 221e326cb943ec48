#include "presentation/camera_angle_changer.h"

#include <random>

#include "core/game_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/car_camera.h"

namespace orin {

std::function<CarCamera*()> CameraAngleChanger::bonusCameraProvider;
namespace {
// The angle and the voice come from a generator of their own: drawing from the game's one random
// stream would change every later draw of the level (its devices, the drivers) with each jump.
std::mt19937& Picks() {
    static std::mt19937 rng(20261225u);
    return rng;
}
int Pick(size_t n) { return std::uniform_int_distribution<int>(0, static_cast<int>(n) - 1)(Picks()); }
const bool kReset = [] {
    Engine::AddResetHook([] {
        CameraAngleChanger::bonusCameraProvider = nullptr;
        Picks().seed(20261225u);
    });
    return true;
}();
}  // namespace

void CameraAngleChanger::Start() {
    (void)kReset;
    FindCamera();
}

void CameraAngleChanger::FindCamera() {
    if (GameManager::Instance().currentGameMode == GameMode::BONUS && bonusCameraProvider) {
        playerCamera = bonusCameraProvider();
        if (playerCamera) return;
    }
    playerCamera = GameObject::FindObjectOfType<CarCamera>(true);
}

void CameraAngleChanger::OnTriggerEnter(Collider& other) {
    GameObject* root = other.rootObject();
    if (!root || root->tag != "Player" || inAction) return;
    inAction = true;
    Log::Info("Slow motion at " + gameObject()->name + " (" + std::to_string(static_cast<int>(Time::time())) + " s)");
    Time::SetTimeScale(slowDownTimeScale);
    Transform* pick = nullptr;
    if (!cameraPositionsToReach.empty()) {
        lastPick_ = Pick(cameraPositionsToReach.size());
        if (GameObject* g = cameraPositionsToReach[static_cast<size_t>(lastPick_)].get()) pick = &g->transform();
    }
    if (!playerCamera) FindCamera();
    if (playerCamera && pick) playerCamera->PivotSwitch(pick->localPosition(), pick->localRotation(), 1.0f, false);
    Invoke("ResetCamera", [this] { ResetCamera(); }, resetTime);
    Invoke("PlayVoiceOver", [this] { PlayVoiceOver(); }, 1.3f);
}

void CameraAngleChanger::Update() {
    // The level ended under the slow motion: the result screens run at full speed.
    if (inAction && !GameManager::Instance().GameStatus.empty()) {
        CancelInvoke("ResetCamera");
        CancelInvoke("PlayVoiceOver");
        ResetCamera();
    }
}

void CameraAngleChanger::ResetCamera() {
    if (playerCamera) playerCamera->PivotSwitch(Vec3::Zero(), Quat::Identity(), 1.0f, false);
    Time::SetTimeScale(1);
    inAction = false;
}

void CameraAngleChanger::OnDisable() {
    // Going away mid-effect (a scene change, a level restart) must not leave the game slowed.
    if (inAction) Restore();
}

void CameraAngleChanger::Restore() {
    CancelInvoke();
    if (playerCamera) playerCamera->PivotSwitch(Vec3::Zero(), Quat::Identity(), 1.0f, false);
    if (Time::timeScale() == slowDownTimeScale) Time::SetTimeScale(1);
    inAction = false;
}

void CameraAngleChanger::PlayVoiceOver() {
    auto* source = GetComponent<AudioSource>();
    if (!source || voiceOvers.empty()) return;
    auto clip = voiceOvers[static_cast<size_t>(Pick(voiceOvers.size()))];
    if (clip) source->PlayOneShot(clip);
}

}  // namespace orin
