/*
 * Records the player's laps as evenly spaced poses and plays a kept lap back on a ghost car. While
 * recording, each fixed step first closes a lap that has just ended, keeps it if it is the
 * fastest, and then samples the running lap. While playing, each late update looks up the pose for
 * the followed racer's lap clock and moves the car there. Laps are kept as JSON, and the reader
 * checks every value before a lap is accepted.
 */
#include "platform/racing/ghost_car.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/files.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/racing/race_host.h"
#include "platform/racing/racer_statistics.h"

namespace orin {

RacerPose GhostLap::PoseAt(float t) const {
    if (poses.empty()) return {};
    if (sampleInterval <= 0 || t <= 0) return poses.front();
    float f = t / sampleInterval;
    size_t i = static_cast<size_t>(f);
    // Past the last sample there is nothing to blend towards, so the ghost holds the final pose.
    // This check also keeps i + 1 within the list below.
    if (i + 1 >= poses.size()) return poses.back();
    // With samples 0.1 s apart, t = 0.25 gives f = 2.5: halfway between poses 2 and 3.
    float k = f - static_cast<float>(i);
    RacerPose p;
    p.position = Vec3::LerpUnclamped(poses[i].position, poses[i + 1].position, k);
    p.rotation = Quat::Slerp(poses[i].rotation, poses[i + 1].rotation, k);
    return p;
}

std::string GhostLap::ToJson() const {
    nlohmann::ordered_json j;
    j["lapTime"] = lapTime;
    j["sampleInterval"] = sampleInterval;
    auto arr = nlohmann::ordered_json::array();
    for (const RacerPose& p : poses)
        arr.push_back({p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w});
    j["poses"] = std::move(arr);
    return j.dump();
}

std::optional<GhostLap> GhostLap::FromJson(const std::string& text) {
    // A ghost file is flat: an object holding one list of number lists.
    int depth = 0, deepest = 0;
    for (char c : text) {
        // Depth is counted before parsing, so deeply nested text is turned down early. What ToJson
        // writes reaches 3: the object, the pose list and one pose.
        if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}') --depth;
    }
    if (deepest > 4) return std::nullopt;
    // With exceptions off, bad text comes back as a discarded value instead of a throw.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    GhostLap lap;
    auto lt = j.find("lapTime");
    auto si = j.find("sampleInterval");
    auto ps = j.find("poses");
    if (lt == j.end() || !lt->is_number() || si == j.end() || !si->is_number() || ps == j.end() || !ps->is_array())
        return std::nullopt;
    lap.lapTime = lt->get<float>();
    lap.sampleInterval = si->get<float>();
    // The tests are written as "not inside the range" so that NaN, which fails every comparison,
    // is refused too.
    if (!(lap.lapTime > 0 && lap.lapTime < 36000) || !(lap.sampleInterval >= 0.01f && lap.sampleInterval <= 5.0f))
        return std::nullopt;
    for (auto& p : *ps) {
        if (!p.is_array() || p.size() != 7) return std::nullopt;
        float v[7];
        for (size_t i = 0; i < 7; ++i) {
            if (!p[i].is_number()) return std::nullopt;
            v[i] = p[i].get<float>();
            if (!std::isfinite(v[i])) return std::nullopt;
        }
        if (std::fabs(v[0]) > 1e6f || std::fabs(v[1]) > 1e6f || std::fabs(v[2]) > 1e6f) return std::nullopt;
        float q2 = v[3] * v[3] + v[4] * v[4] + v[5] * v[5] + v[6] * v[6];
        // A rotation of almost zero length cannot be normalised, and the squares of finite numbers
        // can still overflow to infinity.
        if (!(q2 > 1e-6f) || !std::isfinite(q2)) return std::nullopt;
        RacerPose pose{{v[0], v[1], v[2]}, Quat{v[3], v[4], v[5], v[6]}.Normalized()};
        lap.poses.push_back(pose);
    }
    if (lap.poses.empty()) return std::nullopt;
    return lap;
}

bool GhostCar::LoadStored() {
    // Set before anything can fail, so that Start does not read the file again after an earlier
    // call, even one that found nothing.
    loaded_ = true;
    if (filePath.empty()) return false;
    std::error_code ec;
    if (!std::filesystem::exists(filePath, ec)) return false;
    auto text = files::ReadFile(filePath);
    if (!text) return false;
    auto lap = GhostLap::FromJson(*text);
    if (!lap) {
        Log::Warning("The ghost lap " + filePath.string() + " could not be read; it is ignored");
        return false;
    }
    best_ = std::move(*lap);
    return true;
}

void GhostCar::Start() {
    if (mode != Mode::Recording) return;
    current_.sampleInterval = sampleInterval;
    if (!loaded_) LoadStored();
    if (best_)
        if (RaceHost* host = RaceHost::Active()) host->CreateGhostVehicle(gameObject());
}

void GhostCar::StartGhost(const GhostLap& lap, RacerStatistics* followRacer) {
    mode = Mode::Playing;
    playing_ = lap;
    follow = followRacer;
    if (auto* rb = GetComponent<Rigidbody>()) {
        // A kinematic body without collision detection is neither pushed about nor hit, so cars
        // pass through the ghost.
        rb->isKinematic = true;
        rb->detectCollisions = false;
    }
    // Places the ghost at once instead of leaving it at its spawn point until the next late
    // update. Mode, lap and racer must be set before this.
    LateUpdate();
}

void GhostCar::Sample(float lapTime) {
    // Pose k is due at k x sampleInterval, so the list's size tells when the next one is due: with
    // 3 poses at 0.1 s, that is 0.3 s. The loop fills every slot that has come due, which keeps
    // index and time in step when a fixed step spans several; the small margin absorbs rounding.
    while (static_cast<float>(current_.poses.size()) * sampleInterval <= lapTime + 1e-4f) {
        RacerPose p;
        if (auto* rb = GetComponent<Rigidbody>()) {
            p.position = rb->position();
            p.rotation = rb->rotation();
        } else {
            p.position = transform().position();
            p.rotation = transform().rotation();
        }
        current_.poses.push_back(p);
        if (current_.poses.size() > 200000) break;
    }
}

void GhostCar::FixedUpdate() {
    if (mode != Mode::Recording) return;
    RaceHost* host = RaceHost::Active();
    auto* stats = GetComponent<RacerStatistics>();
    if (!host || !stats || !host->isRaceStarted()) return;
    // One more lap time than last seen means a lap has ended. The recording is closed before
    // Sample runs below, so the new lap's first poses do not land in the old one.
    if (stats->lapTimes.size() > lapsSeen_) {
        lapsSeen_ = stats->lapTimes.size();
        GhostLap done = std::move(current_);
        done.lapTime = stats->lapTimes.back();
        done.sampleInterval = sampleInterval;
        current_ = GhostLap{};
        current_.sampleInterval = sampleInterval;
        // An equal time does not replace the kept lap.
        if (!done.poses.empty() && (!best_ || done.lapTime < best_->lapTime)) {
            best_ = std::move(done);
            if (!filePath.empty()) {
                files::EnsureDirectory(filePath.parent_path());
                // A failed write only warns; the lap still serves as the best one for this
                // session.
                if (!files::WriteFileAtomic(filePath, best_->ToJson())) Log::Warning("Could not keep the ghost lap");
            }
            host->CreateGhostVehicle(gameObject());
        }
    }
    if (!stats->finished && !stats->knockedOut) Sample(stats->lapTime);
}

void GhostCar::LateUpdate() {
    if (mode != Mode::Playing || playing_.poses.empty()) return;
    float t = follow ? follow->lapTime : 0.0f;
    // Once the racer has finished, the ghost goes to the end of its own lap. With no racer to
    // follow, it stays on the first pose.
    if (follow && follow->finished) t = playing_.lapTime;
    RacerPose p = playing_.PoseAt(std::min(t, playing_.lapTime));
    if (auto* rb = GetComponent<Rigidbody>()) {
        // The body is moved along with the transform so that the two hold the same pose.
        rb->SetPosition(p.position);
        rb->SetRotation(p.rotation);
    }
    transform().SetPositionAndRotation(p.position, p.rotation);
}

}  // namespace orin
