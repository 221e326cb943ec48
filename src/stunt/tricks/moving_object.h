#pragma once
// A volume that sets a device going when the player's car enters it (or leaves it): it restarts
// its tween component and fires its scene event (which may restart slides, drop blocks, ...).
#include "platform/engine/component.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/ui_event.h"
#include "stunt/tricks/trick_types.h"

namespace orin {

class Moving_Object : public Component {
public:
    TriggerType triggerType = TriggerType::Enter;
    Ref<TweenAnimation> obj;
    UiEvent<> onTriggerEvent;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void Fire(Collider& other);
};

}  // namespace orin
