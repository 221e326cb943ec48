#pragma once
// A button: calls its onClick listeners when tapped (pressed and released over it), or when
// Enter / pad A is pressed while it is selected. Nothing happens while it is not interactable.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace orin {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UiEvent<> onClick;
    // A springy scale kick on every press (0 = none), e.g. 0.12.
    float punchScale = 0.0f;

    Button() { pressedScale = 0.94f; }
    // Presses it as a tap would; false when it is inactive or not interactable.
    bool Press();

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override;
};

}  // namespace orin
