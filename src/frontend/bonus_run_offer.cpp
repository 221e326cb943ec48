/*
 * Offers the locked car on show in the garage as a bonus-run prize: Update shows or hides the
 * button and names the driving car, and Go starts the run, both asking DriverFor which car would
 * drive.
 */
#include "frontend/bonus_run_offer.h"

#include "core/game_manager.h"
#include "frontend/garage_vehicles.h"
#include "frontend/orin_player_selection.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "stunt/vehicle_list.h"

namespace orin {

int BonusRunOffer::DriverFor(int prize) {
    // Car 0 has no predecessor, so prizes start at 1. With car 3 closed and ungated and car 2
    // open, the answer is 2; with car 2 closed too it is -1.
    if (prize < 1 || prize >= VehicleList::Count()) return -1;
    if (GarageVehicles::IsOpen(prize) || VehicleList::At(prize).LevelRequired > 0) return -1;
    return GarageVehicles::IsOpen(prize - 1) ? prize - 1 : -1;
}

void BonusRunOffer::Go() {
    Orin_PlayerSelection* g = garage.get();
    if (!g || g->isLoading() || !g->opened()) return;
    int driver = DriverFor(g->current);
    if (driver < 0) return;
    auto& gm = GameManager::Instance();
    // Player and mode are set before the scene load starts.
    gm.CurrentPlayer = driver;
    gm.currentGameMode = GameMode::BONUS;
    g->StartCoroutine(g->LoadScene(bonusScene), "LoadScene");
}

void BonusRunOffer::Update() {
    Orin_PlayerSelection* g = garage.get();
    if (!button || !g) return;
    int driver = g->opened() && !g->isLoading() ? DriverFor(g->current) : -1;
    bool show = driver >= 0 && !(g->Selection_UI.carrerModeSelection && g->Selection_UI.carrerModeSelection->activeSelf());
    if (button->gameObject()->activeSelf() != show) button->gameObject()->SetActive(show);
    if (show && detail) {
        std::string text = "win it with the " + VehicleList::At(driver).Name;
        if (detail->text != text) detail->text = text;
    }
}

}  // namespace orin
