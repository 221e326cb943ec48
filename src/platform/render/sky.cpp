/*
 * Builds ready-made skies and works out sky colour on the CPU. A preset starts as a default
 * SkyMaterial and overwrites only the fields that set it apart, so changing a default in the
 * header also changes each preset that leaves that field alone. Sample reads the finished fields
 * and needs no drawing backend; besides clouds and stars it leaves out the sun disc and the
 * horizon silhouette.
 */
#include "platform/render/sky.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace orin {

namespace {
std::string Upper(std::string s) {
    // toupper is undefined for negative char values other than EOF, so the byte goes through
    // unsigned char first.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

// These spellings must match the comparisons in Preset: a name listed here without a branch there
// would silently come out as SUNNY.
const std::vector<std::string>& SkyMaterial::PresetNames() {
    static const std::vector<std::string> names = {"SUNNY", "NIGHT", "MOUNTAINS", "CITY", "DESSERT"};
    return names;
}

// Each call makes a new object, so a caller can alter its sky without touching another's.
std::shared_ptr<SkyMaterial> SkyMaterial::Preset(const std::string& rawName) {
    std::string name = Upper(rawName);
    auto s = std::make_shared<SkyMaterial>();
    if (name == "NIGHT") {
        s->name = "NIGHT";
        s->zenithColor = Color::RGB255(6, 10, 32);
        s->horizonColor = Color::RGB255(38, 48, 92);
        s->groundColor = Color::RGB255(18, 20, 34);
        s->gradientPower = 0.45f;
        s->sunColor = Color::RGB255(232, 238, 255);  // the moon
        s->sunSize = 1.8f;
        s->sunGlow = 0.18f;
        s->clouds = 0.25f;
        s->cloudColor = Color::RGB255(58, 66, 110);
        s->stars = 1.0f;
        s->horizon = SkyHorizon::Hills;
        s->horizonShapeColor = Color::RGB255(14, 18, 36);
        s->horizonShapeHeight = 3.5f;
    } else if (name == "MOUNTAINS") {
        s->name = "MOUNTAINS";
        s->zenithColor = Color::RGB255(64, 124, 210);
        s->horizonColor = Color::RGB255(204, 222, 238);
        s->groundColor = Color::RGB255(150, 165, 175);
        s->clouds = 0.35f;
        s->horizon = SkyHorizon::Mountains;
        s->horizonShapeColor = Color::RGB255(112, 132, 160);
        s->horizonShapeHeight = 10.0f;
        s->seed = 11;
    } else if (name == "CITY") {
        s->name = "CITY";
        s->zenithColor = Color::RGB255(76, 112, 186);
        s->horizonColor = Color::RGB255(250, 204, 166);
        s->groundColor = Color::RGB255(150, 130, 125);
        s->gradientPower = 0.5f;
        s->sunColor = Color::RGB255(255, 222, 170);
        s->sunSize = 2.6f;
        s->sunGlow = 0.55f;
        s->clouds = 0.4f;
        s->cloudColor = Color::RGB255(255, 228, 214);
        s->horizon = SkyHorizon::City;
        s->horizonShapeColor = Color::RGB255(104, 104, 132);
        s->horizonShapeHeight = 7.0f;
        s->seed = 5;
    } else if (name == "DESSERT") {
        s->name = "DESSERT";
        s->zenithColor = Color::RGB255(84, 148, 218);
        s->horizonColor = Color::RGB255(246, 226, 184);
        s->groundColor = Color::RGB255(222, 192, 142);
        s->gradientPower = 0.6f;
        s->sunColor = Color::RGB255(255, 248, 222);
        s->sunSize = 2.8f;
        s->sunGlow = 0.6f;
        s->clouds = 0.12f;
        s->horizon = SkyHorizon::Dunes;
        s->horizonShapeColor = Color::RGB255(218, 172, 112);
        s->horizonShapeHeight = 3.0f;
        s->seed = 3;
    } else {
        s->name = "SUNNY";
        s->zenithColor = Color::RGB255(52, 130, 232);
        s->horizonColor = Color::RGB255(192, 226, 252);
        s->groundColor = Color::RGB255(168, 190, 204);
        s->clouds = 0.5f;
        s->horizon = SkyHorizon::Hills;
        s->horizonShapeColor = Color::RGB255(128, 176, 150);
        s->horizonShapeHeight = 3.0f;
    }
    return s;
}

Color SkyMaterial::Sample(const Vec3& dirIn, const Vec3& towardSun) const {
    // Mirrors the gradient and sun halo of the sky shader.
    Vec3 d = dirIn.Normalized();
    Color c;
    // The branch also keeps pow away from a negative base, which would give NaN. With
    // gradientPower 0.55, d.y = 0.25 is already about 47% zenith colour; below the horizon the
    // ground colour is complete at d.y = -0.25.
    if (d.y >= 0) c = Color::Lerp(horizonColor, zenithColor, std::pow(d.y, gradientPower));
    else c = Color::Lerp(horizonColor, groundColor, std::min(1.0f, -d.y * 4.0f));
    // Directions facing away from the sun are cut to 0, because the even power 12 would turn a
    // negative dot product positive and make a second halo opposite the sun.
    float sd = std::max(0.0f, Vec3::Dot(d, towardSun.Normalized()));
    float glow = sunGlow * std::pow(sd, 12.0f);
    c = Color(std::min(1.0f, c.r + sunColor.r * glow), std::min(1.0f, c.g + sunColor.g * glow),
              std::min(1.0f, c.b + sunColor.b * glow), 1);
    return c;
}

}  // namespace orin
