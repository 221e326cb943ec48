/*
 * Swaps the scene's lighting when the player's car enters a trigger volume. The sun, sky, fog
 * density and ambient colours change in one step, while the fog colour and the camera background
 * ease over in a coroutine. The changer that faded last is held in a shared reference, which an
 * engine reset clears. ApplyNow makes the same switch without the fade.
 */
#include "endless/fog_changer.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"

namespace orin {

namespace {
// The changer whose fade runs; a later one takes over so two fades never pull against each other.
Ref<FogChanger>& Fading() {
    static Ref<FogChanger> f;
    return f;
}
const bool kReset = [] {
    Engine::AddResetHook([] { Fading().reset(); });
    return true;
}();
float ColorDistance2(const Color& a, const Color& b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da;
}
}  // namespace

// The enum and the light list are ordered differently: Desert is 0 in the enum but entry 1 in the
// list, so a plain cast would light the wrong country.
int FogChanger::LightIndex(EnvPatchType type) {
    switch (type) {
        case EnvPatchType::Desert: return 1;
        case EnvPatchType::Jungle: return 0;
        case EnvPatchType::City: return 2;
        case EnvPatchType::Snow: return 3;
        case EnvPatchType::Bridge: return 4;
    }
    return 0;
}

void FogChanger::Switch(int index) {
    for (auto& e : Environmentlights)
        if (e.Light) e.Light->SetActive(false);
    // There is no range check here: both callers compare the index with the list size first.
    GameplayLight& chosen = Environmentlights[static_cast<size_t>(index)];
    if (chosen.Light) chosen.Light->SetActive(true);
    if (chosen.Sky) RenderSettings::skybox = chosen.Sky;
    if (chosen.Light)
        if (auto* sun = chosen.Light->GetComponent<Light>()) RenderSettings::sun = sun;
    RenderSettings::fog = chosen.enableFog;
    RenderSettings::fogDensity = chosen.fogDensity;
    RenderSettings::ambientSkyColor = chosen.ambientSky;
    RenderSettings::ambientEquatorColor = chosen.ambientEquator;
    RenderSettings::ambientGroundColor = chosen.ambientGround;
}

void FogChanger::ApplyNow(int index) {
    (void)kReset;
    if (index < 0 || index >= static_cast<int>(Environmentlights.size())) return;
    Switch(index);
    RenderSettings::fogColor = Environmentlights[static_cast<size_t>(index)].fogColor;
    Camera* cam = _camera ? _camera.get() : Camera::main();
    if (cam) cam->backgroundColor = RenderSettings::fogColor;
}

void FogChanger::OnTriggerEnter(Collider& other) {
    if (!other.rootObject() || !other.rootObject()->CompareTag("Player")) return;
    int index = LightIndex(NextPatch);
    if (index >= static_cast<int>(Environmentlights.size())) return;
    Switch(index);
    // Entering a second volume mid-fade halts the first one's coroutine; entering the same volume
    // again restarts its own.
    if (Fading() && Fading().get() != this) Fading()->StopCoroutine("FadeFog");
    Fading() = this;
    StopCoroutine("FadeFog");
    StartCoroutine(FadeFog(index), "FadeFog");
}

Routine FogChanger::FadeFog(int index) {
    Color target = Environmentlights[static_cast<size_t>(index)].fogColor;
    if (!_camera) _camera = Camera::main();
    // Easing alone closes in without quite arriving, so the loop stops at a squared distance of
    // 1e-10 and the exact target is set afterwards.
    while (ColorDistance2(RenderSettings::fogColor, target) >= 1e-10f) {
        // A 0.02 s frame closes 5 * 0.02 = 0.1 of the remaining gap; the clamp keeps a frame
        // longer than 0.2 s from overshooting.
        RenderSettings::fogColor = Color::Lerp(RenderSettings::fogColor, target, std::clamp(5.0f * Time::deltaTime(), 0.0f, 1.0f));
        if (_camera) _camera->backgroundColor = RenderSettings::fogColor;
        co_await Wait::NextFrame();
    }
    RenderSettings::fogColor = target;
    if (_camera) _camera->backgroundColor = target;
}

}  // namespace orin
