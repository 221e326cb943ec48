#pragma once
// A dialog that owns the focus while it is open: put it on the dialog's root (usually the dim
// cover over the screen). While it is the top-most open modal panel, keys and pads move the
// focus only among its own controls, Enter and pad A press only them, and the pointer reaches
// nothing drawn beneath it. Opening it takes the focus (firstSelected, else its first control
// in focus order); closing it gives the focus back to what had it before.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class GameObject;
class Selectable;

class ModalPanel : public Component {
public:
    Ref<Selectable> firstSelected;
    // The control the focus returns to when the panel closes (set when it opens).
    Ref<GameObject> previousSelection;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Whether some modal panel opened since the focus was last placed (the UI then places it).
    static bool focusPending();
    static void ClearFocusPending();
    // Modal panels open now (in any scene loaded).
    static int openCount();
    // The panel opened last of those still open (the one a back key should close), or nullptr.
    static ModalPanel* Top();
    bool wantsFocus() const { return wantsFocus_; }
    void FocusTaken() { wantsFocus_ = false; }

private:
    bool wantsFocus_ = false;
    bool open_ = false;
};

}  // namespace orin
