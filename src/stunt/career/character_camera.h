#pragma once
// The on-foot view: follows the walking character from behind and above, swinging round behind
// it while it walks away from the camera, never through walls of the scene it can see.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace orin {

class CharacterCamera : public Component {
public:
    Ref<GameObject> target;
    float distance = 5.0f;
    float height = 2.4f;
    float lookHeight = 1.3f;
    float followRate = 2.0f;  // 1/s: how fast the view swings behind a character walking away
    float heading = 0;        // degrees, the view's own heading

    // Puts the view behind the target at once (also done on the first frame it follows).
    void Snap();
    // The view's ground-plane forward and right (walking input is read against them).
    Vec3 flatForward() const;
    Vec3 flatRight() const;

    void LateUpdate() override;

private:
    void Place();
    bool snapped_ = false;
};

}  // namespace orin
