/*
 * Holds the scene-wide look that the renderer copies into each camera's view: ambient colours,
 * fog, sky, sun and veil. The values are static, so they are shared by every view and last until
 * something overwrites them. A preset first builds an EnvironmentLook, and ApplyEnvironment then
 * copies it over the shared values, so building a look changes nothing by itself. Reset puts the
 * defaults back, and a scene's own look has to be applied after it. The quality profiles are
 * separate: they are worked out from a level on request and stored nowhere here.
 */
#include "platform/render/render_settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/render/light.h"
#include "platform/render/sky.h"

namespace orin {

bool RenderSettings::fog = false;
Color RenderSettings::fogColor = Color::RGB255(192, 226, 252);
FogMode RenderSettings::fogMode = FogMode::ExponentialSquared;
float RenderSettings::fogDensity = 0.004f;
float RenderSettings::fogStartDistance = 30.0f;
float RenderSettings::fogEndDistance = 300.0f;
Color RenderSettings::ambientSkyColor = Color::RGB255(150, 184, 226);
Color RenderSettings::ambientEquatorColor = Color::RGB255(160, 168, 176);
Color RenderSettings::ambientGroundColor = Color::RGB255(96, 90, 82);
float RenderSettings::ambientIntensity = 1.0f;
// Stays null until Reset or ApplyEnvironment sets it.
std::shared_ptr<SkyMaterial> RenderSettings::skybox;
Ref<Light> RenderSettings::sun;
Color RenderSettings::veil{0, 0, 0, 0};
bool RenderSettings::veilAhead = false;

// Repeats the initial values above, so a changed default has to be changed in both places. The sky
// is the exception: it starts null but resets to SUNNY.
void RenderSettings::Reset() {
    fog = false;
    fogColor = Color::RGB255(192, 226, 252);
    fogMode = FogMode::ExponentialSquared;
    fogDensity = 0.004f;
    fogStartDistance = 30.0f;
    fogEndDistance = 300.0f;
    ambientSkyColor = Color::RGB255(150, 184, 226);
    ambientEquatorColor = Color::RGB255(160, 168, 176);
    ambientGroundColor = Color::RGB255(96, 90, 82);
    ambientIntensity = 1.0f;
    skybox = SkyMaterial::Preset("SUNNY");
    sun.reset();
    veil = Color{0, 0, 0, 0};
    veilAhead = false;
}

// The fog distances, ambient intensity and veil are not part of a look and keep their current
// values, so a look with Linear fog uses whatever distances are already set.
void RenderSettings::ApplyEnvironment(const EnvironmentLook& look, Light* sunLight) {
    skybox = look.sky;
    ambientSkyColor = look.ambientSky;
    ambientEquatorColor = look.ambientEquator;
    ambientGroundColor = look.ambientGround;
    fog = look.fog;
    fogColor = look.fogColor;
    fogMode = look.fogMode;
    fogDensity = look.fogDensity;
    // Without a light the rest of the look still applies, and the previous sun stays registered
    // with its old colour and angle.
    if (sunLight) {
        sunLight->type = LightType::Directional;
        sunLight->color = look.sunColor;
        sunLight->intensity = look.sunIntensity;
        sunLight->shadowStrength = look.shadowStrength;
        sunLight->transform().SetEulerAngles(look.sunEuler);
        sun = sunLight;
    }
}

float RenderSettings::FogFactor(float d) {
    if (!fog) return 1.0f;
    switch (fogMode) {
        case FogMode::Linear:
            // With the default distances, 165 gives (300 - 165) / 270 = 0.5. The floor on the
            // divisor prevents a division by zero when start and end are equal.
            return std::clamp((fogEndDistance - d) / std::max(1e-3f, fogEndDistance - fogStartDistance), 0.0f, 1.0f);
        // A negative distance would give more than 1 here, hence the clamp.
        case FogMode::Exponential: return std::clamp(std::exp(-fogDensity * d), 0.0f, 1.0f);
        case FogMode::ExponentialSquared: {
            // Squaring keeps near things clearer and thickens faster far off: at density 0.004,
            // distance 50 gives exp(-0.04), about 0.96, and 250 gives exp(-1), about 0.37.
            float x = fogDensity * d;
            return std::clamp(std::exp(-x * x), 0.0f, 1.0f);
        }
    }
    return 1.0f;
}

EnvironmentLook EnvironmentLook::Preset(int environment) {
    static const char* names[] = {"SUNNY", "NIGHT", "MOUNTAINS", "CITY", "DESSERT"};
    // Numbers start at 1, so 3 picks names[2], MOUNTAINS; anything outside 1 to 5, such as 0 or 6,
    // becomes SUNNY.
    if (environment < 1 || environment > 5) environment = 1;
    return Preset(names[environment - 1]);
}

EnvironmentLook EnvironmentLook::Preset(const std::string& raw) {
    std::string name = raw;
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EnvironmentLook l;
    l.sky = SkyMaterial::Preset(name);
    // The branches below test the name the sky reports, not the one passed in, so light and sky
    // stay matched.
    l.name = l.sky->name;
    // Fog takes the horizon's colour so distant things fade into the sky; NIGHT replaces it below.
    l.fogColor = l.sky->horizonColor;
    if (l.name == "NIGHT") {
        l.sunColor = Color::RGB255(150, 170, 235);
        l.sunIntensity = 0.5f;
        l.sunEuler = {42, 300, 0};
        l.shadowStrength = 0.5f;
        l.ambientSky = Color::RGB255(62, 74, 124);
        l.ambientEquator = Color::RGB255(44, 50, 84);
        l.ambientGround = Color::RGB255(22, 22, 34);
        l.fogColor = Color::RGB255(32, 40, 78);
        l.fogDensity = 0.006f;
    } else if (l.name == "MOUNTAINS") {
        l.sunColor = Color::RGB255(255, 242, 220);
        l.sunIntensity = 1.1f;
        l.sunEuler = {38, 120, 0};
        l.ambientSky = Color::RGB255(146, 172, 214);
        l.ambientEquator = Color::RGB255(156, 166, 178);
        l.ambientGround = Color::RGB255(86, 88, 84);
        l.fogDensity = 0.0038f;
    } else if (l.name == "CITY") {
        l.sunColor = Color::RGB255(255, 214, 168);
        l.sunIntensity = 1.05f;
        l.sunEuler = {24, 320, 0};
        l.ambientSky = Color::RGB255(150, 160, 200);
        l.ambientEquator = Color::RGB255(190, 160, 150);
        l.ambientGround = Color::RGB255(90, 80, 78);
        l.fogDensity = 0.0048f;
    } else if (l.name == "DESSERT") {
        l.sunColor = Color::RGB255(255, 238, 205);
        l.sunIntensity = 1.2f;
        l.sunEuler = {58, 20, 0};
        l.ambientSky = Color::RGB255(164, 186, 220);
        l.ambientEquator = Color::RGB255(200, 180, 150);
        l.ambientGround = Color::RGB255(130, 104, 74);
        // Shadow strength is not set here, so the struct's default of 0.7 stands.
        l.fogDensity = 0.0036f;
    } else {
        l.sunColor = Color::RGB255(255, 244, 222);
        l.sunIntensity = 1.3f;
        l.sunEuler = {50, 35, 0};
        l.shadowStrength = 0.8f;
        l.ambientSky = Color::RGB255(128, 160, 204);
        l.ambientEquator = Color::RGB255(150, 156, 162);
        l.ambientGround = Color::RGB255(88, 84, 74);
        l.fogDensity = 0.0034f;
    }
    return l;
}

// Levels of 2 and above match neither branch and keep the struct's defaults, while negative levels
// count as Low.
QualityProfile QualityProfile::ForLevel(int level) {
    // High draws sun shadow maps; Medium and Low use soft blob shadows under the objects that
    // carry one (cars). Low also draws the scene at a lower resolution (phones are fill-bound).
    QualityProfile q;
    if (level <= 0) {
        q.resolutionScale = 0.75f;
        q.shadows = false;
        q.shadowMapSize = 0;
        q.shadowDistance = 0;
        q.particleScale = 0.4f;
        q.skyDetail = false;
        q.vertexFog = true;
    } else if (level == 1) {
        q.resolutionScale = 1.0f;
        q.shadows = false;
        q.shadowMapSize = 0;
        q.shadowDistance = 0;
        q.particleScale = 0.7f;
        q.skyDetail = true;
        q.vertexFog = true;
    }
    return q;
}

QualityProfile QualityProfile::Current() { return ForLevel(Application::qualityLevel()); }

}  // namespace orin
