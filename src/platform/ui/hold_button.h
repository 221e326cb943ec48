#pragma once
// A control that is "down" while any finger holds it (pedals, arrows, handbrake, nitro).
// Each finger counts on its own, so two controls can be held at once; a finger sliding from
// one hold button onto another hands the hold over (thumb rolling from left to right arrow).
#include <vector>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace orin {

class HoldButton : public Selectable {
public:
    UiEvent<> onDown;
    UiEvent<> onUp;

    float holdScale = 0.92f;  // squash while held

    HoldButton() {
        navigable = false;
        selectedScale = 1.0f;  // its own squash below
    }
    bool isDown() const { return !fingers_.empty() && IsInteractable(); }
    int fingerCount() const { return static_cast<int>(fingers_.size()); }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnDisable() override;
    void Update() override;

private:
    void Add(int id);
    void Remove(int id);
    std::vector<int> fingers_;
    bool wasDown_ = false;
};

}  // namespace orin
