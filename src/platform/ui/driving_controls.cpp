/*
 * Builds the touch controls in code and turns their state into virtual axes and buttons for the
 * input layer. Create lays out the objects and fills the component's references; Start then
 * applies the stored preferences. From there Update decides whether the set is visible, and
 * LateUpdate samples the buttons or wheel and publishes steering and throttle. mirrored_ records
 * how the layout stands now and leftHanded_ what was asked for, so a flip happens when the two
 * differ. Release puts neutral values back when the component is disabled.
 */
#include "platform/ui/driving_controls.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/input_actions.h"
#include "platform/engine/prefs.h"
#include "platform/engine/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/image.h"
#include "platform/ui/shadow.h"
#include "platform/ui/soft_shadow.h"
#include "platform/ui/steering_wheel_control.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"

namespace orin {

namespace {

HoldButton* MakeHold(GameObject* parent, const std::string& name, SpritePtr shape, Color color, Vec2 anchor, Vec2 pos,
                     Vec2 size) {
    Image* body = ui::CreateImage(parent, name, std::move(shape), color, size);
    ui::Place(body->gameObject(), anchor, pos, size);
    auto* soft = body->gameObject()->AddComponent<SoftShadow>();
    // The shadow radius follows the shorter side, so it suits each shape: 45 for a 150 x 150 arrow
    // button, 37.5 for the 125 x 210 accelerator.
    soft->radius = std::min(size.x, size.y) * 0.3f;
    soft->blur = 8;
    soft->offset = {0, -6};
    soft->color = {0, 0, 0, 0.3f};
    auto* h = body->gameObject()->AddComponent<HoldButton>();
    h->targetGraphic = body;
    h->colors.pressedColor = {0.75f, 0.75f, 0.75f, 1};
    h->colors.highlightedColor = {1, 1, 1, 1};
    return h;
}

void Label(GameObject* parent, const std::string& text, int size) {
    Text* t = ui::CreateText(parent, "Text", text, size, Color::White(), TextAnchor::MiddleCenter, FontStyle::Bold);
    ui::Stretch(t->gameObject());
}

// Reflects a rect about its parent's vertical centre line. Both old anchors are read first because
// the new minimum comes from the old maximum, which keeps min <= max. A button anchored at x = 0
// with position 120 ends up anchored at 1 with position -120. Applying it twice restores the
// original values.
void MirrorRect(RectTransform* rt) {
    float minX = rt->anchorMin.x, maxX = rt->anchorMax.x;
    rt->anchorMin.x = 1.0f - maxX;
    rt->anchorMax.x = 1.0f - minX;
    rt->pivot.x = 1.0f - rt->pivot.x;
    rt->anchoredPosition.x = -rt->anchoredPosition.x;
}

}  // namespace

DrivingControls* DrivingControls::Create(GameObject* parent) {
    GameObject* root = ui::CreateObject(parent, "DrivingControls");
    ui::Stretch(root);
    const Color pad{0.08f, 0.1f, 0.16f, 0.55f};

    GameObject* arrows = ui::CreateObject(root, "Arrows");
    ui::Stretch(arrows);
    HoldButton* left = MakeHold(arrows, "LeftButton", Sprites::RoundedRect(36), pad, {0, 0}, {120, 120}, {150, 150});
    HoldButton* right = MakeHold(arrows, "RightButton", Sprites::RoundedRect(36), pad, {0, 0}, {300, 120}, {150, 150});
    for (HoldButton* b : {left, right}) {
        Image* ic = ui::CreateImage(b->gameObject(), "Icon", Sprites::Arrow(), Color::White(), {90, 90});
        ic->raycastTarget = false;
        // Both icons use the same arrow sprite; a half turn makes the left one.
        if (b == left) ic->transform().SetLocalEulerAngles({0, 0, 180});
    }

    GameObject* wheelGroup = ui::CreateObject(root, "Wheel");
    ui::Stretch(wheelGroup);
    Image* wheelImg = ui::CreateImage(wheelGroup, "SteeringWheel", Sprites::SteeringWheel(), {0.95f, 0.96f, 1.0f, 0.85f},
                                      {290, 290});
    ui::Place(wheelImg->gameObject(), {0, 0}, {200, 190}, {290, 290});
    auto* wsh = wheelImg->gameObject()->AddComponent<Shadow>();
    wsh->effectColor = {0, 0, 0, 0.35f};
    wsh->effectDistance = {0, -5};
    auto* wheel = wheelImg->gameObject()->AddComponent<SteeringWheelControl>();

    GameObject* pedals = ui::CreateObject(root, "Pedals");
    ui::Stretch(pedals);
    HoldButton* accel = MakeHold(pedals, "AccelPedal", Sprites::Pedal(), Color::RGB255(60, 200, 120, 235), {1, 0},
                                 {-105, 135}, {125, 210});
    HoldButton* brake = MakeHold(pedals, "BrakePedal", Sprites::Pedal(), Color::RGB255(230, 70, 80, 235), {1, 0},
                                 {-260, 112}, {115, 165});
    HoldButton* hand = MakeHold(pedals, "HandbrakeButton", Sprites::Circle(), Color::RGB255(255, 159, 28, 230), {1, 0},
                                {-260, 290}, {112, 112});
    Label(hand->gameObject(), "HB", 30);
    HoldButton* nos = MakeHold(pedals, "NOSButton", Sprites::Circle(), Color::RGB255(17, 138, 220, 235), {1, 0},
                               {-105, 330}, {124, 124});
    Label(nos->gameObject(), "NOS", 30);

    auto* dc = root->AddComponent<DrivingControls>();
    dc->group = root->AddComponent<CanvasGroup>();
    dc->leftButton = left;
    dc->rightButton = right;
    dc->accelPedal = accel;
    dc->brakePedal = brake;
    dc->handbrakeButton = hand;
    dc->nosButton = nos;
    dc->wheel = wheel;
    dc->arrowsGroup = arrows;
    dc->wheelGroup = wheelGroup;
    // Both groups exist by now, so this call leaves just the arrows active. It must come after the
    // references are set, since SetMode skips empty ones.
    dc->SetMode(Mode::Arrows);
    return dc;
}

// Switches the active group and drops the current steering, so arrow steering does not start its
// ramp from an angle left by the wheel.
void DrivingControls::SetMode(Mode m) {
    mode_ = m;
    if (GameObject* a = arrowsGroup.get()) a->SetActive(m == Mode::Arrows);
    if (GameObject* w = wheelGroup.get()) w->SetActive(m == Mode::SteeringWheel);
    steer_ = 0;
}

// Compares with the layout rather than with the last request, so repeated calls with the same hand
// do not flip it back.
void DrivingControls::SetLeftHanded(bool left) {
    leftHanded_ = left;
    if (mirrored_ != left) Mirror();
}

void DrivingControls::Mirror() {
    mirrored_ = !mirrored_;
    for (HoldButton* b : {leftButton.get(), rightButton.get(), accelPedal.get(), brakePedal.get(),
                          handbrakeButton.get(), nosButton.get()})
        if (b)
            if (auto* rt = b->GetComponent<RectTransform>()) MirrorRect(rt);
    if (SteeringWheelControl* w = wheel.get())
        if (auto* rt = w->GetComponent<RectTransform>()) MirrorRect(rt);
    // The arrows keep their meaning: the left arrow stays left of the right arrow.
    if (leftButton && rightButton) {
        // Reflection alone would reverse the pair: positions 120 and 300 become -120 and -300,
        // which puts the left arrow on the right. Swapping gives left -300 and right -120.
        // Exchanging the positions is enough because Create gives both buttons the same anchor and
        // size.
        auto* l = leftButton->GetComponent<RectTransform>();
        auto* r = rightButton->GetComponent<RectTransform>();
        if (l && r) std::swap(l->anchoredPosition, r->anchoredPosition);
    }
}

// With no stored value the current hand is the default, so nothing moves. A stored value other
// than 1 means right-handed.
void DrivingControls::ApplyOrientation() { SetLeftHanded(Prefs::GetInt("LEFT_HANDED", leftHanded_ ? 1 : 0) == 1); }

void DrivingControls::ApplyStoredSettings() {
    if (Prefs::HasKey("Controls")) {
        int c = Prefs::GetInt("Controls", 0);
        // Numbers outside the enum are ignored and the current mode stays.
        if (c == 0 || c == 1) SetMode(static_cast<Mode>(c));
    }
    ApplyOrientation();
}

void DrivingControls::Start() {
    if (readPreferences) ApplyStoredSettings();
    // Sets the visibility at once, after the layout is settled, instead of leaving it to the next
    // Update.
    Update();
}

bool DrivingControls::AlwaysShown() { return Prefs::GetInt("TouchControls", 0) == 1; }
void DrivingControls::SetAlwaysShown(bool on) { Prefs::SetInt("TouchControls", on ? 1 : 0); }

void DrivingControls::Update() { Show(AlwaysShown() || Input::lastInputKind() == InputKind::Touch); }

// Hides through the canvas group and leaves the object active, because an inactive root would stop
// the Update that has to show it again. Alpha alone would leave invisible buttons catching taps,
// so the other two flags change with it.
void DrivingControls::Show(bool on) {
    if (on == shown_ && group) return;
    shown_ = on;
    if (CanvasGroup* g = group.get()) {
        g->alpha = on ? 1.0f : 0.0f;
        g->interactable = on;
        g->blocksRaycasts = on;
    }
}

void DrivingControls::LateUpdate() {
    // A button counts only while it is active and enabled, so arrows in the hidden group cannot
    // steer.
    auto down = [](const Ref<HoldButton>& b) { return b && b->isActiveAndEnabled() && b->isDown(); };
    float target = 0;
    if (mode_ == Mode::SteeringWheel && wheel && wheel->isActiveAndEnabled()) {
        steer_ = wheel->value();
    } else {
        // Both arrows held together cancel out to 0. This branch also serves wheel mode when the
        // wheel is missing or disabled.
        target = (down(rightButton) ? 1.0f : 0.0f) - (down(leftButton) ? 1.0f : 0.0f);
        if (steerRate <= 0) steer_ = target;
        else {
            // Back to straight twice as fast as turning in: the car answers a released arrow quickly.
            float rate = (target == 0 || target * steer_ < 0) ? steerRate * 2 : steerRate;
            // At the default rate of 6 and 60 frames a second, a held arrow adds 0.1 a frame and
            // reaches full lock in about ten frames; letting go takes about five. Going from 1 to
            // -1 uses the double rate down to zero, then the normal one. Unscaled time keeps the
            // ramp independent of the time scale.
            steer_ = mathf::MoveTowards(steer_, target, rate * Time::unscaledDeltaTime());
        }
    }
    throttle_ = (down(accelPedal) ? 1.0f : 0.0f) - (down(brakePedal) ? 1.0f : 0.0f);
    if (SteeringWheelControl* w = wheel.get())
        w->shownSteer = steerShown ? steerShown() : InputActions::Steer();
    // Written every frame, zeros included, so letting go of a control also clears its value in the
    // input layer.
    Input::SetVirtualAxis("Horizontal", steer_);
    Input::SetVirtualAxis("Vertical", throttle_);
    Input::SetVirtualButton("Handbrake", down(handbrakeButton));
    Input::SetVirtualButton("NOS", down(nosButton));
}

// LateUpdate does not run while the component is disabled, so the last values it wrote would stay
// in force without this.
void DrivingControls::Release() {
    steer_ = throttle_ = 0;
    Input::SetVirtualAxis("Horizontal", 0);
    Input::SetVirtualAxis("Vertical", 0);
    Input::SetVirtualButton("Handbrake", false);
    Input::SetVirtualButton("NOS", false);
}

void DrivingControls::OnDisable() { Release(); }  // a hidden control panel must not keep the car steering

}  // namespace orin
