#pragma once
// The scene's environment: ambient light, fog, sky and sun. Reset to defaults when a scene
// loads (the scene's builder sets its own), and by Engine::ResetAll.
#include <memory>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace orin {

class Light;
class SkyMaterial;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// A complete look for one of the game's environments: sky, sun, ambient and fog together.
struct EnvironmentLook {
    std::string name;
    std::shared_ptr<SkyMaterial> sky;
    Color sunColor;
    float sunIntensity = 1.0f;
    Vec3 sunEuler;                 // rotation of the sun object (pitch down, heading)
    float shadowStrength = 0.7f;
    Color ambientSky, ambientEquator, ambientGround;
    bool fog = true;
    Color fogColor;
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.004f;

    // "SUNNY", "NIGHT", "MOUNTAINS", "CITY", "DESSERT"; also by the game's environment number 1..5.
    static EnvironmentLook Preset(const std::string& name);
    static EnvironmentLook Preset(int environment);
};

class RenderSettings {
public:
    static bool fog;
    static Color fogColor;
    static FogMode fogMode;
    static float fogDensity;
    static float fogStartDistance;   // linear fog
    static float fogEndDistance;
    // Three-colour ambient: from above, from the side, from below.
    static Color ambientSkyColor;
    static Color ambientEquatorColor;
    static Color ambientGroundColor;
    static float ambientIntensity;
    static std::shared_ptr<SkyMaterial> skybox;  // null: cameras clearing to sky use their colour
    static Ref<Light> sun;
    // A veil of one colour over the 3D picture of the screen's cameras (rain's wet haze): every
    // pixel of the scene is mixed toward `veil` by its alpha, as a blended layer over the scene
    // would, but worked into the scene's own shading so no pixel is filled twice. Alpha 0: none.
    static Color veil;
    // A veil may come during this scene (it rains later on): the shader variants that mix it in
    // are made while the scene loads, so the rain starting brings no hitch.
    static bool veilAhead;

    static void Reset();
    // Sets sky, ambient and fog from a look; turns the sun (if given) to match.
    static void ApplyEnvironment(const EnvironmentLook& look, Light* sunLight = nullptr);
    // Fog factor at a distance: 1 = clear, 0 = fully fogged.
    static float FogFactor(float distance);
};

// What a quality level (Application::qualityLevel(): 0 Low, 1 Medium, 2 High) turns on.
struct QualityProfile {
    float resolutionScale = 1.0f;   // share of the window's pixels the 3D scene is drawn at
    bool shadows = true;
    int shadowMapSize = 1024;
    float shadowDistance = 40.0f;   // metres from the camera that get real shadows
    float particleScale = 1.0f;     // share of particles emitted
    bool skyDetail = true;          // clouds and stars
    // Fog worked out per vertex where the pieces' triangles are small enough for it not to show
    // (the colour then needs no work per pixel at all).
    bool vertexFog = false;

    static QualityProfile ForLevel(int level);
    static QualityProfile Current();
};

}  // namespace orin
