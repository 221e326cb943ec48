#pragma once
// The card before a multiplayer stunt race: the player (name and avatar from the save record,
// car name) against the opponent (name and avatar from its race statistics). Next starts the
// traffic lights; at "GO!" both cars go.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/sprite.h"

namespace orin {

class AICarController;
class Button;
class CarController;
class Image;
class RaceStartCountDown;
class Text;

class OpponentSelection : public Component {
public:
    Ref<RaceStartCountDown> raceStartCountDown;
    std::vector<SpritePtr> playerAvaters;  // by SaveData::playerAvatarIndex
    Ref<Image> playerAvatarUi, opponentAvatarUi;
    Ref<Text> playerNameUi, opponentNameUi;
    Ref<Button> nextBtn;
    Ref<CarController> player;
    Ref<AICarController> opponent;

    void Init(GameObject* playerCar);
    void UpdateUI();
    void Next();
    void Back();
};

}  // namespace orin
