/*
 * Connects the settings controls to the stored preferences and to the running game. Awake hooks up
 * the hand and steering toggles, and OnEnable puts stored values into the controls without firing
 * their events. The two volume setters only apply a slider's value and leave storing it to Save,
 * while quality, steering and hand are applied and recorded by their own setters. Counter holds
 * the quality level shown by the arrow selector, from 0 to 2.
 */
#include "frontend/settings_window.h"

#include <algorithm>

#include "frontend/screen_utils.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/prefs.h"
#include "platform/vehicle/vehicle_kit.h"
#include "platform/ui/driving_controls.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace orin {

void SettingsWindow::Awake() {
    // A second Awake would add the listeners again and run each action twice per click.
    if (listening_) return;
    listening_ = true;
    // Only a toggle turning on acts; turning one off does nothing.
    auto onOn = [](Ref<Toggle>& t, std::function<void()> fn) {
        // The action is moved into the listener, which outlives this helper; the toggle reference
        // is used only during the call. A toggle the scene does not have is skipped.
        if (t) t->onValueChanged.AddListener([fn = std::move(fn)](bool on) {
            if (on) fn();
        });
    };
    onOn(leftHand, [this] { SetControlButtonsOrientation(1); });
    onOn(rightHand, [this] { SetControlButtonsOrientation(0); });
    onOn(ArrowsToggle, [this] { SetPlayerControls(0); });
    onOn(steeringToggle, [this] { SetPlayerControls(1); });
}

void SettingsWindow::OnEnable() {
    // Reflect what is stored; keys that do not exist leave the controls as the scene set them.
    if (Prefs::HasKey("MASTER_VOLUME") && volumeSlider)
        volumeSlider->SetValueWithoutNotify(Prefs::GetFloat("MASTER_VOLUME", 1.0f));
    // With nothing stored, the music slider shows the volume in force, unlike the master slider,
    // which keeps its scene value.
    if (musicSlider) musicSlider->SetValueWithoutNotify(Prefs::HasKey("MUSIC_VOLUME") ? Prefs::GetFloat("MUSIC_VOLUME", 1.0f) : frontend::MusicVolume());
    if (Prefs::HasKey("GRAPHICS_QUALITY")) {
        // All three are cleared first, so a toggle left on from before cannot stay lit beside the
        // stored one.
        for (auto* t : {low.get(), medium.get(), high.get()})
            if (t) t->SetIsOnWithoutNotify(false);
        int q = Prefs::GetInt("GRAPHICS_QUALITY", 2);
        // Opening the window also applies the stored level again and writes the same number back.
        SetGraphicsQuality(q);
        // A stored number outside 0 to 2 lights no toggle and leaves Counter alone, since Counter
        // indexes the three labels.
        Toggle* on = q == 2 ? high.get() : q == 1 ? medium.get() : q == 0 ? low.get() : nullptr;
        if (on) on->SetIsOnWithoutNotify(true);
        // The arrow selector shows the level in force, not always the first label.
        if (q >= 0 && q <= 2) {
            Counter = q;
            ShowCounterLabel();
        }
    }
    // Set without notifying: the listeners from Awake would otherwise apply and store the choice
    // again just because the window opened.
    if (Prefs::HasKey("LEFT_HANDED")) {
        for (auto* t : {leftHand.get(), rightHand.get()})
            if (t) t->SetIsOnWithoutNotify(false);
        int v = Prefs::GetInt("LEFT_HANDED", 0);
        if (v == 1 && leftHand) leftHand->SetIsOnWithoutNotify(true);
        if (v == 0 && rightHand) rightHand->SetIsOnWithoutNotify(true);
    }
    // 1 lights the steering toggle and 0 the arrows; another number leaves both off.
    if (Prefs::HasKey("Controls")) {
        for (auto* t : {ArrowsToggle.get(), steeringToggle.get()})
            if (t) t->SetIsOnWithoutNotify(false);
        int v = Prefs::GetInt("Controls", 0);
        if (v == 1 && steeringToggle) steeringToggle->SetIsOnWithoutNotify(true);
        if (v == 0 && ArrowsToggle) ArrowsToggle->SetIsOnWithoutNotify(true);
    }
}

void SettingsWindow::SetVolume() {
    if (volumeSlider) frontend::SetMasterVolume(volumeSlider->value());
}

void SettingsWindow::SetMusicVolume() {
    if (musicSlider) frontend::SetMusicVolume(musicSlider->value());
}

void SettingsWindow::Save() {
    // Without a slider the volume in force is stored, so saving does not change it.
    float v = volumeSlider ? volumeSlider->value() : frontend::MasterVolume();
    Prefs::SetFloat("MASTER_VOLUME", v);
    if (musicSlider) {
        // Applied first and then read back, so the stored number is the clamped one: a slider at
        // 1.2 is stored as 1.
        frontend::SetMusicVolume(musicSlider->value());
        Prefs::SetFloat("MUSIC_VOLUME", frontend::MusicVolume());
    }
    Prefs::Save();
    frontend::SetMasterVolume(v);
    if (messageText)
        frontend::ShowMessage(messageText.get(), "Settigns Saved Successfully!", frontend::kMessageYellow, 1.5f);
}

void SettingsWindow::SetGraphicsQuality(int index) {
    Application::SetQualityLevel(index);
    Prefs::SetInt("GRAPHICS_QUALITY", index);
}

void SettingsWindow::SetPlayerControls(int controlsType) {
    // Other values are turned away before anything changes, so the vehicle kit, the on-screen
    // controls and the preference keep agreeing.
    if (controlsType != 0 && controlsType != 1) return;
    VehicleKit::SetSteeringMode(controlsType == 1 ? SteeringMode::SteeringWheel : SteeringMode::Buttons);
    if (mobileButton) mobileButton->SetMode(controlsType == 1 ? DrivingControls::Mode::SteeringWheel : DrivingControls::Mode::Arrows);
    Prefs::SetInt("Controls", controlsType);
}

void SettingsWindow::SetControlButtonsOrientation(int lefthanded) {
    Prefs::SetInt("LEFT_HANDED", lefthanded);
    Prefs::Save();
    // 1 means left-handed and any other value right-handed. The flag is set before
    // ApplyOrientation, which is given no value of its own.
    VehicleKit::settings().leftHanded = lefthanded == 1;
    if (mobileButton) mobileButton->ApplyOrientation();
}

void SettingsWindow::ShowCounterLabel() {
    // Exactly one label shows while Counter is 0 to 2, and an arrow hides when there is no level
    // on its side: at 0 only the right arrow is left.
    for (int i = 0; i < 3; ++i) frontend::SetActive(GraphicsButton[i].get(), i == Counter);
    frontend::SetActive(Left.get(), Counter > 0);
    frontend::SetActive(Right.get(), Counter < 2);
}

void SettingsWindow::RightButton() {
    // From 1, label 1 hides, label 2 shows and the right arrow goes, as 2 is the last level. The
    // left arrow comes on first because a step up always leaves a lower level to return to.
    if (Counter < 2) {
        frontend::SetActive(Left.get(), true);
        frontend::SetActive(GraphicsButton[Counter].get(), false);
        ++Counter;
        frontend::SetActive(GraphicsButton[Counter].get(), true);
        if (Counter == 2) frontend::SetActive(Right.get(), false);
    }
    // Runs at the last level too, where it applies and records the same quality again.
    SetGraphicsQuality(Counter);
}

void SettingsWindow::LeftButton() {
    // The mirror of RightButton: from 1 it shows label 0 and hides the left arrow, and at 0 it
    // moves nothing, so the label index cannot go below zero.
    if (Counter >= 1) {
        frontend::SetActive(Right.get(), true);
        frontend::SetActive(GraphicsButton[Counter].get(), false);
        --Counter;
        frontend::SetActive(GraphicsButton[Counter].get(), true);
        if (Counter == 0) frontend::SetActive(Left.get(), false);
    }
    SetGraphicsQuality(Counter);
}

}  // namespace orin
