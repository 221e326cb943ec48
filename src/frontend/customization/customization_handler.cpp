/*
 * Runs the garage's customization shop, where the car on show gets a new body colour, wheels or
 * decals. Open takes the car from the garage selection and shows the panel, the listeners set up
 * in Start pass the player's choices to currentVehicle, and Done saves and returns to the garage.
 * Colour and wheel go through the car's record in SaveData and are written by Orin_SaveLoad, while
 * the painted texture is saved by the car itself. TexturePainter is shared static state, switched
 * on by the decals page and off by the other pages and by Done.
 */
#include "frontend/customization/customization_handler.h"

#include <algorithm>

#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "frontend/confirm_dialog.h"
#include "frontend/customization/texture_painter.h"
#include "frontend/customization/vehicle_customizer.h"
#include "frontend/orin_player_selection.h"
#include "frontend/screen_utils.h"
#include "frontend/showroom_turntable.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/ui/button.h"
#include "platform/ui/color_picker.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace orin {

namespace {
// A car's vehicleId is its index in the saved list. A negative id, one past the end or no car
// gives null, so callers must test the result. The pointer leads into the vector, so it must not
// be kept across a change of the list's size.
PlayerSaveableAttributes* RecordOf(const VehicleCustomizer* v) {
    auto& players = SaveData::Instance().players;
    if (!v || v->vehicleId < 0 || static_cast<size_t>(v->vehicleId) >= players.size()) return nullptr;
    return &players[static_cast<size_t>(v->vehicleId)];
}

Image* ButtonImage(Toggle* t) {
    if (!t) return nullptr;
    Transform* img = t->gameObject()->transform().Find("Image");
    return img ? img->gameObject()->GetComponent<Image>() : nullptr;
}
}  // namespace

void CustomizationHandler::TakeCurrentVehicle() {
    // Cleared first, so an empty garage or a model without a VehicleCustomizer leaves no earlier
    // car behind.
    currentVehicle = nullptr;
    Orin_PlayerSelection* garage = playerSelectionScript.get();
    if (!garage || garage->Players.empty()) return;
    // Keeps the index in range: with 5 cars, 7 becomes 4 and -1 becomes 0. The empty list was
    // turned away above, since the upper bound would be -1.
    int i = std::clamp(garage->current, 0, static_cast<int>(garage->Players.size()) - 1);
    if (GameObject* model = garage->Players[static_cast<size_t>(i)].PlayerObject.get())
        currentVehicle = model->GetComponent<VehicleCustomizer>();
}

void CustomizationHandler::Start() {
    TakeCurrentVehicle();
    if (Orin_PlayerSelection* garage = playerSelectionScript.get()) {
        garage->onSelectionChanged.AddListener([this] {
            TakeCurrentVehicle();
            if (colorPicker && currentVehicle) colorPicker->SetColor(currentVehicle->currentBodyColor());
            SetupWheelButtons();
        });
        // Returning false leaves the back press to the garage; true means the shop has used it up.
        garage->backHandler = [this] {
            if (!isOpen()) return false;
            if (confirm && confirm->isOpen()) return false;  // the garage closes the question
            Done();
            return true;
        };
    }
    if (colorPicker)
        colorPicker->onValueChanged.AddListener([this](Color c) {
            if (currentVehicle) currentVehicle->ChangeBodyColor(c);
        });
    for (size_t i = 0; i < wheelChangeButtons.size(); ++i)
        if (Toggle* t = wheelChangeButtons[i].get())
            t->onValueChanged.AddListener([this, i](bool on) {
                // Button 0 stands for the factory wheels, so button 3 fits wheel 2 and button 0
                // passes -1. A toggle going off is ignored.
                if (on) ChangeWheelTo(static_cast<int>(i) - 1);
            });
    for (size_t i = 0; i < pageTabs.size(); ++i)
        if (Toggle* t = pageTabs[i].get())
            t->onValueChanged.AddListener([this, i](bool on) {
                if (on) ShowPage(static_cast<Page>(i));
            });
    SetupDecalsButtons();
    SetupWheelButtons();
    if (panel) panel->SetActive(false);
}

void CustomizationHandler::Update() {
    // The page's painter follows the car on show (a car shown by the arrows is painted next).
    if (isOpen() && page_ == Page::Decals && currentVehicle && TexturePainter::Instance &&
        TexturePainter::Instance->target() != currentVehicle)
        ActivateTexturePainter();
}

bool CustomizationHandler::isOpen() const { return panel && panel->activeSelf(); }

void CustomizationHandler::Open() {
    Orin_PlayerSelection* garage = playerSelectionScript.get();
    // Only an unlocked car can be opened for work. Without a garage, TakeCurrentVehicle finds no
    // car and the next test returns.
    if (garage && garage->CurrentLocked()) return;
    TakeCurrentVehicle();
    if (!currentVehicle) return;
    // A garage opened for the first time has just written the saved list; make sure this car
    // has its record before anything is stored in it.
    if (!RecordOf(currentVehicle) && garage) garage->LocalSavePlayersData();
    saveFailed_ = false;
    BackToCustomization();
    if (panel) panel->SetActive(true);
    if (colorPicker) colorPicker->SetColor(currentVehicle->currentBodyColor());
    SetupWheelButtons();
    // Each visit starts on Paint, which also leaves the painter off until Decals is chosen.
    ShowPage(Page::Paint);
    if (firstSelected) firstSelected->Select();
}

void CustomizationHandler::Done() {
    if (!isOpen()) return;
    // The pictures first: when they cannot be written the shop stays open with the work on the car.
    // A second DONE after a failure leaves anyway (the decals stay on the car until the garage
    // closes), so a full disk never keeps the player in the shop.
    if (!SaveCurrentPlayerTexture() && !saveFailed_) {
        // Lets the next DONE through; Open and a finished Done clear it, so each visit gets its
        // own warning.
        saveFailed_ = true;
        frontend::ShowMessage(messageText.get(), "Your decals could not be saved: free some space and press DONE again",
                              frontend::kMessageYellow, 3.0f);
        return;
    }
    saveFailed_ = false;
    // Colour and wheel (already in the record) in one save.
    if (PlayerSaveableAttributes* rec = RecordOf(currentVehicle))
        rec->BodyColor = frontend::HtmlRGBA(currentVehicle->currentBodyColor());
    // Writes the whole save, so the colour must be in the record before this call.
    SaveCurrentPlayerSelectedWheel();
    DeactivateTexturePainter();
    BackToSelection();
    if (Orin_PlayerSelection* garage = playerSelectionScript.get())
        if (Button* b = garage->Selection_UI.customizeBtn.get()) b->Select();
}

void CustomizationHandler::ShowPage(Page p) {
    page_ = p;
    for (size_t i = 0; i < pages.size(); ++i)
        if (GameObject* g = pages[i].get()) g->SetActive(static_cast<int>(i) == static_cast<int>(p));
    // Tabs are set silently because their listeners call ShowPage again.
    for (size_t i = 0; i < pageTabs.size(); ++i)
        if (Toggle* t = pageTabs[i].get()) t->SetIsOnWithoutNotify(static_cast<int>(i) == static_cast<int>(p));
    if (p == Page::Decals) ActivateTexturePainter();
    else DeactivateTexturePainter();
}

void CustomizationHandler::SetupDecalsButtons() {
    for (size_t i = 0; i < decalButtons.size(); ++i) {
        Toggle* t = decalButtons[i].get();
        if (!t) continue;
        if (Image* img = ButtonImage(t); img && i < decalImages.size())
            img->sprite = Sprite::FromTexture(decalImages[i]);
        t->onValueChanged.AddListener([this, i](bool on) {
            if (on && TexturePainter::Instance && i < decalImages.size()) TexturePainter::Instance->SetNewDecal(decalImages[i]);
        });
    }
    // The silent tick does not run the listener, so the first decal is handed to the painter by
    // the next step.
    if (!decalButtons.empty() && decalButtons[0]) decalButtons[0]->SetIsOnWithoutNotify(true);
    if (TexturePainter::Instance && !decalImages.empty()) TexturePainter::Instance->SetNewDecal(decalImages[0]);
}

void CustomizationHandler::SetupWheelButtons() {
    if (!currentVehicle) return;
    // Starts at 1 because button 0 gets no wheel picture; button i shows picture i - 1.
    for (size_t i = 1; i < wheelChangeButtons.size(); ++i)
        if (Image* img = ButtonImage(wheelChangeButtons[i].get()); img && i - 1 < currentVehicle->wheelsImages.size())
            img->sprite = currentVehicle->wheelsImages[i - 1];
    // Here -1 means factory wheels, so fitted + 1 is the button to tick: -1 ticks button 0 and 2
    // ticks button 3.
    int fitted = currentVehicle->fittedWheel();
    for (size_t i = 0; i < wheelChangeButtons.size(); ++i)
        if (Toggle* t = wheelChangeButtons[i].get()) t->SetIsOnWithoutNotify(static_cast<int>(i) == fitted + 1);
}

void CustomizationHandler::ChangeWheelTo(int wheelModelIndex) {
    if (!currentVehicle) return;
    currentVehicle->ChangeWheel(wheelModelIndex);
    // Stores the wheel the car reports as fitted, not the index asked for. This step does not
    // write to disk; Done does.
    if (PlayerSaveableAttributes* rec = RecordOf(currentVehicle)) rec->SelectedWheelIndex = currentVehicle->fittedWheel();
}

void CustomizationHandler::SaveCurrentPlayerSelectedWheel() { SaveGamedataToJson(); }

void CustomizationHandler::SaveGamedataToJson() { Orin_SaveLoad::SaveProgress(); }

void CustomizationHandler::ResetCurrentPlayerWheels() {
    // Changes the record in memory only; the caller has to save it.
    if (PlayerSaveableAttributes* rec = RecordOf(currentVehicle)) rec->SelectedWheelIndex = -1;
    if (currentVehicle) currentVehicle->ChangeWheel(-1);
    for (size_t i = 0; i < wheelChangeButtons.size(); ++i)
        if (Toggle* t = wheelChangeButtons[i].get()) t->SetIsOnWithoutNotify(i == 0);
}

void CustomizationHandler::SaveCurrentPlayerBodyColor() {
    PlayerSaveableAttributes* rec = RecordOf(currentVehicle);
    if (!rec) return;
    rec->BodyColor = frontend::HtmlRGBA(currentVehicle->currentBodyColor());
    Orin_SaveLoad::SaveProgress();
}

void CustomizationHandler::ResetCurrentPlayerBodyColor() {
    if (!currentVehicle) return;
    currentVehicle->ResetBodyColor();
    if (colorPicker) colorPicker->SetColor(currentVehicle->defaultBodyColor);
    if (PlayerSaveableAttributes* rec = RecordOf(currentVehicle)) {
        rec->BodyColor = frontend::HtmlRGBA(currentVehicle->defaultBodyColor);
        Orin_SaveLoad::SaveProgress();
    }
}

void CustomizationHandler::ActivateTexturePainter() {
    TexturePainter::InAction = true;
    if (currentVehicle) currentVehicle->SetupTexturePainter();
    // The turntable stands still while decals are placed and turns again once the painter is off.
    if (turntable) turntable->autoTurn = false;
}

void CustomizationHandler::DeactivateTexturePainter() {
    TexturePainter::InAction = false;
    if (turntable) turntable->autoTurn = true;
}

// No car counts as success, so Done is not held back with nothing to save.
bool CustomizationHandler::SaveCurrentPlayerTexture() { return !currentVehicle || currentVehicle->SavePaintedTexture(); }

void CustomizationHandler::ResetCurrentPlayerTexture() {
    if (currentVehicle) currentVehicle->ResetToDefault();
}

void CustomizationHandler::ClearDecals() {
    if (!currentVehicle) return;
    // Read before the reset and put back after it, so only the decals go, not the chosen colour.
    Color kept = currentVehicle->currentBodyColor();
    ResetCurrentPlayerTexture();
    currentVehicle->ChangeBodyColor(kept);
}

void CustomizationHandler::AskFactoryLook() {
    // Without a dialog the reset runs at once, unasked.
    if (confirm) confirm->Ask("Put this car back to its factory paint, wheels and no decals?", [this] { FactoryLook(); });
    else FactoryLook();
}

void CustomizationHandler::FactoryLook() {
    if (!currentVehicle) return;
    ResetCurrentPlayerTexture();
    ResetCurrentPlayerWheels();
    ResetCurrentPlayerBodyColor();  // saves the record, wheels included
}

void CustomizationHandler::BackToSelection() {
    if (mainUiPanel) mainUiPanel->SetActive(true);
    // Hiding the panel makes isOpen false, which stops Update and the back handler from acting.
    if (panel) panel->SetActive(false);
    if (texturePainterTools) texturePainterTools->SetActive(false);
}

void CustomizationHandler::BackToCustomization() {
    if (mainUiPanel) mainUiPanel->SetActive(false);
    if (texturePainterTools) texturePainterTools->SetActive(false);
}

}  // namespace orin
