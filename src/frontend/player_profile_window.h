#pragma once
// The profile window: the player's name, stored in the save record when it has at least three
// characters that are not blank.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class InputField;
class Orin_MainMenu;
class Text;

class PlayerProfileWindow : public Component {
public:
    Ref<InputField> playerNameIF;
    Ref<Text> messageText;
    Ref<Orin_MainMenu> _mainMenu;

    // Shows the stored name in the field each time the window opens.
    void OnEnable() override;
    void Save();
    void Close();
};

}  // namespace orin
