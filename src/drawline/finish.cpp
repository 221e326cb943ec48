/*
 * Swaps the flags and reports the arrival when the player's car enters the zone, then after a
 * delay asks the controller to start the win.
 */
#include "drawline/finish.h"

#include "drawline/drawline_game_play.h"
#include "platform/engine/engine.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/rigidbody_2d.h"

namespace orin {

void Finish::Start() {
    if (particles) particles->SetActive(false);
    if (finishFlag) finishFlag->SetActive(false);
    if (mileStoneFlag) mileStoneFlag->SetActive(true);
}

void Finish::OnTriggerEnter2D(Collider2D& other) {
    Rigidbody2D* body = other.attachedRigidbody();
    // The tag is read from the body's object, so any collider on the car counts; the flag stops
    // its other colliders from triggering a second arrival.
    if (flag || !body || body->gameObject()->tag != "Player") return;
    flag = true;
    if (particles) particles->SetActive(true);
    if (finishFlag) finishFlag->SetActive(true);
    if (mileStoneFlag) mileStoneFlag->SetActive(false);
    if (auto* game = Drawline_GamePlay::instance) {
        game->PlaySound(game->Sfx.confeti);
        game->OnFinishReached();
    }
    StartCoroutine(Reached(), "Reached");
}

Routine Finish::Reached() {
    // Game time, so a zero time scale holds the win back.
    co_await Wait::Seconds(winDelay);
    if (auto* game = Drawline_GamePlay::instance) game->StartWin();
}

}  // namespace orin
