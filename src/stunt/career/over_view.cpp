/*
 * Closes the overview flight and activates the character selection, and under the autopilot asks
 * the game controller to end the flight after one pass.
 */
#include "stunt/career/over_view.h"

#include "platform/animation/animation_player.h"
#include "platform/engine/game_object.h"
#include "stunt/autopilot.h"
#include "stunt/career_choice.h"
#include "stunt/orin_game_controller.h"

namespace orin {

void OverView::OnEnable() {
    player_ = GetComponent<AnimationPlayer>();
    if (Autopilot::Requested()) endAfterOneFlight = true;
}

void OverView::StartLevel() {
    if (!gameController) return;
    if (gameController->rampOverviewCamera) gameController->rampOverviewCamera->SetActive(false);
    if (gameController->Game_Elements.overViewEndBtn) gameController->Game_Elements.overViewEndBtn->SetActive(false);
    if (gameController->characterSelection) gameController->characterSelection->gameObject()->SetActive(true);
}

void OverView::Update() {
    if (!endAfterOneFlight || !player_ || !gameController) return;
    // A looping clip reports the pass as a completed loop; a clip that plays once counts when it
    // has stopped at its end.
    if (player_->completedLoops() >= 1 || (!player_->IsPlaying() && player_->normalizedTime() >= 1))
        gameController->EndOverViewCutscene();
}

}  // namespace orin
