#pragma once
// The volume beside a parked car's door: a walking character stepping in offers the "get in"
// button for that car, stepping out takes it away.
#include "platform/engine/component.h"

namespace orin {

class CharacterSelection;

class CarEntrance : public Component {
public:
    int index = 0;
    Ref<CharacterSelection> ch_Selection;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    static bool IsCharacter(Collider& other);
};

}  // namespace orin
