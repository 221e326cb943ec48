#pragma once
// A tween set up on an object as scene data: moving platforms, spinning props, pulsing
// buttons. It builds its tween when it starts (playing at once when autoPlay) and keeps it
// after it finishes, so a scene event can Restart it (a trigger that replays a slide).
// Switching the component off pauses its motion; switching it on again resumes it (a prop
// whose tween component a trigger switches on starts moving then).
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/tween/tweens.h"
#include "platform/ui/ui_event.h"

namespace orin {

class TweenAnimation : public Component {
public:
    enum class Kind { Move, LocalMove, Rotate, LocalRotate, Scale, Fade, Color, Fill, AnchorPos, Path, LocalPath, PunchScale };

    Kind animationType = Kind::LocalMove;
    Vec3 endValueV3{};              // Move, LocalMove, Rotate (Euler), Scale, AnchorPos (x, y), PunchScale
    float endValueFloat = 0;        // Fade, Fill
    Color endValueColor{1, 1, 1, 1};
    std::vector<Vec3> pathPoints;   // Path, LocalPath
    PathOptions pathOptions;
    RotateMode rotateMode = RotateMode::Fast;
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = kDefaultEase;
    int loops = 1;                  // -1: for ever
    LoopType loopType = LoopType::Restart;
    bool isFrom = false;
    bool isRelative = false;
    bool autoPlay = true;
    bool realTime = false;
    std::string id;
    UiEvent<> onStart;
    UiEvent<> onStepComplete;
    UiEvent<> onComplete;

    // Back to the start and playing (builds the tween first if needed).
    void Restart();
    void Play();
    void Pause();
    void Rewind();
    void Complete();
    void Kill();
    bool IsPlaying() const { return tween_ && tween_->IsPlaying(); }
    const TweenPtr& tween() const { return tween_; }
    // Builds (or rebuilds) the tween from the fields.
    void CreateTween();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    TweenPtr tween_;
    bool pausedByDisable_ = false;
};

}  // namespace orin
