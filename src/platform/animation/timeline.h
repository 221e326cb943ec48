#pragma once
// A timeline: a cut scene laid out in time on one object. Activation clips show an object for a
// stretch of time (a virtual camera for a shot, a prop, a caption) and hide it outside it;
// signals call game code once when the play head passes them. Enabling the object plays it from
// the start (unless playOnEnable is off); it runs on game time, so a pause holds it and a time
// scale speeds it up or slows it down. JumpToEnd skips the rest: every signal not yet called
// is called in order and the clips are left as at the end.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class Timeline : public Component {
public:
    struct Activation {
        Ref<GameObject> target;
        float start = 0, end = 0;  // shown while start <= time < end
    };
    struct Signal {
        float time = 0;
        std::string name;
        std::function<void()> call;
        bool fired = false;
    };

    float duration = 0;  // seconds; grows to cover clips and signals added later
    bool playOnEnable = true;
    bool realTime = false;
    std::function<void()> onStopped;  // after the end is reached or JumpToEnd

    void AddActivation(GameObject* target, float start, float end);
    void AddSignal(float time, std::string name, std::function<void()> call);
    const std::vector<Signal>& signals() const { return signals_; }

    void Play();
    void Stop();
    void JumpToEnd();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }

    void OnEnable() override;
    void Update() override;

private:
    void Evaluate();
    void FireUpTo(float t, bool all);
    void Finish();
    std::vector<Activation> clips_;
    std::vector<Signal> signals_;
    float time_ = 0;
    bool playing_ = false;
};

}  // namespace orin
