/*
 * Enabling only switches an object on and disabling does the clearing, so a single object shows
 * only if all of them start out inactive.
 */
#include "stunt/authoring/random_object_activator.h"

#include "platform/engine/game_object.h"
#include "platform/engine/random.h"

namespace orin {

void RandomObjectActivator::OnEnable() {
    if (objects.empty()) return;
    int pick = Random::Range(0, static_cast<int>(objects.size()));
    if (GameObject* chosen = objects[static_cast<size_t>(pick)].get()) chosen->SetActive(true);
}

void RandomObjectActivator::OnDisable() {
    for (auto& obj : objects)
        if (obj) obj->SetActive(false);
}

}  // namespace orin
