#pragma once
// The building blocks every level screen is made of, in the game's one look: labels with the
// title outline, dimmed dialog layers holding a rounded card with its bright band, action buttons,
// "label ..... value" rows and the hook that tells a controller when a panel is shown. The stunt,
// race, parking, endless and draw-line screens all build their panels from these.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace orin {

class Button;
class GameObject;

namespace level_ui {

inline const Color kGold = Color::RGB255(255, 198, 41);
inline const Color kBackdrop = Color::RGB255(8, 12, 28, 170);

void OnClick(Button* b, std::function<void()> fn);

// A text placed in its box; never catches clicks.
Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size, Color c, Vec2 anchor,
            Vec2 pos, Vec2 box, TextAnchor align = TextAnchor::MiddleCenter, FontStyle style = FontStyle::Bold);
// The dark outline that titles and big numbers carry.
Text* Outlined(Text* t);
// A white outlined title anchored to the top of its parent.
Text* Titled(GameObject* parent, const std::string& name, const std::string& text, int size, Vec2 pos, Vec2 box);

struct ModalStyle {
    float bandHeight = 96;  // the bright band along the top of the card
    bool keepFocus = true;  // keys and pad stay in the dialog while it shows
};

// A full-screen dimmed layer (hidden until shown) holding a centred rounded card. Returns the card;
// the layer comes back in *layerOut when asked for.
GameObject* Modal(GameObject* canvas, const std::string& name, Vec2 size, GameObject** layerOut = nullptr,
                  ModalStyle style = {});
// The same dialog, returning the layer and the card in *cardOut.
GameObject* ModalLayer(GameObject* canvas, const std::string& name, Vec2 size, GameObject** cardOut,
                       ModalStyle style = {});

Button* ActionButton(GameObject* parent, const std::string& name, const std::string& label, Color c, Vec2 anchor,
                     Vec2 pos, Vec2 size = {200, 74});

struct ValueRowStyle {
    float width = 520;
    SpritePtr icon;           // shown at the right end of the row (none when empty)
    Color iconColor = kGold;
    bool counter = false;     // the value counts up to each new number (DelayedCounter)
    float countingDelay = 0.04f;
};

// One "label ........ value" row on a card; returns the value's text (named `valueName`).
Text* ValueRow(GameObject* card, const std::string& label, const std::string& valueName, float y,
               const ValueRowStyle& style = {});

// The pause menu of a level screen: a dialog "PAUSED" with a column of buttons, one per entry from
// the top, and the controls page behind a gear in the card's corner where the screen adds one.
struct MenuEntry {
    std::string name;   // the button's object name ("ResumeBtn")
    std::string label;  // "RESUME"
    Color color;
    std::function<void()> onClick;
    bool closesMenu = false;  // the dialog hides before onClick runs
};
struct PauseMenuStyle {
    std::string name = "PauseMenu";  // the dialog layer's object name
    Vec2 size{520, 480};
    Vec2 buttonSize{320, 80};
    float firstButtonY = -170;  // from the card's top
    float buttonStep = 98;
    bool clickSound = true;  // each button clicks before its action
};
struct PauseMenuParts {
    GameObject* layer = nullptr;
    GameObject* card = nullptr;
    std::vector<Button*> buttons;  // in the entries' order
};
PauseMenuParts PauseMenu(GameObject* canvas, const std::vector<MenuEntry>& entries, const PauseMenuStyle& style = {});

// The double-reward offer ("Ad Starting In 03" counting down, with NO THANKS) and the popup after
// the reward came in (the coin, a line of text where given, COLLECT), as hidden dialog layers.
struct RewardPanelsStyle {
    std::string offerTitle = "DOUBLE YOUR REWARD!";
    std::string popUpTitle = "REWARD DOUBLED!";
    std::string popUpText = "Your level reward is now x2";  // none when empty
    bool clickSound = false;  // the buttons click before their action
};
struct RewardPanelsParts {
    GameObject* offer = nullptr;  // "CountdownForRewardedInterAd"
    Text* countdownText = nullptr;
    GameObject* successPopUp = nullptr;  // "RewardedInterSuccessPopUp"
};
RewardPanelsParts RewardPanels(GameObject* canvas, std::function<void()> onSkip, std::function<void()> onCollect,
                               const RewardPanelsStyle& style = {});

// Calls back whenever its object is shown (result panels tell their controller).
class ShownHook : public Component {
public:
    std::function<void()> onShown;
    void OnEnable() override {
        if (onShown) onShown();
    }
};

}  // namespace level_ui
}  // namespace orin
