#pragma once
// The sky behind the scene: a procedural gradient with sun (or moon) disc, soft clouds, stars
// and a distant horizon silhouette (hills, mountains, a city skyline or dunes). A scene switches
// sky by assigning RenderSettings::skybox, usually one of the named presets.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace orin {

enum class SkyHorizon { None, Hills, Mountains, City, Dunes };

class SkyMaterial {
public:
    std::string name = "Sky";
    Color zenithColor = Color::RGB255(62, 140, 230);
    Color horizonColor = Color::RGB255(190, 225, 250);
    Color groundColor = Color::RGB255(150, 170, 180);  // below the horizon
    float gradientPower = 0.55f;   // how fast the zenith colour takes over above the horizon
    Color sunColor = Color::RGB255(255, 246, 220);
    float sunSize = 2.2f;          // disc radius, degrees
    float sunGlow = 0.35f;         // halo strength around the disc
    float clouds = 0.45f;          // cover, 0..1
    Color cloudColor = Color::RGB255(255, 255, 255);
    float stars = 0.0f;            // 0..1
    SkyHorizon horizon = SkyHorizon::None;
    Color horizonShapeColor = Color::RGB255(120, 150, 170);
    float horizonShapeHeight = 6.0f;  // degrees above the horizon at the highest point
    uint32_t seed = 7;

    // "SUNNY", "NIGHT", "MOUNTAINS", "CITY", "DESSERT" (case-insensitive); unknown names give SUNNY.
    static std::shared_ptr<SkyMaterial> Preset(const std::string& name);
    static const std::vector<std::string>& PresetNames();
    // Colour of the sky looking in a direction (no clouds or stars): fog and tests use it.
    Color Sample(const Vec3& direction, const Vec3& towardSun) const;
};

}  // namespace orin
