/*
 * Keeps one point light ahead of the player's car: OnEnable creates it once and reapplies range
 * and intensity, LateUpdate finds the car and moves the light, OnDisable hides it.
 */
#include "presentation/headlights.h"

#include "platform/engine/game_object.h"
#include "platform/render/light.h"

namespace orin {

void Headlights::OnEnable() {
    if (!light_) {
        GameObject* go = GameObject::Create("Headlight", gameObject());
        auto* l = go->AddComponent<Light>();
        l->type = LightType::Point;
        l->color = Color::RGB255(255, 236, 196);
        l->shadows = LightShadows::None;
        light_ = l;
    }
    light_->range = range;
    light_->intensity = intensity;
    // Stays dark until LateUpdate has a car to place it by, or it would shine from its old spot.
    light_->gameObject()->SetActive(false);
}

void Headlights::OnDisable() {
    if (light_) light_->gameObject()->SetActive(false);
}

void Headlights::LateUpdate() {
    if (!car_ || !car_->activeInHierarchy()) car_ = GameObject::FindWithTag("Player");
    if (!light_) return;
    if (!car_) {
        light_->gameObject()->SetActive(false);
        return;
    }
    Transform& t = car_->transform();
    light_->transform().SetPosition(t.position() + t.forward() * ahead + t.up() * 1.5f);
    light_->gameObject()->SetActive(true);
}

}  // namespace orin
