/*
 * Computes the layer's place from the camera's total offset, so no error builds up over frames.
 */
#include "drawline/parallax_layer.h"

#include "platform/engine/game_object.h"

namespace orin {

void ParallaxLayer::LateUpdate() {
    if (!cameraObject) return;
    Vec3 c = cameraObject->transform().position();
    Vec3 d = c - cameraOrigin;
    transform().SetPosition({origin.x + d.x * follow, origin.y + d.y * follow, origin.z});
}

}  // namespace orin
