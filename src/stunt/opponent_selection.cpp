#include "stunt/opponent_selection.h"

#include "core/save_data.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"
#include "stunt/orin_game_controller.h"
#include "stunt/race_start_count_down.h"
#include "stunt/vehicle_stats.h"

namespace orin {

namespace {
VehicleStats* StatsOf(const Component* c) {
    if (!c) return nullptr;
    GameObject* root = c->transform().root()->gameObject();
    return root ? root->GetComponent<VehicleStats>() : nullptr;
}
}  // namespace

void OpponentSelection::Init(GameObject* playerCar) {
    if (nextBtn) nextBtn->interactable = false;
    player = playerCar ? playerCar->GetComponent<CarController>() : nullptr;
    // The first computer driver on an opponent's car (the autopilot drives the player's car with
    // the same driver, so the player's own one is not taken).
    opponent = nullptr;
    for (auto* ai : GameObject::FindObjectsOfType<AICarController>(true)) {
        GameObject* root = ai->transform().root()->gameObject();
        if (root && root != playerCar && !root->CompareTag("Player")) {
            opponent = ai;
            break;
        }
    }
    if (VehicleStats* stats = playerCar ? playerCar->GetComponent<VehicleStats>() : nullptr) {
        int idx = SaveData::Instance().playerAvatarIndex;
        if (idx >= 0 && idx < static_cast<int>(playerAvaters.size())) stats->avatar = playerAvaters[static_cast<size_t>(idx)];
    }
    UpdateUI();
}

void OpponentSelection::UpdateUI() {
    VehicleStats* mine = StatsOf(player.get());
    VehicleStats* theirs = StatsOf(opponent.get());
    if (playerAvatarUi && mine) playerAvatarUi->sprite = mine->avatar;
    if (playerNameUi)
        playerNameUi->text = SaveData::Instance().playerName + " (" + (mine ? mine->racerName : std::string()) + ")";
    if (theirs) {
        if (opponentAvatarUi) opponentAvatarUi->sprite = theirs->avatar;
        if (opponentNameUi) opponentNameUi->text = theirs->racerName;
    }
    if (nextBtn) nextBtn->interactable = true;
}

void OpponentSelection::Next() {
    gameObject()->SetActive(false);
    if (!raceStartCountDown) return;
    Ref<CarController> me = player;
    raceStartCountDown->StartCountDown([me] {
        if (me) VehicleKit::SetControl(me.get(), true);
        // Every opponent's driver starts at "GO!", the one on the card first.
        for (auto* ai : GameObject::FindObjectsOfType<AICarController>(true)) {
            GameObject* root = ai->transform().root()->gameObject();
            if (!root || !root->CompareTag("Enemy")) continue;
            if (auto* car = ai->GetComponent<CarController>()) car->canControl = true;
            // A rival keeps its distance behind a slower car instead of shunting it off the road.
            ai->keepBehind = 6.0f;
            ai->SetEnabled(true);
            ai->Restart();
        }
        // The race clocks start together at "GO!": the cars were put down at different moments
        // while the level was opening, and the results table compares their times.
        for (auto* stats : GameObject::FindObjectsOfType<VehicleStats>()) stats->levelElapsedTime = 0;
    });
}

void OpponentSelection::Back() {
    if (auto* c = GameObject::FindObjectOfType<Orin_GameController>(true)) c->MainMenu();
}

}  // namespace orin
