/*
 * Builds the driving line and the cameras a stunt scene is put together from. The path takes the
 * level's waypoints and speeds, and an open course is lengthened along its last segment. The
 * driving camera and the countdown object are both returned hidden and already linked to each
 * other, so the caller stores them and later shows the countdown.
 */
#include "content/scenes/level_scene_parts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/waypoint_path.h"
#include "stunt/level_table.h"
#include "stunt/race_start_count_down.h"

namespace orin {

namespace {

Camera* AddCountdownCamera(GameObject* container, const std::string& name, const Vec3& at, const Vec3& lookAt) {
    GameObject* go = GameObject::Create(name, container);
    go->transform().SetLocalPosition(at);
    go->transform().SetLocalRotation(Quat::LookRotation((lookAt - at).Normalized(), Vec3::Up()));
    auto* cam = go->AddComponent<Camera>();
    cam->depth = 2;
    cam->fieldOfView = 55;
    cam->farClipPlane = 1800;
    go->SetActive(false);
    return cam;
}

}  // namespace

WaypointPath* BuildLevelPath(const Level_Data& level, float runOutMinKmh) {
    if (level.waypoints.size() < 2) return nullptr;
    GameObject* go = GameObject::Create("WaypointPath");
    auto* path = go->AddComponent<WaypointPath>();
    path->closed = level.closedLoop;
    std::vector<Vec3> pts;
    std::vector<float> limits;
    for (auto& w : level.waypoints) {
        pts.push_back(w.position);
        // Level speeds are in m/s and path limits in km/h: 20 becomes 72. Zero or less becomes 0,
        // meaning no limit.
        limits.push_back(w.speed > 0 ? w.speed * 3.6f : 0.0f);
    }
    if (!level.closedLoop) {
        Vec3 a = pts[pts.size() - 2], b = pts.back();
        Vec3 dir = (b - a).Normalized();
        const float last = limits.back();
        // A last limit of 50 with a minimum of 80 gives 80, and one of 90 stays 90. A last point
        // without a limit stays without one.
        const float runOut = runOutMinKmh > 0 && last > 0 ? std::max(last, runOutMinKmh) : last;
        for (int i = 1; i <= 3; ++i) {
            // Adds points 12, 24 and 36 m past the end, each with its own limit so both lists stay
            // equally long.
            pts.push_back(b + dir * (12.0f * static_cast<float>(i)));
            limits.push_back(runOut);
        }
    }
    path->SetPoints(pts);
    path->speedLimits = limits;
    return path;
}

LevelCameras BuildLevelCameras() {
    LevelCameras out;
    out.driving = GameObject::Create("DrivingCamera");
    out.carCamera = out.driving->AddComponent<CarCamera>();
    if (Camera* cam = out.carCamera->camera()) {
        cam->farClipPlane = 1800;
        cam->gameObject()->tag = "MainCamera";
    }
    out.driving->SetActive(false);

    out.countdownObject = GameObject::Create("CountDownCamera");
    // Hidden before the countdown component is added, since showing this object is what starts it.
    out.countdownObject->SetActive(false);
    out.countdown = out.countdownObject->AddComponent<RaceStartCountDown>();
    GameObject* cams = GameObject::Create("CountdownCams", out.countdownObject);
    out.countdown->countdownCamsContainer = cams;
    out.countdown->cam1 = AddCountdownCamera(cams, "Cam1", {3.2f, 0.9f, 6.5f}, {0, 0.7f, 0});
    out.countdown->cam2 = AddCountdownCamera(cams, "Cam2", {-6.5f, 1.8f, -1.0f}, {0, 0.8f, 0.5f});
    out.countdown->cam3 = AddCountdownCamera(cams, "Cam3", {0.6f, 3.4f, -8.5f}, {0, 1.0f, 3.0f});
    out.countdown->drivingCamera = out.driving;
    return out;
}

}  // namespace orin
