/*
 * Tells the character selection which parked car a walker stands beside: entering the volume shows
 * the get-in button and stores this car's index, leaving hides the button.
 */
#include "stunt/career/car_entrance.h"

#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "stunt/career/character_selection.h"

namespace orin {

bool CarEntrance::IsCharacter(Collider& other) {
    GameObject* root = other.rootObject();
    return other.gameObject()->CompareTag("Character") || (root && root->CompareTag("Character"));
}

void CarEntrance::OnTriggerEnter(Collider& other) {
    if (!IsCharacter(other) || !ch_Selection) return;
    if (ch_Selection->carEnterBtn) ch_Selection->carEnterBtn->SetActive(true);
    ch_Selection->selectedCar = index;
}

// Only the button is withdrawn; selectedCar keeps the last index stored.
void CarEntrance::OnTriggerExit(Collider& other) {
    if (!IsCharacter(other) || !ch_Selection) return;
    if (ch_Selection->carEnterBtn) ch_Selection->carEnterBtn->SetActive(false);
}

}  // namespace orin
