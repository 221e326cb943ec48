/*
 * Builds a tween from the component's fields and ties its playback to the component's life.
 * CreateTween picks the tween for animationType, applies the common settings and forwards the
 * tween's callbacks to the component's events. The other methods steer the resulting tween_, which
 * is kept after it finishes so that it can be replayed. Changed fields have no effect on an
 * existing tween until CreateTween runs again.
 */
#include "platform/tween/tween_animation.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace orin {

// The old tween is killed without completing, so rebuilding does not raise onComplete. Fade
// prefers a Graphic and falls back to a CanvasGroup; when the needed component is absent, tween_
// stays null and only a warning is logged.
void TweenAnimation::CreateTween() {
    if (tween_) tween_->Kill();
    tween_.reset();
    Transform& t = transform();
    switch (animationType) {
        case Kind::Move: tween_ = Tweens::Move(t, endValueV3, duration); break;
        case Kind::LocalMove: tween_ = Tweens::LocalMove(t, endValueV3, duration); break;
        case Kind::Rotate: tween_ = Tweens::Rotate(t, endValueV3, duration, rotateMode); break;
        case Kind::LocalRotate: tween_ = Tweens::LocalRotate(t, endValueV3, duration, rotateMode); break;
        case Kind::Scale: tween_ = Tweens::Scale(t, endValueV3, duration); break;
        case Kind::PunchScale: tween_ = Tweens::PunchScale(t, endValueV3, duration); break;
        case Kind::Path: tween_ = Tweens::Path(t, pathPoints, duration, pathOptions); break;
        case Kind::LocalPath: tween_ = Tweens::LocalPath(t, pathPoints, duration, pathOptions); break;
        case Kind::Fade:
            if (auto* g = GetComponent<Graphic>()) tween_ = Tweens::Fade(g, endValueFloat, duration);
            else if (auto* cg = GetComponent<CanvasGroup>()) tween_ = Tweens::Fade(cg, endValueFloat, duration);
            break;
        case Kind::Color:
            if (auto* g = GetComponent<Graphic>()) tween_ = Tweens::ColorTo(g, endValueColor, duration);
            break;
        case Kind::Fill:
            if (auto* img = GetComponent<Image>()) tween_ = Tweens::Fill(img, endValueFloat, duration);
            break;
        case Kind::AnchorPos:
            if (auto* rt = GetComponent<RectTransform>()) tween_ = Tweens::AnchorPos(rt, {endValueV3.x, endValueV3.y}, duration);
            break;
    }
    if (!tween_) {
        Log::Warning("TweenAnimation on " + name() + " has nothing to animate");
        return;
    }
    // PunchScale keeps the ease it was created with; the ease field is ignored for it.
    if (animationType != Kind::PunchScale) tween_->SetEase(ease);
    tween_->SetDelay(delay)->SetLoops(loops, loopType)->SetRealTime(realTime)->SetAutoKill(false)->SetLink(this);
    if (!id.empty()) tween_->SetId(id);
    if (isRelative) tween_->SetRelative(true);
    Ref<TweenAnimation> self(this);
    tween_->OnStart([self] { if (self) self->onStart.Invoke(); });
    tween_->OnStepComplete([self] { if (self) self->onStepComplete.Invoke(); });
    tween_->OnComplete([self] { if (self) self->onComplete.Invoke(); });
    // Comes after SetRelative, since From reads that flag at once. The value jumps to the start
    // here even when autoPlay is off and the tween is paused next.
    if (isFrom) tween_->From();
    if (!autoPlay) tween_->Pause();
}

// Play or Restart may already have built the tween before Start; building again would throw that
// run away.
void TweenAnimation::Start() {
    if (!tween_) CreateTween();
}

// Resumes only what OnDisable paused; a tween paused by hand stays paused.
void TweenAnimation::OnEnable() {
    if (tween_ && tween_->IsActive() && pausedByDisable_) tween_->Play();
    pausedByDisable_ = false;
}

void TweenAnimation::OnDisable() {
    if (tween_ && tween_->IsPlaying()) {
        tween_->Pause();
        pausedByDisable_ = true;
    }
}

// A missing or killed tween is rebuilt, with autoPlay forced on for the moment so that CreateTween
// does not leave it paused. A live one is replayed with its delay, from the start values it
// already has.
void TweenAnimation::Restart() {
    if (!tween_ || !tween_->IsActive()) {
        bool keep = autoPlay;
        autoPlay = true;
        CreateTween();
        autoPlay = keep;
        return;
    }
    tween_->Restart();
}

// A tween that was killed from elsewhere is still held here and stays dead; Restart or CreateTween
// replaces it.
void TweenAnimation::Play() {
    if (!tween_) CreateTween();
    if (tween_) tween_->Play();
}

void TweenAnimation::Pause() {
    if (tween_) tween_->Pause();
}

void TweenAnimation::Rewind() {
    if (tween_) tween_->Rewind();
}

void TweenAnimation::Complete() {
    if (tween_) tween_->Complete();
}

// Dropping the pointer lets a later Play build a fresh tween.
void TweenAnimation::Kill() {
    if (tween_) tween_->Kill();
    tween_.reset();
}

void TweenAnimation::OnDestroy() { Kill(); }

}  // namespace orin
