#pragma once
// Fog for one camera only: while its camera draws, the scene's fog is AllowFog; afterwards it is
// what it was (an overview flight that shows the whole course through a hazy world).
#include "platform/engine/component.h"
#include "platform/render/camera.h"

namespace orin {

class NoFogOnCamera : public Component, public CameraRenderHook {
public:
    bool AllowFog = false;
    bool FogOn = false;  // the scene's fog, kept while this camera draws

    void OnPreRender(Camera& camera) override;
    void OnPostRender(Camera& camera) override;
};

}  // namespace orin
