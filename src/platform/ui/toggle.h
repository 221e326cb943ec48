#pragma once
// An on/off switch with a check-mark graphic; optionally one of a ToggleGroup. onValueChanged
// gets the new value whenever it changes (not when set without notification).
#include "platform/engine/object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace orin {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UiEvent<bool> onValueChanged;
    Ref<Graphic> graphic;  // shown while on

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* g);
    // Flips it as a tap would; false when inactive or not interactable.
    bool Press();

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override;
    void OnEnable() override;
    void LateUpdate() override;
    ~Toggle() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace orin
