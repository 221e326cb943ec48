#pragma once
// The time trial's ghost. On the player's car it records the lap being driven (a pose every
// `sampleInterval` seconds of lap time) and, when a lap beats the best ghost kept for the
// track, keeps that lap in its file (next to the save) and asks the race host for a ghost car.
// On the ghost car it plays a kept lap back in step with the player's lap clock, as a car the
// others pass through. A ghost file that cannot be read is ignored (and replaced by the next
// best lap).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/racing/replay_recorder.h"

namespace orin {

class RacerStatistics;

struct GhostLap {
    float lapTime = 0;
    float sampleInterval = 0.1f;
    std::vector<RacerPose> poses;  // pose k at lap time k x sampleInterval

    // The pose at a lap time, between the two samples around it.
    RacerPose PoseAt(float t) const;
    std::string ToJson() const;
    static std::optional<GhostLap> FromJson(const std::string& text);
};

class GhostCar : public Component {
public:
    enum class Mode { Recording, Playing };
    Mode mode = Mode::Recording;
    std::filesystem::path filePath;  // where the track's best ghost lap is kept (empty: not kept)
    float sampleInterval = 0.1f;
    Ref<RacerStatistics> follow;     // playing: whose lap clock the ghost keeps step with

    // Recording side.
    const std::optional<GhostLap>& bestLap() const { return best_; }
    // Reads the kept lap; returns whether there was one.
    bool LoadStored();
    // Playing side: the ghost's start operation.
    void StartGhost(const GhostLap& lap, RacerStatistics* followRacer);
    const GhostLap& playing() const { return playing_; }

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void Sample(float lapTime);
    std::optional<GhostLap> best_;
    GhostLap current_;
    GhostLap playing_;
    size_t lapsSeen_ = 0;
    bool loaded_ = false;
};

}  // namespace orin
