/*
 * Hands AddCopy the mesh as it was on entry for each diagonal offset, so earlier copies are not
 * copied again.
 */
#include "platform/ui/outline.h"

namespace orin {

void Outline::ModifyMesh(UiMesh& mesh) {
    if (mesh.indices.empty()) return;
    UiMesh original = mesh;
    Vec2 d = effectDistance;
    for (Vec2 o : {Vec2{d.x, d.y}, Vec2{-d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, -d.y}})
        AddCopy(mesh, original, o, effectColor, useGraphicAlpha);
}

}  // namespace orin
