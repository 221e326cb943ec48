/*
 * Builds a four-arrow walking pad and turns its held buttons into the virtual Horizontal and
 * Vertical axes. Create wires the buttons to the component; Update compares the pad with the last
 * values it wrote and passes on changes, and OnDisable clears whatever is still held.
 */
#include "stunt/career/character_control.h"

#include "platform/engine/engine.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_builder.h"

namespace orin {

namespace {
// One arrow key of the pad; `turn` rotates the right-pointing arrow icon (degrees).
HoldButton* Arrow(GameObject* pad, const char* name, float turn, Vec2 at) {
    Image* img = ui::CreatePanel(pad, name, ui::DefaultTheme().panelLight.WithAlpha(0.85f), {110, 110}, 26);
    ui::Place(img->gameObject(), {0.5f, 0.5f}, at, {110, 110});
    Image* icon = ui::CreateImage(img->gameObject(), "Icon", Sprites::Arrow(), Color::White(), {58, 58});
    icon->transform().SetLocalRotation(Quat::AngleAxis(turn, Vec3::Forward()));
    auto* b = img->gameObject()->AddComponent<HoldButton>();
    b->targetGraphic = img;
    return b;
}
}  // namespace

// The root is 360 square and centred 210 from the corner if placed by its centre; the arrows sit
// 115 from the pad's middle.
CharacterControl* CharacterControl::Create(GameObject* canvas) {
    GameObject* root = ui::CreateObject(canvas, "CharacterControl", {360, 360});
    ui::Place(root, {0, 0}, {210, 210}, {360, 360});
    GameObject* pad = ui::CreateObject(root, "WalkPad", {360, 360});
    ui::Stretch(pad);
    auto* c = root->AddComponent<CharacterControl>();
    c->upButton = Arrow(pad, "Up", 90, {0, 115});
    c->downButton = Arrow(pad, "Down", -90, {0, -115});
    c->leftButton = Arrow(pad, "Left", 180, {-115, 0});
    c->rightButton = Arrow(pad, "Right", 0, {115, 0});
    return c;
}

void CharacterControl::Update() {
    auto held = [](const Ref<HoldButton>& b) { return b && b->isDown() ? 1.0f : 0.0f; };
    // Opposite arrows cancel: right and left held together give 1 - 1 = 0.
    float x = held(rightButton) - held(leftButton);
    float y = held(upButton) - held(downButton);
    // Written only when the pad changes, so other sources of the same axes are not held at zero.
    if (x == lastX_ && y == lastY_) return;
    lastX_ = x;
    lastY_ = y;
    Input::SetVirtualAxis("Horizontal", x);
    Input::SetVirtualAxis("Vertical", y);
}

// A pad hidden while an arrow is held would leave its axis at 1 and the walker moving, so the axes
// are zeroed here. A pad at rest writes nothing, which leaves other sources of these axes
// untouched.
void CharacterControl::OnDisable() {
    if (lastX_ != 0 || lastY_ != 0) {
        Input::SetVirtualAxis("Horizontal", 0);
        Input::SetVirtualAxis("Vertical", 0);
    }
    lastX_ = lastY_ = 0;
}

}  // namespace orin
