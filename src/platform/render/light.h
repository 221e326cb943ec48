#pragma once
// A light on an object. The sun is a directional light shining along its object's forward
// (+Z) axis; point lights (lamps, headlights at night) light what is within range.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace orin {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::RGB255(255, 244, 214);
    float intensity = 1.0f;
    float range = 10.0f;               // point lights
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.7f;       // 0: no darkening, 1: only ambient in shadow
    int cullingMask = ~0;

    // Direction the light travels (world), for directional lights.
    Vec3 direction() const;

    static const std::vector<Light*>& All();
    // The light the renderer treats as the sun: RenderSettings::sun when set and active,
    // otherwise the brightest enabled directional light.
    static Light* Sun();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace orin
