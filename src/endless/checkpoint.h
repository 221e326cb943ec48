#pragma once
// A time checkpoint of the endless road: the gate the car drives through for more time on the
// clock. The controller places the next one as this one is passed.
#include <cstddef>
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class AudioSource;

class Checkpoint : public Component {
public:
    float timeToAddInSeconds = 10;
    float destroyAfterSeconds = 3;
    Ref<AudioSource> sfxPlayer;  // optional

    // The static "checkpoint picked" event; Subscribe returns the id to unsubscribe with.
    static size_t Subscribe(std::function<void()> listener);
    static void Unsubscribe(size_t id);
    static void RaiseOnCheckpointPicked();

    bool picked() const { return picked_; }
    void OnTriggerEnter(Collider& other) override;

private:
    bool picked_ = false;
};

}  // namespace orin
