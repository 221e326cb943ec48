#pragma once
// Sets the playback speed of the animation player on its own object when the scene starts
// (scenery that turns or flaps at its own pace).
#include "platform/engine/component.h"

namespace orin {

class AnimatorSpeedController : public Component {
public:
    float speed = 1;
    void Start() override;
};

}  // namespace orin
