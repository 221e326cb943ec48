/*
 * Keeps one shared sound manager in a slot that Awake fills and OnDestroy or an engine reset
 * empties, and hands clip names on to StuntSounds.
 */
#include "stunt/my_sound_manager.h"

#include "platform/engine/engine.h"
#include "stunt/orin_game_controller.h"
#include "stunt/stunt_sounds.h"

namespace orin {

namespace {
Ref<MySoundManager>& Slot() {
    static Ref<MySoundManager> s;
    return s;
}
const bool kReset = [] {
    Engine::AddResetHook([] { Slot().reset(); });
    return true;
}();
}  // namespace

MySoundManager* MySoundManager::Instance() {
    (void)kReset;
    return Slot().get();
}

void MySoundManager::Awake() {
    if (!Slot()) Slot() = this;
}

void MySoundManager::OnDestroy() {
    // Only the registered manager clears the slot, so destroying a later duplicate leaves the
    // first one reachable.
    if (Slot().get() == this) Slot().reset();
}

void MySoundManager::Start() {
    if (!gameController) gameController = GameObject::FindObjectOfType<Orin_GameController>(true);
}

void MySoundManager::PlayOneShot(const std::string& clip) { StuntSounds::Play(clip); }

}  // namespace orin
