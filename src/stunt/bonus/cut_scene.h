#pragma once
// The intro cut scene's controller: marks the cut scene as seen (stored preference "CutScene"),
// shows the skip control after 4 s and goes on to the splash screen when it is pressed.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class CutScene : public Component {
public:
    Ref<GameObject> cutSceneBtn;  // the skip control (optional)

    void SkipCutScene();
    void Start() override;
};

}  // namespace orin
