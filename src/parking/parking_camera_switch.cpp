/*
 * Turns key and gamepad presses into calls on the parking controller and swaps between its two
 * cameras. Update looks from the frontmost panel back to the plain game and returns at the first
 * layer that takes the frame, so one press does not act on two layers. Toggle then moves control
 * between the brain and the chase camera, with topDown_ deciding which of them is enabled.
 */
#include "parking/parking_camera_switch.h"

#include "parking/parking_game_controller.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/car_camera.h"

namespace orin {

// Does nothing before the flight has ended, because CameraFlight switches the same brain and chase
// camera and would undo the choice.
void ParkingCameraSwitch::Toggle() {
    ParkingGameController* pc = controller.get();
    VirtualCamera* top = topView.get();
    if (!pc || !top || !pc->flightEnded()) return;
    topDown_ = !topDown_;
    top->follow = pc->player.get();
    top->lookAt = pc->player.get();
    top->gameObject()->SetActive(topDown_);
    CarCamera* chase = pc->drivingCam ? pc->drivingCam->GetComponent<CarCamera>() : nullptr;
    if (CameraBrain* b = pc->brain.get()) {
        // The flight's start view stays out of the way once the car is handed over.
        if (GameObject* start = pc->vCamStart.get()) start->SetActive(false);
        b->SetEnabled(topDown_);
    }
    if (chase) {
        chase->SetEnabled(!topDown_);
        if (!topDown_) chase->Snap();
    }
}

void ParkingCameraSwitch::Update() {
    ParkingGameController* pc = controller.get();
    if (!pc) return;
    // False as soon as the car is parked or failed, so Escape cannot open the pause panel during
    // the delay before the result panel.
    bool driving = pc->flightEnded() && !pc->completionStarted() && !pc->levelFailedFlag;
    if (GameObject* b = cameraButton.get(); b && b->activeSelf() != pc->flightEnded()) b->SetActive(pc->flightEnded());
    bool pauseOpen = pc->parking_UI.LevelPausePanel && pc->parking_UI.LevelPausePanel->activeSelf();
    auto shown = [](const Ref<GameObject>& g) { return g && g->activeInHierarchy(); };
    const bool enter = Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space) ||
                       Input::GetGamepadButtonDown(GamepadButton::A);
    const bool back = Input::GetKeyDown(Key::Escape) || Input::GetGamepadButtonDown(GamepadButton::B);
    // Keys for the panels: Enter goes on, R tries again, Escape goes home (or skips the offer).
    if (shown(pc->rewardedInterSuccessPopUp)) {
        if (enter) pc->CloseSuccessPanel();
        return;
    }
    if (shown(pc->CountdownForRewardedInterAd)) {
        if (back) pc->SkipCountdownTimer();
        return;
    }
    if (shown(pc->parking_UI.LevelCompletePanel) || shown(pc->parking_UI.LevelFailPanel)) {
        bool complete = shown(pc->parking_UI.LevelCompletePanel);
        // The last level hides its next button, so Enter there retries the level instead of moving
        // on.
        bool hasNext = complete && shown(pc->parking_UI.completeNextBtn);
        if (enter) {
            if (hasNext) pc->NextLevel();
            else pc->RetryLevel();
        } else if (Input::GetKeyDown(Key::R)) {
            pc->RetryLevel();
        } else if (back) {
            pc->MainMenu();
        }
        return;
    }
    if (pauseOpen && enter) {
        pc->ResumeGame();
        return;
    }
    if (Input::GetKeyDown(Key::Escape) || Input::GetGamepadButtonDown(GamepadButton::Start)) {
        // PauseGame and ResumeGame each flip timerPaused, so the open panel decides which one is
        // called.
        if (pauseOpen) pc->ResumeGame();
        else if (driving && Time::timeScale() > 0) pc->PauseGame();
        return;
    }
    if (pauseOpen || Time::timeScale() == 0) return;
    if (Input::GetKeyDown(Key::C) || Input::GetGamepadButtonDown(GamepadButton::Y)) Toggle();
}

}  // namespace orin
