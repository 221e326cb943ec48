#pragma once
// Records every racer's pose each physics step from the start of the race and plays the race
// back: during playback the cars are held (kinematic, their controllers off) and moved to the
// recorded poses one step at a time, so the replay shows exactly what happened. Playback loops
// until stopped.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace orin {

struct RacerPose {
    Vec3 position;
    Quat rotation;
};

class ReplayRecorder : public Component {
public:
    enum class State { Idle, Recording, Playing, Paused };

    int maxFrames = 50 * 60 * 20;  // 20 minutes at 50 steps a second
    bool loopPlayback = true;

    void SetRacers(const std::vector<GameObject*>& racers);
    void StartRecording();
    void StopRecording();
    void Play();   // from the start
    void Pause();
    void Stop();   // back to Idle; the cars stay where the replay left them
    State state() const { return state_; }
    void SetState(State s);
    int frameCount() const { return static_cast<int>(frames_.size()); }
    int playFrame() const { return playFrame_; }
    float progress() const;
    const std::vector<Ref<GameObject>>& racers() const { return racers_; }
    // Frame f's pose of racer r.
    const RacerPose& PoseAt(int frame, int racer) const;
    int racerCount() const { return static_cast<int>(racers_.size()); }

    void FixedUpdate() override;

private:
    void Hold(GameObject* car);
    void Apply(int frame);
    std::vector<Ref<GameObject>> racers_;
    std::vector<std::vector<RacerPose>> frames_;
    State state_ = State::Idle;
    int playFrame_ = 0;
};

}  // namespace orin
