#include "content/environments/level_effects.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/launch_options.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/ui/rain_effect.h"
#include "platform/vehicle/car_controller.h"
#include "presentation/camera_angle_changer.h"
#include "presentation/camera_effect_handler.h"
#include "presentation/resolution_handler.h"
#include "presentation/skybox_switcher.h"
#include "stunt/level_table.h"

namespace orin {

void WhenReady::Update() {
    if (!when || !when()) return;
    auto fn = std::move(then);
    when = nullptr;
    SetEnabled(false);
    if (fn) fn();
}

bool LevelRains(int env, int levelNumber) {
    if (env == static_cast<int>(EnvironmentEnum::CITY)) return true;
    if (env == static_cast<int>(EnvironmentEnum::NIGHT)) return levelNumber % 2 == 0;
    return false;
}

namespace {

float Flat(const Vec3& a, const Vec3& b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Placements of the swung camera, as pivot offsets from the chase position (which sits about
// 6.5 m behind and 2 m above the car, looking at it): beside the car, low ahead of it looking
// back, and high above the take-off looking down on the flight.
void AddAngle(GameObject* parent, const char* name, Vec3 offset) {
    const Vec3 car{0, -1.1f, 6.5f};
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetLocalPosition(offset);
    g->transform().SetLocalRotation(Quat::LookRotation((car - offset).Normalized(), Vec3::Up()));
}

}  // namespace

int AddSlowMotionJumps(const Level_Data& level, int maxTriggers) {
    struct Jump {
        size_t at;
        float length;
    };
    std::vector<Jump> jumps;
    const auto& w = level.waypoints;
    for (size_t i = 0; i < w.size(); ++i) {
        if (w[i].kind != "takeoff") continue;
        for (size_t j = i + 1; j < w.size(); ++j)
            if (w[j].kind == "landing") {
                float len = Flat(w[i].position, w[j].position);
                if (len >= 45.0f) jumps.push_back({i, len});
                break;
            }
    }
    std::sort(jumps.begin(), jumps.end(), [](const Jump& a, const Jump& b) { return a.length > b.length; });
    if (static_cast<int>(jumps.size()) > maxTriggers) jumps.resize(static_cast<size_t>(maxTriggers));
    std::vector<std::shared_ptr<AudioClip>> voices;
    for (const char* name : {"vo_slowmo_1", "vo_slowmo_2", "vo_slowmo_3"})
        if (auto clip = AudioClip::Find(name)) voices.push_back(clip);
    int n = 0;
    for (const Jump& j : jumps) {
        const PathPoint& p = w[j.at];
        Vec3 next = j.at + 1 < w.size() ? w[j.at + 1].position : p.position + Vec3{0, 0, 1};
        Vec3 dir{next.x - p.position.x, 0, next.z - p.position.z};
        if (dir.Length() < 1e-3f) dir = {0, 0, 1};
        GameObject* go = GameObject::Create("SlowMotionJump" + std::to_string(++n));
        go->layer = LayerMask::IgnoreRaycast;
        // The volume starts a metre over the road: the car's body runs into it, its wheels never touch
        // it (a wheel's ray that met it would lift the car at the take-off).
        go->transform().SetPositionAndRotation(p.position + Vec3{0, 3.0f, 0}, Quat::LookRotation(dir.Normalized(), Vec3::Up()));
        auto* box = go->AddComponent<BoxCollider>(Vec3{std::max(8.0f, p.width + 4.0f), 4.0f, 5.0f});
        box->isTrigger = true;
        auto* src = go->AddComponent<AudioSource>();
        src->playOnAwake = false;
        src->outputAudioMixerGroup = AudioMixer::Group("Sfx");
        auto* changer = go->AddComponent<CameraAngleChanger>();
        // A third of normal speed for two seconds of game time: the flight, watched from aside.
        changer->slowDownTimeScale = 0.3f;
        changer->resetTime = 2.0f;
        changer->voiceOvers = voices;
        GameObject* angles = GameObject::Create("CameraPositions", go);
        AddAngle(angles, "Side", {7.5f, -0.6f, 6.0f});
        AddAngle(angles, "AheadLow", {-2.0f, -1.4f, 17.0f});
        AddAngle(angles, "HighAbove", {-6.0f, 6.0f, 1.0f});
        for (Transform* t : angles->transform().children()) changer->cameraPositionsToReach.emplace_back(t->gameObject());
    }
    return n;
}

void BuildLevelEffects(const Level_Data* level, int levelNumber, GameMode mode, SkyboxSwitcher* switcher, int ownEnv) {
    // The autopilot's runs are the levels' proofs, replayed frame for frame, and a slow-motion jump
    // changes how such a run flies (docs/environments.md): the autopilot plays without them.
    if (level && !LaunchOptions::Get().autoplay) AddSlowMotionJumps(*level);

    GameObject* fx = GameObject::Create("CameraEffects");
    fx->AddComponent<ResolutionHandler>();
    GameObject* rainObj = GameObject::Create("Rain", fx);
    auto* rain = rainObj->AddComponent<RainEffect>();
    rain->SetEnabled(false);
    auto* handler = fx->AddComponent<CameraEffectHandler>();
    handler->rainEffect = rain;
    auto* src = fx->AddComponent<AudioSource>();
    src->loop = true;
    src->volume = 0;
    src->playOnAwake = false;
    src->outputAudioMixerGroup = AudioMixer::Group("Sfx");
    handler->audioSource = src;
    handler->rainAudio = AudioClip::Find("rain_loop");
    handler->maxRainAudio = 0.7f;
    handler->rainTransitionTime = 10.0f;
    Ref<CameraEffectHandler> h(handler);
    handler->EnableRain.AddListener([h] {
        if (h) h->EnableRainEffect();
    });
    // The weather follows the world in force once the level has started (free mode draws one).
    Ref<SkyboxSwitcher> sw(switcher);
    auto* cue = fx->AddComponent<WhenReady>();
    (void)mode;
    cue->when = [] {
        GameObject* car = GameObject::FindWithTag("Player");
        auto* cc = car ? car->GetComponent<CarController>() : nullptr;
        return cc && cc->canControl;
    };
    cue->then = [h, sw, ownEnv, levelNumber] {
        int env = sw && sw->appliedEnvironment() ? sw->appliedEnvironment() : ownEnv;
        if (h && LevelRains(env, levelNumber)) h->RainEnabled();
    };
}

}  // namespace orin
