#pragma once
// The lobby's screens, in the game's look, wired to its controller: the driving HUD (pause,
// reset, coins, the nearest portal's progress, on-screen driving controls), the portal level's
// number panel, the entry flash, the result and failure panels, the double-reward offer and its
// popup, the pause menu with the controls page, and the loading cover; and the lobby's keys.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class FreeModeManager;
class Graphic;

namespace lobby {

// Escape (the back key) and the pause action open and close the pause menu while the player
// drives; the reset action puts the car back; the lobby pauses when the window loses the focus.
class LobbyKeys : public Component {
public:
    Ref<FreeModeManager> manager;
    Ref<GameObject> pauseMenu;
    Ref<GameObject> guide;  // the nearest portal's line, shown while roaming
    bool CanPause() const;
    void Pause();
    void Update() override;
    void OnApplicationFocus(bool focused) override;
};

// A full-screen flash: each time it is shown it starts bright and fades out (real time), then
// hides itself so the next portal can show it again.
class FlashFade : public Component {
public:
    Ref<Graphic> graphic;
    float seconds = 0.7f;
    void OnEnable() override;
    void Update() override;

private:
    float left_ = 0;
};

void BuildLobbyUi(FreeModeManager& manager);

}  // namespace lobby
}  // namespace orin
