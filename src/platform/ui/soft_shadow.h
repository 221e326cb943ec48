#pragma once
// A blurred drop shadow under a panel or button: a soft rounded shape the size of the
// graphic, offset and spread by `blur`, drawn beneath it.
#include "platform/ui/graphic.h"

namespace orin {

class SoftShadow : public MeshEffect {
public:
    Color color{0, 0, 0, 0.35f};
    Vec2 offset{0, -6};  // canvas units, y up
    float blur = 12.0f;
    float radius = 18.0f;  // corner radius of the shape casting it
    float spread = 0.0f;   // grows the shadow on every side

    void ModifyMesh(UiMesh& mesh) override;
};

}  // namespace orin
