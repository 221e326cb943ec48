/*
 * Lays out the settings window in code and connects its controls to a SettingsWindow component.
 * Each row pairs a label and a control at the same height, and the selector argument decides
 * whether graphics quality is three toggles or a pair of arrows around a text. The window is
 * hidden first, then filled, then given its component, and the listeners are attached last, so
 * setting up the starting values calls none of them. An empty quality list marks the arrow form in
 * the later steps.
 */
#include "content/settings_window_panel.h"

#include <algorithm>

#include "content/controls_page_panel.h"
#include "content/frontend_widgets.h"
#include "frontend/controls_page.h"
#include "frontend/screen_utils.h"
#include "frontend/settings_window.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/focus/modal_panel.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "platform/ui/ui_builder.h"

namespace orin::content {

namespace {
// The label hangs from the panel's top left corner with its pivot at the middle of its left edge.
// So y is the row's centre line, counted downwards as a negative number, and a control placed with
// the same y lines up with it.
Text* RowLabel(GameObject* panel, const std::string& name, const std::string& text, float y) {
    Text* t = ui::CreateText(panel, name, text, 26, Palette::muted, TextAnchor::MiddleLeft, FontStyle::Bold, {240, 50});
    ui::Place(t->gameObject(), {0, 1}, {50, y}, {240, 50}, {0, 0.5f});
    return t;
}

// A row of tab toggles, exclusive; returns them left to right.
std::vector<Toggle*> TabRow(GameObject* panel, const std::string& name, std::vector<std::string> labels, float y,
                            float width) {
    GameObject* row = ui::CreateObject(panel, name, {width, 58});
    ui::Place(row, {0, 1}, {300, y}, {width, 58}, {0, 0.5f});
    // Each row has its own group, so choosing a tab clears only its neighbours and leaves the
    // other rows alone.
    auto* group = row->AddComponent<ToggleGroup>();
    std::vector<Toggle*> out;
    // Shares the width between the tabs with gaps of 12. For 500 and three labels a tab is (500 -
    // 24) / 3 = 158.67 wide, with centres at 79.33, 250 and 420.67; for two labels it is 244, with
    // centres at 122 and 378. The list must not be empty, as the formula divides by its size.
    float w = (width - 12.0f * (labels.size() - 1)) / labels.size();
    for (size_t i = 0; i < labels.size(); ++i) {
        Toggle* t = ui::CreateTabToggle(row, labels[i], labels[i], group, {w, 58});
        ui::Place(t->gameObject(), {0, 0.5f}, {w * 0.5f + i * (w + 12.0f), 0}, {w, 58});
        out.push_back(t);
    }
    return out;
}
}  // namespace

SettingsWindow* BuildSettingsWindow(GameObject* canvas, QualitySelector selector) {
    Image* panel = BuildModal(canvas, "SettingsWindow", {860, 560}, "SETTINGS", Palette::blue);
    // BuildModal returns the inner panel; its parent is the dimmed root. The root is what gets
    // shown and hidden, and it also carries the component, while the controls go on the panel.
    GameObject* root = panel->gameObject()->parentObject();
    root->SetActive(false);
    GameObject* p = panel->gameObject();

    Button* close = ui::CreateIconButton(p, "CloseButton", Sprites::Cross(), Palette::red, 64);
    ui::Place(close->gameObject(), {1, 1}, {-18, -18}, {64, 64}, {1, 1});

    RowLabel(p, "VolumeLabel", "VOLUME", -135);
    Slider* volume = ui::CreateSlider(p, "VolumeSlider", 0, 1, 1, {420, 44});
    ui::Place(volume->gameObject(), {0, 1}, {300, -135}, {420, 44}, {0, 0.5f});
    RowLabel(p, "MusicLabel", "MUSIC", -205);
    Slider* music = ui::CreateSlider(p, "MusicSlider", 0, 1, frontend::MusicVolume(), {420, 44});
    ui::Place(music->gameObject(), {0, 1}, {300, -205}, {420, 44}, {0, 0.5f});

    RowLabel(p, "GraphicsLabel", "GRAPHICS", -275);
    // Only one form of the quality control is built. The toggles fill this list and leave the
    // labels and arrow buttons null; the arrow form does the opposite, so later code must test the
    // list before using either.
    std::vector<Toggle*> quality;
    std::array<GameObject*, 3> labels{};
    Button* left = nullptr;
    Button* right = nullptr;
    if (selector == QualitySelector::Toggles) {
        quality = TabRow(p, "Quality", {"LOW", "MEDIUM", "HIGH"}, -275, 500);
    } else {
        GameObject* sel = ui::CreateObject(p, "QualitySelector", {500, 64});
        ui::Place(sel, {0, 1}, {300, -275}, {500, 64}, {0, 0.5f});
        Image* well = ui::CreatePanel(sel, "Well", Palette::navyLight, {340, 60}, 16, false);
        ui::Place(well->gameObject(), {0.5f, 0.5f}, {0, 0}, {340, 60});
        const char* names[3] = {"LOW", "MEDIUM", "HIGH"};
        // The three names lie on top of each other in the well, so just one may be active at a
        // time. LOW starts visible, which agrees with the hidden Left arrow: index 0 has nothing
        // before it.
        for (int i = 0; i < 3; ++i) {
            Text* t = ui::CreateText(well->gameObject(), names[i], names[i], 30, Color::White(), TextAnchor::MiddleCenter,
                                     FontStyle::Bold);
            ui::Stretch(t->gameObject());
            labels[i] = t->gameObject();
            t->gameObject()->SetActive(i == 0);
        }
        left = ui::CreateIconButton(sel, "Left", Sprites::Arrow(), Palette::orange, 60);
        ui::Place(left->gameObject(), {0, 0.5f}, {30, 0}, {60, 60});
        // Both buttons use the same arrow sprite; half a turn makes this one point left. The icon
        // is looked up by name, and a missing one is skipped.
        if (Transform* icon = left->gameObject()->transform().Find("Icon")) icon->SetLocalEulerAngles({0, 0, 180});
        right = ui::CreateIconButton(sel, "Right", Sprites::Arrow(), Palette::orange, 60);
        ui::Place(right->gameObject(), {1, 0.5f}, {-30, 0}, {60, 60});
        left->gameObject()->SetActive(false);
    }

    RowLabel(p, "ControlsLabel", "CONTROLS", -345);
    std::vector<Toggle*> controls = TabRow(p, "Controls", {"ARROWS", "STEERING"}, -345, 500);
    RowLabel(p, "HandLabel", "HAND", -415);
    std::vector<Toggle*> hands = TabRow(p, "Hand", {"LEFT", "RIGHT"}, -415, 500);
    // These mark ARROWS and RIGHT as the starting choices without raising a change event.
    controls[0]->SetIsOnWithoutNotify(true);
    hands[1]->SetIsOnWithoutNotify(true);
    // The level in force shows (the device's default until the player picks one).
    if (!quality.empty())
        quality[static_cast<size_t>(std::clamp(Application::qualityLevel(), 0, 2))]->SetIsOnWithoutNotify(true);

    Button* save = ui::CreateButton(p, "SaveButton", "SAVE", Palette::green, {260, 76});
    ui::Place(save->gameObject(), {0.5f, 0}, {0, 58}, {260, 76});
    // The keys, pad buttons and touch controls, with remapping.
    Button* controlsBtn = ui::CreateButton(p, "ControlsButton", "KEYS & PAD", Palette::purple, {230, 64});
    // The x is a 40 margin plus half the width of 230, because the position refers to the button's
    // centre: 155 puts its left edge at 40.
    ui::Place(controlsBtn->gameObject(), {0, 0}, {40 + 115, 64}, {230, 64});
    ControlsPage* controlsPage = BuildControlsPage(canvas);
    // Beside SAVE, inside the window.
    Text* message = BuildMessageLine(p, "MessageText", -222, 290, {0.5f, 0.5f}, -275);

    // The component is added while the panel is hidden: it starts listening when first shown.
    auto* w = root->AddComponent<SettingsWindow>();
    w->volumeSlider = volume;
    w->musicSlider = music;
    if (!quality.empty()) {
        w->low = quality[0];
        w->medium = quality[1];
        w->high = quality[2];
        // The index is captured by value, so each toggle passes its own level: 0 for LOW, 1 for
        // MEDIUM, 2 for HIGH. The order of the labels in TabRow must stay the same as these
        // levels.
        for (int i = 0; i < 3; ++i) OnToggleOn(quality[i], [w, i] { w->SetGraphicsQuality(i); });
    } else {
        for (int i = 0; i < 3; ++i) w->GraphicsButton[i] = labels[i];
        w->Left = left->gameObject();
        w->Right = right->gameObject();
        OnClick(left, [w] { w->LeftButton(); });
        OnClick(right, [w] { w->RightButton(); });
    }
    w->ArrowsToggle = controls[0];
    w->steeringToggle = controls[1];
    w->leftHand = hands[0];
    w->rightHand = hands[1];
    w->messageText = message;
    // The slider's new value is dropped; the window is called without arguments and has the slider
    // pointers set above. Those must be assigned before a listener can fire.
    volume->onValueChanged.AddListener([w](float) { w->SetVolume(); });
    music->onValueChanged.AddListener([w](float) { w->SetMusicVolume(); });
    OnClick(save, [w] { w->Save(); });
    // Closing only hides the root. It does not call Save, which runs from the SAVE button alone.
    OnClick(close, [root] { root->SetActive(false); });
    OnClick(controlsBtn, [controlsPage] { controlsPage->gameObject()->SetActive(true); });
    // Gives keyboard and pad focus a starting point on the volume slider, if the root has a
    // ModalPanel.
    if (auto* modal = root->GetComponent<ModalPanel>()) modal->firstSelected = volume;
    return w;
}

}  // namespace orin::content
