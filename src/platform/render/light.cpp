/*
 * Keeps a list of enabled lights, which a light joins in OnEnable and leaves in OnDisable, and
 * picks the sun from it when the render settings name no usable one. The list holds plain pointers
 * and owns nothing.
 */
#include "platform/render/light.h"

#include <algorithm>

#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"

namespace orin {

namespace {
std::vector<Light*>& Lights() {
    static std::vector<Light*> l;
    return l;
}
}  // namespace

const std::vector<Light*>& Light::All() { return Lights(); }

Vec3 Light::direction() const { return transform().forward(); }

Light* Light::Sun() {
    if (Light* s = RenderSettings::sun.get())
        if (s->isActiveAndEnabled() && s->type == LightType::Directional) return s;
    Light* best = nullptr;
    // The strict comparison keeps the earlier light on a tie; the result is null when none
    // qualifies.
    for (Light* l : Lights())
        if (l->type == LightType::Directional && l->isActiveAndEnabled() && (!best || l->intensity > best->intensity))
            best = l;
    return best;
}

void Light::OnEnable() {
    Engine::Get().GetSystem<RenderSystem>();
    Lights().push_back(this);
}

void Light::OnDisable() {
    auto& v = Lights();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

}  // namespace orin
