/*
 * Moves a play head through one controller state at a time and poses the object there. Play picks
 * the state and shows its first pose at once; Update then advances the time, wraps or ends it, and
 * samples the clip. The clip is looked up again by name each time, so a state that vanishes from
 * the controller ends the playing.
 */
#include "platform/animation/animation_player.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace orin {

const AnimationClip* AnimationPlayer::Clip() const { return controller ? controller->Find(state_) : nullptr; }

bool AnimationPlayer::Play(const std::string& state, float normalizedTime) {
    const AnimationClip* clip = controller ? controller->Find(state) : nullptr;
    if (!clip) {
        Log::Warning("Animation state '" + state + "' not found on " + gameObject()->name);
        return false;
    }
    state_ = state;
    time_ = clip->length() * mathf::Clamp01(normalizedTime);
    loops_ = 0;
    playing_ = true;
    clip->Sample(*gameObject(), time_);
    return true;
}

void AnimationPlayer::Stop() { playing_ = false; }

float AnimationPlayer::normalizedTime() const {
    const AnimationClip* clip = Clip();
    float len = clip ? clip->length() : 0;
    // A missing or zero-length clip counts as fully played.
    return len > 0 ? mathf::Clamp01(time_ / len) : 1.0f;
}

void AnimationPlayer::OnEnable() {
    // Enabling during play keeps the current state and time instead of starting over.
    if (controller && !controller->defaultState.empty() && !playing_) Play(controller->defaultState);
}

void AnimationPlayer::Update() {
    if (!playing_) return;
    const AnimationClip* clip = Clip();
    if (!clip) {
        playing_ = false;
        return;
    }
    float dt = realTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // The play head only moves forward: a negative parameter holds the pose.
    float k = clip->speedParameter.empty() ? 1.0f : std::max(0.0f, GetFloat(clip->speedParameter, 1.0f));
    time_ += dt * speed * k;
    float len = clip->length();
    bool finished = false;
    if (time_ >= len) {
        if (clip->loop && len > 0) {
            // One long step may span several rounds: a time of 5 s in a 2 s clip adds 2 loops and
            // leaves 1 s.
            loops_ += static_cast<int>(time_ / len);
            time_ = std::fmod(time_, len);
        } else {
            time_ = len;
            finished = true;
        }
    }
    clip->Sample(*gameObject(), time_);
    if (finished) {
        // Cleared before the callback, so a Play called from it stays in force.
        playing_ = false;
        if (onStateComplete) onStateComplete(state_);
    }
}

}  // namespace orin
