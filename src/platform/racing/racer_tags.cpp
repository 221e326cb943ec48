/*
 * Keeps a flat name tag and a spinning 3D pointer over their target cars, both updated in
 * LateUpdate. The tag projects a point above the car onto the screen, hides if that point is out
 * of range or view, and otherwise moves its anchors there.
 */
#include "platform/racing/racer_tags.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace orin {

void RacerNameTag::Initialise(const std::string& racerName) {
    if (!label) label = GetComponentInChildren<Text>(true);
    if (label) label->text = racerName;
}

void RacerNameTag::Show(bool on) {
    if (on == visible_) return;
    visible_ = on;
    // Only the children are switched, so this object stays active and LateUpdate can show them
    // again.
    for (Transform* ch : transform().children()) ch->gameObject()->SetActive(on);
}

void RacerNameTag::LateUpdate() {
    Camera* cam = Camera::main();
    if (!target || !target->activeInHierarchy() || !cam) {
        Show(false);
        return;
    }
    Vec3 world = target->transform().position() + Vec3::Up() * height;
    Vec2 screen = Input::screenSize();
    // A fallback size keeps the divisions below valid when no screen size is known.
    if (screen.x <= 0 || screen.y <= 0) screen = {1280, 720};
    Vec3 s = cam->WorldToScreenPoint(world, screen);
    bool on = s.z > 1.0f && s.z < maxDistance && s.x > -50 && s.x < screen.x + 50 && s.y > -50 && s.y < screen.y + 50;
    Show(on);
    if (!on) return;
    if (auto* rt = GetComponent<RectTransform>()) {
        // Anchors are fractions of the screen with y flipped: y 180 of 720 becomes 0.75.
        Vec2 a{s.x / screen.x, 1.0f - s.y / screen.y};
        rt->SetAnchors(a, a);
        rt->anchoredPosition = {0, 0};
        // Nearer cars get larger tags.
        float k = std::clamp(30.0f / s.z, 0.55f, 1.0f);
        // Full size up to 30 m, 0.75 at 40 m, and no smaller than 0.55.
        transform().SetLocalScale({k, k, 1});
    }
}

void RacerPointer::LateUpdate() {
    if (!target) return;
    angle_ += spinSpeed * Time::deltaTime();
    if (angle_ > 360) angle_ -= 360;
    transform().SetPositionAndRotation(target->transform().position() + Vec3::Up() * height,
                                       Quat::AngleAxis(angle_, Vec3::Up()));
}

}  // namespace orin
