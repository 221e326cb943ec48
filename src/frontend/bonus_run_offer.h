#pragma once
// The garage's way into the bonus run: on a locked car whose lock a bonus run can lift (no
// career-level gate) and whose predecessor in the garage is already the player's, a button offers
// to win it by driving that predecessor through the bonus run.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class Button;
class Orin_PlayerSelection;
class Text;

class BonusRunOffer : public Component {
public:
    Ref<Orin_PlayerSelection> garage;
    Ref<Button> button;
    Ref<Text> detail;  // "win it with the <car>"
    std::string bonusScene = "BonusLevel";

    // The car the bonus run would be driven with to win car `prize`, or -1 when it cannot be won so.
    static int DriverFor(int prize);
    // Opens the bonus run for the car on show (when it is offered).
    void Go();

    void Update() override;
};

}  // namespace orin
