#include "stunt/autopilot.h"

#include "platform/engine/engine.h"
#include "platform/engine/launch_options.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/waypoint_path.h"
#include "stunt/nitro_manager.h"
#include "stunt/opponent_selection.h"
#include "platform/ui/button.h"

namespace orin {

bool Autopilot::Requested() { return LaunchOptions::Get().autoplay; }

Autopilot* Autopilot::AttachIfRequested(GameObject* car) { return Requested() ? Attach(car) : nullptr; }

Autopilot* Autopilot::Attach(GameObject* go, WaypointPath* path) {
    if (!go) return nullptr;
    auto* ai = go->GetComponent<AICarController>();
    if (!ai) ai = go->AddComponent<AICarController>();
    ai->waypointsContainer = path ? path : GameObject::FindObjectOfType<WaypointPath>(true);
    // The course's advised speeds (take-off speeds included) are the driver's limits; it drives
    // them as written, with no difficulty scaling.
    ai->speedScale = 1.0f;
    ai->targetSpeed = 400;
    ai->stopAtEnd = false;
    ai->laneOffset = 0;
    // Added after the driver, so it sees the driver's inputs of each step before the car does.
    auto* pilot = go->GetComponent<Autopilot>();
    if (!pilot) pilot = go->AddComponent<Autopilot>();
    pilot->driver = ai;
    pilot->car = go->GetComponent<CarController>();
    return pilot;
}

void Autopilot::FixedUpdate() {
    CarController* c = car.get();
    AICarController* ai = driver.get();
    if (!c || !ai || !ai->isActiveAndEnabled() || !c->canControl) return;
    bool grounded = c->groundedWheelCount() > 0;
    sinceGround_ = grounded ? sinceGround_ + Time::deltaTime() : 0;
    if (!grounded) {
        // In the air nothing the wheels do helps; keep them turning for the landing.
        c->brakeInput = 0;
        c->handbrakeInput = 0;
        c->steerInput = 0;
        c->throttleInput = 1;
    } else if (sinceGround_ < landingGrace) {
        c->brakeInput = 0;
        c->handbrakeInput = 0;
    }
    // Nitro where the course wants more speed than the engine gives.
    NitroManager* nitro = NitroManager::Instance();
    if (!nitro) return;
    float v = c->forwardSpeed();
    bool want = grounded && ai->state == AICarController::State::Driving && c->throttleInput > 0.9f &&
                ai->desiredSpeed / 3.6f > v + 2.0f && v > 12.0f && nitro->currentNitroAmount > 0;
    if (want && !nitro->usingNitro) {
        nitro->UseNitro();
        usingNitro_ = true;
    } else if (!want && usingNitro_) {
        nitro->DisableNitro();
        usingNitro_ = false;
    }
}

void Autopilot::Update() {
    if (!car || car->canControl) return;
    // Multiplayer: the opponent card waits for its Next button.
    if (auto* card = GameObject::FindObjectOfType<OpponentSelection>())
        if (card->nextBtn && card->nextBtn->interactable && card->gameObject()->activeInHierarchy()) card->Next();
}

}  // namespace orin
