#pragma once
// The brain sits on the real camera's object. While it is enabled it shows the best live virtual
// camera of its channel (see VirtualCamera) and, when that changes, blends from what the screen
// showed to the new camera along the blend chosen for that pair of cameras. It writes the world
// place and facing of its object, and the lens of the Camera on it, every LateUpdate; a blend
// keeps going from a frozen copy of the old view when the old camera has gone.
#include <functional>
#include <vector>

#include "platform/camera_rig/camera_state.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class VirtualCamera;

class CameraBrain : public Component {
public:
    CameraBlendDefinition defaultBlend{BlendCurve::EaseInOut, 2.0f};
    std::vector<CustomCameraBlend> customBlends;  // first match wins
    bool ignoreTimeScale = false;                 // blend on real time (runs during a pause)
    int channel = 0;
    // Told whenever the shown camera changes (from is null on the first camera).
    std::function<void(VirtualCamera* from, VirtualCamera* to)> onCameraActivated;

    VirtualCamera* ActiveVirtualCamera() const { return active_.get(); }
    bool IsBlending() const { return blending_; }
    // Share of the running blend's time gone, 0..1 (1 when not blending).
    float BlendProgress() const;
    const CameraBlendDefinition& ActiveBlend() const { return blend_; }
    const CameraState& CurrentState() const { return state_; }
    // The blend used from one camera to another: the first matching custom blend, else the default.
    CameraBlendDefinition BlendFor(const VirtualCamera* from, const VirtualCamera* to) const;

    // Moves the brain on by dt seconds and writes the view (LateUpdate calls it with the frame's
    // time; tools may call it directly).
    void ManualUpdate(float dt);

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Apply();

    Ref<VirtualCamera> active_;
    Ref<VirtualCamera> from_;  // live source of the running blend, if it is still live
    CameraState fromState_;    // last view of the source (used once it is gone)
    CameraState state_;
    CameraBlendDefinition blend_{BlendCurve::Cut, 0};
    float elapsed_ = 0;
    bool blending_ = false;
    bool hasState_ = false;
};

}  // namespace orin
