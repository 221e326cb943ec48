/*
 * Steers the player's car by looking at the manager's phase once per frame and attaching or
 * removing a driver to match. DriveAlong builds a path object and attaches an Autopilot to it,
 * Drop takes both away, and driving_ records which kind of run is active. A change of run always
 * passes through Drop and a skipped frame before the next DriveAlong. The panels are answered
 * through the manager's own calls after a short wait.
 */
#include "stunt/lobby/lobby_autopilot.h"

#include "platform/engine/engine.h"
#include "platform/engine/launch_options.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/waypoint_path.h"
#include "stunt/autopilot.h"
#include "stunt/lobby/free_mode_manager.h"

namespace orin {

bool LobbyAutopilot::Requested() { return LaunchOptions::Get().autoplay; }

// The first portal not cleared wins, so with 1 and 2 cleared and 3 open it returns 3, even if
// later ones are cleared.
int LobbyAutopilot::TargetPortal() {
    for (int k = 1; k <= FreeModeManager::kPortals; ++k)
        if (!FreeModeManager::PortalCleared(k)) return k;
    return 1;
}

void LobbyAutopilot::Start() { startedAt_ = Time::unscaledTime(); }

void LobbyAutopilot::OnDestroy() {
    // The path is a separate object, not a child component, so it has to be destroyed explicitly.
    if (path_) GameObject::Destroy(path_.get());
}

void LobbyAutopilot::Drop() {
    if (auto* pilot = gameObject()->GetComponent<Autopilot>()) GameObject::Destroy(pilot);
    if (auto* ai = gameObject()->GetComponent<AICarController>()) GameObject::Destroy(ai);
    if (path_) GameObject::Destroy(path_.get());
    path_.reset();
    driving_ = Driving::None;
    // Update sits out one frame, so a new driver is not attached beside the old one still awaiting
    // destruction.
    waitFrame_ = true;
}

void LobbyAutopilot::DriveAlong(const std::vector<PathPoint>& points, const Level_Data* level, Driving what) {
    // The extension below needs two points for a direction. Returning early leaves driving_ at
    // None, so Update tries again.
    if (points.size() < 2) return;
    GameObject* go = GameObject::Create(what == Driving::Level ? "PortalLevelPath" : "LobbyRoute");
    auto* path = go->AddComponent<WaypointPath>();
    path->closed = false;
    std::vector<Vec3> pts;
    std::vector<float> limits;
    for (const PathPoint& w : points) {
        pts.push_back(w.position);
        // Speeds go from m/s to km/h, so 20 becomes 72; an entry without a positive speed gets 0.
        limits.push_back(w.speed > 0 ? w.speed * 3.6f : 0.0f);
    }
    // On a little past the last point, so the driver keeps going through the gate or portal.
    Vec3 a = pts[pts.size() - 2], b = pts.back();
    Vec3 dir = (b - a).Normalized();
    for (int i = 1; i <= 3; ++i) {
        // Adds points 12, 24 and 36 units beyond the end, each repeating the last limit so both
        // lists stay equally long.
        pts.push_back(b + dir * (12.0f * static_cast<float>(i)));
        limits.push_back(limits.back());
    }
    path->SetPoints(pts);
    path->speedLimits = limits;
    path_ = go;
    Level_Data course;
    if (level) course = *level;
    else course.waypoints = points;
    Autopilot::Attach(gameObject(), &course, path);
    driving_ = what;
}

void LobbyAutopilot::Update() {
    FreeModeManager* m = manager.get();
    if (!m || m->leaving()) return;
    using Phase = FreeModeManager::Phase;
    Phase phase = m->phase();
    // lastPhase_ starts at -1, which matches no phase, so the first pass also starts the timer.
    if (static_cast<int>(phase) != lastPhase_) {
        lastPhase_ = static_cast<int>(phase);
        phaseSince_ = Time::unscaledTime();
    }
    double inPhase = Time::unscaledTime() - phaseSince_;
    if (waitFrame_) {
        waitFrame_ = false;
        return;
    }
    switch (phase) {
        case Phase::Roaming: {
            if (driving_ == Driving::ToPortal) break;
            if (driving_ != Driving::None) {
                Drop();
                break;
            }
            // Like a player, it sets off once the portals have come alive.
            if (Time::unscaledTime() - startedAt_ < 2.2 || !m->routeToPortal) break;
            DriveAlong(m->routeToPortal(gameObject()->transform().position(), TargetPortal()), nullptr, Driving::ToPortal);
            break;
        }
        case Phase::InPortalLevel: {
            // A different entry means another level was placed, so the old driver is dropped
            // before its line is replaced.
            if (driving_ == Driving::Level && entry_ == m->currentEntry()) break;
            if (driving_ != Driving::None) {
                Drop();
                break;
            }
            entry_ = m->currentEntry();
            if (entry_ >= 0 && entry_ < static_cast<int>(m->Levels.size())) {
                const Level_Data& level = m->Levels[static_cast<size_t>(entry_)].level;
                DriveAlong(level.waypoints, &level, Driving::Level);
            }
            break;
        }
        case Phase::Transfer:
        case Phase::Return:
            if (driving_ != Driving::None) Drop();
            break;
        case Phase::Offer:
            // A good player takes the coins and drives on rather than watching an ad.
            if (inPhase > 1.0) m->SkipCountdownTimer();
            break;
        case Phase::Result:
            if (inPhase > 1.5) m->Next();
            break;
        case Phase::Failed:
            if (driving_ != Driving::None) Drop();
            else if (inPhase > 1.5) {
                // Forgets the entry; the level's driver is attached afresh once the phase is
                // InPortalLevel again.
                entry_ = -1;
                m->RetryPortalLevel();
            }
            break;
    }
}

}  // namespace orin
