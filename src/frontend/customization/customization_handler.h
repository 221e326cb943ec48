#pragma once
// The garage's paint shop: a panel beside the shown car with three pages. PAINT: a colour
// picker for the body (applied at once). WHEELS: the wheel models, fitted at once. DECALS: the
// decal pictures, size and turn sliders, places to stamp on for keys and pads, undo and clear;
// a tap on the car stamps the chosen decal there. DONE (or the back key) keeps everything: the
// colour and wheel go into the car's saved record, the decals into its two picture files (when
// those cannot be written the shop says so and stays open; a second DONE leaves anyway).
// FACTORY LOOK puts the car back as it left the factory after a question.
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace orin {

class Button;
class ColorPicker;
class ConfirmDialog;
class Orin_PlayerSelection;
class ShowroomTurntable;
class Text;
class Texture;
class Toggle;
class VehicleCustomizer;

class CustomizationHandler : public Component {
public:
    enum class Page { Paint = 0, Wheels = 1, Decals = 2 };

    Ref<Orin_PlayerSelection> playerSelectionScript;
    Ref<ColorPicker> colorPicker;
    Ref<GameObject> mainUiPanel;          // the garage's own controls, hidden while painting
    Ref<GameObject> panel;                // the paint shop itself
    Ref<GameObject> texturePainterTools;  // the decals page
    std::vector<Ref<GameObject>> pages;   // paint, wheels, decals
    std::vector<Ref<Toggle>> pageTabs;
    std::vector<Ref<Toggle>> decalButtons;
    std::vector<std::shared_ptr<Texture>> decalImages;
    std::vector<Ref<Toggle>> wheelChangeButtons;  // 0: the car's own wheels, i + 1: wheel model i
    Ref<Button> firstSelected;            // DONE: where the keys start
    Ref<Text> messageText;
    Ref<ConfirmDialog> confirm;
    Ref<ShowroomTurntable> turntable;
    VehicleCustomizer* currentVehicle = nullptr;

    void Start() override;
    void Update() override;

    bool isOpen() const;
    // PAINT on the garage: opens the shop on the shown car (an open car only).
    void Open();
    // DONE: keeps the colour, wheels and decals and goes back to the garage.
    void Done();
    void ShowPage(Page page);
    Page page() const { return page_; }

    void SetupDecalsButtons();
    void SetupWheelButtons();
    void SaveCurrentPlayerSelectedWheel();
    void SaveGamedataToJson();
    void ResetCurrentPlayerWheels();
    void SaveCurrentPlayerBodyColor();
    void ResetCurrentPlayerBodyColor();
    void ActivateTexturePainter();
    void DeactivateTexturePainter();
    bool SaveCurrentPlayerTexture();
    void ResetCurrentPlayerTexture();
    // Asks, then: colour, wheels and decals back to the factory look, saved.
    void AskFactoryLook();
    void FactoryLook();
    // Removes the decals (saved and unsaved) and keeps the colour and wheels.
    void ClearDecals();
    void BackToSelection();
    void BackToCustomization();

private:
    void TakeCurrentVehicle();
    void ChangeWheelTo(int wheelModelIndex);
    Page page_ = Page::Paint;
    bool saveFailed_ = false;  // the last DONE could not write the pictures
};

}  // namespace orin
