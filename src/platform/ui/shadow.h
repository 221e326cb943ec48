#pragma once
// A drop shadow: the graphic drawn once more, offset and in the shadow colour, beneath itself.
// Gives bold labels and buttons the raised look of a finished menu.
#include "platform/ui/graphic.h"

namespace orin {

class Shadow : public MeshEffect {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{2, -2};  // canvas units; y up, so negative y falls below
    bool useGraphicAlpha = true;

    void ModifyMesh(UiMesh& mesh) override;

protected:
    // Draws a copy of `original` (the mesh before any effect) moved by d beneath what is there.
    static void AddCopy(UiMesh& mesh, const UiMesh& original, Vec2 d, const Color& c, bool useAlpha);
};

}  // namespace orin
