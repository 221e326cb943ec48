/*
 * Switches on one child by index at each enable; an index outside the children changes nothing,
 * and siblings keep their state.
 */
#include "stunt/authoring/activate_player.h"

#include "core/game_manager.h"
#include "platform/engine/game_object.h"

namespace orin {

void ActivatePlayer::OnEnable() {
    int index = GameManager::Instance().CurrentPlayer;
    if (index < 0 || index >= transform().childCount()) return;
    transform().GetChild(index)->gameObject()->SetActive(true);
}

}  // namespace orin
