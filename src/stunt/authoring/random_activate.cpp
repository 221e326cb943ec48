/*
 * Switches every listed object off before one drawn entry goes on, so nothing shown by an earlier
 * enable stays visible.
 */
#include "stunt/authoring/random_activate.h"

#include "platform/engine/game_object.h"
#include "platform/engine/random.h"

namespace orin {

void RandomActivate::OnEnable() {
    for (auto& obj : btnsList)
        if (obj) obj->SetActive(false);
    if (btnsList.empty()) return;
    int pick = Random::Range(0, static_cast<int>(btnsList.size()));
    if (GameObject* chosen = btnsList[static_cast<size_t>(pick)].get()) chosen->SetActive(true);
}

}  // namespace orin
