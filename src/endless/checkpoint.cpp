/*
 * Adds time to the run when the player's car enters the trigger, and tells the subscribers. The
 * listener list is shared by all checkpoints and outlives them, so it is emptied by an engine
 * reset hook; otherwise, callbacks from before a reset would still be called.
 */
#include "endless/checkpoint.h"

#include <utility>
#include <vector>

#include "endless/gameplay_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"

namespace orin {

namespace {
struct Listeners {
    // Ids keep counting through a reset, so an old id cannot remove a newer listener.
    size_t next = 1;
    std::vector<std::pair<size_t, std::function<void()>>> list;
};
Listeners& L() {
    static Listeners l;
    return l;
}
const bool kReset = [] {
    Engine::AddResetHook([] { L().list.clear(); });
    return true;
}();
}  // namespace

size_t Checkpoint::Subscribe(std::function<void()> listener) {
    (void)kReset;
    size_t id = L().next++;
    L().list.emplace_back(id, std::move(listener));
    return id;
}

void Checkpoint::Unsubscribe(size_t id) {
    auto& list = L().list;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].first == id) {
            list.erase(list.begin() + static_cast<long>(i));
            return;
        }
}

void Checkpoint::RaiseOnCheckpointPicked() {
    // The copy also means that a listener removed during the round is still called in it.
    auto copy = L().list;  // a listener may unsubscribe while it runs
    for (auto& [id, fn] : copy)
        if (fn) fn();
}

void Checkpoint::OnTriggerEnter(Collider& other) {
    // Two colliders of one car, or a second pass during the 3 s it stays, add time once.
    if (picked_ || !other.rootObject() || !other.rootObject()->CompareTag("Player")) return;
    GameplayController* gc = GameplayController::Instance();
    if (gc && gc->currentGameState == GameState::END) return;
    // Set before the listeners run, so a repeated trigger cannot add the time again.
    picked_ = true;
    if (gc) gc->AddGameplayTime(timeToAddInSeconds);
    RaiseOnCheckpointPicked();
    GameObject::Destroy(gameObject(), destroyAfterSeconds);
    if (sfxPlayer) sfxPlayer->Play();
}

}  // namespace orin
