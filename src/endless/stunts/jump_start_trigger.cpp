/*
 * Starts a ramp jump and keeps a list of the enabled ramps for traffic to avoid. Entering takes
 * steering from PlayerControl and sets isMoveToGoPos; Update then glides the car until
 * CarStuntTrigger clears that flag and gives steering back. The check on isInStunt keeps a second
 * ramp from starting during a stunt.
 */
#include "endless/stunts/jump_start_trigger.h"

#include <algorithm>

#include "endless/gameplay_controller.h"
#include "endless/lanes/player_control.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace orin {

namespace {
std::vector<JumpStartTrigger*>& List() {
    static std::vector<JumpStartTrigger*> l;
    return l;
}
const bool kReset = [] {
    // The list holds raw pointers, so a reset must drop them all.
    Engine::AddResetHook([] { List().clear(); });
    return true;
}();
}  // namespace

const std::vector<JumpStartTrigger*>& JumpStartTrigger::Active() { return List(); }

void JumpStartTrigger::OnEnable() {
    (void)kReset;
    List().push_back(this);
}

void JumpStartTrigger::OnDisable() {
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void JumpStartTrigger::OnTriggerEnter(Collider& other) {
    GameplayController* gc = GameplayController::Instance();
    if (!other.gameObject()->CompareTag("Player") || !gc || gc->isInStunt || gc->currentGameState == GameState::END) return;
    player = other.gameObject();
    rigBody = player->GetComponent<Rigidbody>();
    isMoveToGoPos = true;
    if (auto* pc = player->GetComponent<PlayerControl>()) pc->SetEnabled(false);
    Transform& t = player->transform();
    t.SetPosition(t.position() + t.up() * (240.0f * Time::deltaTime()));
    gc->isInStunt = true;
    gc->stunts += 1;
}

void JumpStartTrigger::Update() {
    if (!isMoveToGoPos || !player || !posToGo) return;
    Transform& t = player->transform();
    const Transform& to = posToGo->transform();
    // A step of 0.02 s at speed 5 closes a tenth of the gap left, so the car eases in; the clamp
    // stops a long frame from overshooting.
    float k = std::clamp(Time::deltaTime() * speedToMove, 0.0f, 1.0f);
    t.SetPosition(t.position() + (to.position() - t.position()) * k);
    t.SetRotation(Quat::Slerp(t.rotation(), to.rotation(), k));
}

}  // namespace orin
