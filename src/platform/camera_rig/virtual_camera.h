#pragma once
// A virtual camera: a view the brain on the real camera can show. It is live while its object is
// active and the component enabled; the brain shows the live camera of highest priority (the one
// made live most recently among equals). Without targets it shows its own object's place and
// facing; with a follow target it stands at an offset from it, with an aim target it looks at it.
#include <vector>

#include "platform/camera_rig/camera_state.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class Transform;

class VirtualCamera : public Component {
public:
    int priority = 10;
    int channel = 0;          // a brain only looks at cameras of its own channel
    CameraLens lens;
    Ref<GameObject> follow;   // stand relative to this object
    Vec3 followOffset{0, 2, -6};
    bool offsetInTargetSpace = true;  // turn the offset with the follow target
    Ref<GameObject> lookAt;   // aim at this object
    Vec3 lookAtOffset{0, 1, 0};

    // The view this camera shows now.
    CameraState State() const;
    // Puts this camera at the front of its priority: among equals the newest live one wins.
    void MoveToTopOfPrioritySubqueue();
    uint64_t activationSerial() const { return serial_; }

    // Live cameras of a channel, in no particular order.
    static std::vector<VirtualCamera*> Live(int channel);
    // The camera a brain of this channel shows: highest priority, then newest; null if none.
    static VirtualCamera* Best(int channel);

    ~VirtualCamera() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t serial_ = 0;
};

}  // namespace orin
