#pragma once
// Answers a tap on a locked control (a level not yet open) with a message saying what opens
// it, instead of silence. Sits on the control's object beside its button.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/event_handlers.h"

namespace orin {

class Button;
class Text;

class LockedTapHint : public Component, public IPointerClickHandler {
public:
    Ref<Button> button;      // the hint speaks only while this is not interactable
    Ref<Text> messageText;   // where the message shows
    std::string message;
    float seconds = 1.5f;

    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace orin
