#pragma once
// Markers over the cars: a name tag (a label on the race's screen kept over its car, hidden
// when the car is behind the camera or far away) and a pointer (a small 3D marker hovering over
// its car).
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class Text;

class RacerNameTag : public Component {
public:
    Ref<GameObject> target;
    Ref<Text> label;          // the label's text (the first text below this object when unset)
    float height = 2.2f;      // m above the car's origin
    float maxDistance = 90;   // m beyond which the tag hides
    void Initialise(const std::string& racerName);
    bool visible() const { return visible_; }
    void LateUpdate() override;

private:
    void Show(bool on);
    bool visible_ = true;
};

class RacerPointer : public Component {
public:
    Ref<GameObject> target;
    float height = 3.0f;
    float spinSpeed = 90;  // degrees per second
    void LateUpdate() override;

private:
    float angle_ = 0;
};

}  // namespace orin
