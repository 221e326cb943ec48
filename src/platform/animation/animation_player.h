#pragma once
// Plays the states of an animation controller on its object: a ramp panel flipping up, a
// camera flying over a level. Enabling the player starts the controller's default state (if it
// has one); Play switches state. Runs in Update, on game time unless realTime is set.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/animation/animation_clip.h"
#include "platform/engine/component.h"

namespace orin {

class AnimationPlayer : public Component {
public:
    std::shared_ptr<const AnimationController> controller;
    float speed = 1;
    bool realTime = false;
    // Called once when a state that does not loop reaches its end.
    std::function<void(const std::string&)> onStateComplete;

    // Starts a state of the controller from its beginning (normalizedTime 0..1 to start later).
    // An unknown state logs a warning and changes nothing.
    bool Play(const std::string& state, float normalizedTime = 0);
    void Stop();
    bool IsPlaying() const { return playing_; }
    const std::string& currentState() const { return state_; }
    float stateTime() const { return time_; }
    // Share of the current state played, 0..1 (a loop counts from its last restart).
    float normalizedTime() const;
    int completedLoops() const { return loops_; }
    // Float parameters of the controller: a state whose speedParameter names one plays at
    // speed × that value (1 while it is unset).
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name, float fallback = 0) const {
        auto it = floats_.find(name);
        return it == floats_.end() ? fallback : it->second;
    }

    void OnEnable() override;
    void Update() override;

private:
    const AnimationClip* Clip() const;
    std::string state_;
    float time_ = 0;
    int loops_ = 0;
    bool playing_ = false;
    std::map<std::string, float> floats_;
};

}  // namespace orin
