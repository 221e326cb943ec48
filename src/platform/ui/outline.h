#pragma once
// An outline: four shadow copies around the graphic (bold outlined titles and numbers).
#include "platform/ui/shadow.h"

namespace orin {

class Outline : public Shadow {
public:
    Outline() { effectDistance = {1.5f, -1.5f}; effectColor = {0, 0, 0, 0.8f}; }
    void ModifyMesh(UiMesh& mesh) override;
};

}  // namespace orin
