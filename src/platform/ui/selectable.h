#pragma once
// Base of the controls a player can press or select (buttons, toggles, sliders, input
// fields): interactable switch, colour tint of a target graphic for normal / highlighted /
// pressed / selected / disabled, an optional squash while held, and arrow-key navigation.
// A control is interactable only when its own flag and every canvas group above allow it.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/graphic.h"

namespace orin {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;  // real seconds
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // defaults to the graphic on the same object
    bool navigable = true;       // arrow keys, Tab and the pad may give it the focus
    int focusOrder = 0;          // Tab order: lower first, then the order the screen draws them
    float pressedScale = 1.0f;   // e.g. 0.93: squashes while held
    float selectedScale = 1.06f; // grows while selected by keys or pad, so the selection shows

    bool IsInteractable() const;
    bool IsPressed() const { return pointersDown_ > 0 && pointersInside_ > 0; }
    bool IsHeld() const { return pointersDown_ > 0; }
    State CurrentState() const;
    // Makes this the event system's selection.
    void Select();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

    // Every enabled selectable, for navigation.
    static const std::vector<Selectable*>& All();

protected:
    // Jumps the tint to the current state (no fade).
    void ApplyStateNow();
    bool selected_ = false;

private:
    void ApplyState(bool instant);
    int pointersInside_ = 0;
    int pointersDown_ = 0;
    Color tintFrom_{1, 1, 1, 1}, tintTo_{1, 1, 1, 1};
    float tintTime_ = 1e9f;
    State lastState_ = State::Normal;
    bool stateKnown_ = false;
};

}  // namespace orin
