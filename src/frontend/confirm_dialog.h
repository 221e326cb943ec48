#pragma once
// A yes/no question over a screen, asked before the game spends the player's coins: "Buy Comet
// for 1,500 coins?". Its dimmed backdrop takes every tap behind it; YES runs the action once,
// NO closes it and nothing happens (the screen's back key closes it first, too).
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class Text;

class ConfirmDialog : public Component {
public:
    Ref<GameObject> panel;  // shown while the question is open (the backdrop)
    Ref<Text> questionText;

    void Ask(const std::string& question, std::function<void()> onYes);
    void Yes();
    void No();
    bool isOpen() const;

private:
    std::function<void()> onYes_;
};

}  // namespace orin
