#pragma once
// The HUD's speed read-out: the active player car's speed (× 1.2, the game's display scale)
// followed by a smaller "kmph".
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class CarController;
class Text;

class SpeedIndicator : public Component {
public:
    Ref<CarController> carController;
    Ref<Text> textComponent;  // own label when empty
    float speed = 0;

    // The label text for a speed value as shown.
    static std::string Format(float shownSpeed);

    void Start() override;
    void Update() override;
};

}  // namespace orin
