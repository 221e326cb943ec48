/*
 * Sets up a computer-driven rival and handles the player's race keys. The rival's driver component
 * is added on waking if missing, is switched on and off together with this one, and takes its
 * speed and grip from the difficulty.
 */
#include "platform/racing/opponent_driver.h"

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/racing/race_host.h"
#include "platform/racing/racer_statistics.h"
#include "platform/vehicle/ai_car_controller.h"

namespace orin {

// Values without a preset, 0 among them, give -1, which SetDifficulty takes as "leave alone".
float OpponentDriver::SpeedScaleFor(int d) {
    switch (d) {
        case 1: return 0.76f;
        case 2: return 0.90f;
        case 3: return 1.0f;
        default: return -1.0f;
    }
}

float OpponentDriver::GripFor(int d) {
    switch (d) {
        case 1: return 7.2f;
        case 2: return 8.5f;
        case 3: return 9.6f;
        default: return -1.0f;
    }
}

AICarController* OpponentDriver::driver() const { return GetComponent<AICarController>(); }

void OpponentDriver::Awake() {
    // A driver already on the object is kept, with its own stopAtEnd.
    if (!driver()) {
        auto* ai = gameObject()->AddComponent<AICarController>();
        ai->stopAtEnd = false;
    }
}

void OpponentDriver::OnEnable() {
    if (AICarController* ai = driver()) ai->SetEnabled(true);
}

void OpponentDriver::OnDisable() {
    if (AICarController* ai = driver()) ai->SetEnabled(false);
}

void OpponentDriver::SetDifficulty(int d) {
    difficulty = d;
    AICarController* ai = driver();
    if (!ai) return;
    float s = SpeedScaleFor(d), g = GripFor(d);
    // Difficulty 2 sets 0.90 and 8.5; 0 changes neither value.
    if (s > 0) ai->speedScale = s;
    if (g > 0) ai->lateralGrip = g;
}

void RacePlayerInput::Update() {
    RaceHost* host = RaceHost::Active();
    if (!host) return;
    if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::P) || Input::GetGamepadButtonDown(GamepadButton::Start))
        host->PauseRace();
    // Respawning needs a started race and a racer still in it; pausing above does not.
    if (Input::GetKeyDown(Key::R) && host->isRaceStarted())
        if (auto* stats = GetComponent<RacerStatistics>(); stats && !stats->finished && !stats->knockedOut) stats->RequestRespawn();
}

}  // namespace orin
