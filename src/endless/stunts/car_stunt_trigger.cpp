/*
 * Ends the glide onto a ramp and turns it into a barrel roll. The player's entry gives steering
 * back to PlayerControl, then the car's speed decides between a plain landing and a roll with a
 * forward push. It relies on JumpStartTrigger having fired first, since the flag, the player and
 * the body it uses are the ones stored in jumpRef.
 */
#include "endless/stunts/car_stunt_trigger.h"

#include "endless/gameplay_controller.h"
#include "endless/lanes/player_control.h"
#include "endless/stunts/car_stunt_handler.h"
#include "endless/stunts/jump_start_trigger.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "stunt/tricks/roll_trigger.h"

namespace orin {

void CarStuntTrigger::OnTriggerEnter(Collider& other) {
    GameplayController* gc = GameplayController::Instance();
    if (!other.gameObject()->CompareTag("Player") || !gc || !gc->isInStunt) return;
    if (!jumpRef || !jumpRef->isMoveToGoPos) return;  // this ramp's glide: once per stunt
    // Cleared before the later returns, so the glide also ends when the car lands without a roll;
    // while it is set, jumpRef's Update keeps pulling the car toward posToGo.
    jumpRef->isMoveToGoPos = false;
    if (jumpRef->player)
        if (auto* pc = jumpRef->player->GetComponent<PlayerControl>()) pc->SetEnabled(true);
    GameObject* root = other.rootObject();
    auto* handler = root ? root->GetComponent<CarStuntHandler>() : nullptr;
    if (!handler) {
        Log::Info("No BarrelRoll Component Found On Triggered Object " + (root ? root->name : std::string()));
        return;
    }
    Rigidbody* rb = other.attachedRigidbody();
    float speed = rb ? rb->velocity().Length() : 0;
    if (speed < minVelocity) {
        // Too slow to roll: the car is only set back on the road, and the next ramp can roll.
        handler->LandWithoutRoll();
        return;
    }
    if (automaticRollCount) rollCount = RollTrigger::RollCountFromSpeed(speed);
    // Comes after the speed-based count, so a neutral direction rolls once at any speed.
    if (rollDirection == RollDirection::Neutral) rollCount = 1;
    handler->DoBarrelRoll(rollDirection, rollCount);
    if (jumpRef->rigBody && jumpRef->player)
        jumpRef->rigBody->AddForce(jumpRef->player->transform().forward() * forceMul, ForceMode::VelocityChange);
    if (audioSource && !audioSource->isPlaying() && !voiceOvers.empty()) {
        const std::string& pick = voiceOvers[static_cast<size_t>(Random::Range(0, static_cast<int>(voiceOvers.size())))];
        if (auto c = AudioClip::Find(pick)) audioSource->PlayOneShot(c);
    }
}

}  // namespace orin
