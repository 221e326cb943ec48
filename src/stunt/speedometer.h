#pragma once
// A second speed label that mirrors the scene's "KMH Label" after every frame's movement.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class Text;

class Speedometer : public Component {
public:
    Ref<Text> speedLabel;  // own label when empty
    bool showSpeed = false;
    Ref<Text> KMHLabel;

    void Start() override;
    void LateUpdate() override;
};

}  // namespace orin
