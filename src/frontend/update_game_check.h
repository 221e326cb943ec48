#pragma once
// The "update available" panel: half a second after its scene starts, when the remote switches
// allow it and announce a newer build than this one, the panel shows, at most once per process.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class UpdateGameCheck : public Component {
public:
    int CurrentBundle = 1;  // the build number of this build
    Ref<GameObject> updatePanel;
    static bool UpdatePanelShown;

    void Start() override;
    void CheckForUpdate();
    // Opens this game's store page and hides the panel.
    void AcceptUpdate();
    void CancelUpdate();
};

}  // namespace orin
