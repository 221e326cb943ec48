#pragma once
// Scenery far behind a side view: follows the camera by a share of its movement, so near
// layers slide past faster than far ones.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace orin {

class ParallaxLayer : public Component {
public:
    Ref<GameObject> cameraObject;
    float follow = 0.8f;  // 1: moves with the camera (infinitely far), 0: fixed in the world
    Vec3 origin;          // the layer's position while the camera is at cameraOrigin
    Vec3 cameraOrigin;

    void LateUpdate() override;
};

}  // namespace orin
