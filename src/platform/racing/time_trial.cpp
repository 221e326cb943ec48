/*
 * Starts a time trial's race at the step in which the car's measured progress is no longer
 * negative. Start readies the car and may hand it to the autopilot; FixedUpdate then measures each
 * step until the line is reached, takes the wheel back and starts the race once.
 */
#include "platform/racing/time_trial.h"

#include "platform/engine/game_object.h"
#include "platform/engine/launch_options.h"
#include "platform/racing/progress_tracker.h"
#include "platform/racing/race_host.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_controller.h"

namespace orin {

void TimeTrialStarter::Start() {
    RaceHost* host = RaceHost::Active();
    if (!GetComponent<ProgressTracker>()) gameObject()->AddComponent<ProgressTracker>();
    auto* car = GetComponent<CarController>();
    if (car) car->canControl = true;
    if (host && host->rules().timeTrialAutoDrive) {
        auto* ai = GetComponent<AICarController>();
        if (!ai) {
            ai = gameObject()->AddComponent<AICarController>();
            // An autopilot already on the car keeps its own stopAtEnd.
            ai->stopAtEnd = false;
        }
        ai->SetEnabled(true);
        autoDriving_ = true;
        if (host->rules().showRaceInfoMessages) host->ShowRaceInfo("Auto Drive...", 1.5f, Color::White());
    }
}

void TimeTrialStarter::FixedUpdate() {
    if (started) return;
    auto* tracker = GetComponent<ProgressTracker>();
    RaceHost* host = RaceHost::Active();
    if (!tracker || !host) return;
    tracker->Measure();
    // Negative progress means the line is still ahead; zero already starts the race.
    if (tracker->progress < 0) return;
    started = true;
    // Reset comes first, so whatever it leaves in progress is overwritten with zero.
    tracker->Reset();  // the lap starts here, at the line
    tracker->progress = 0;
    // The autopilot keeps the wheel when the game is played by it.
    if (autoDriving_ && !LaunchOptions::Get().autoplay)
        if (auto* ai = GetComponent<AICarController>()) ai->SetEnabled(false);
    host->StartRace();
}

}  // namespace orin
