/*
 * Fades a full-screen image by tweening its alpha, with one surviving instance held in a slot that
 * an engine reset hook empties. Start claims the slot, so Instance gives null until a fader has
 * started. Every fade goes through DoFade, which keeps the one current tween; FadeInOut runs two
 * of them from a coroutine, with an action in between.
 */
#include "core/screen_fader.h"

#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/image.h"

namespace orin {

namespace {
Ref<ScreenFader>& Slot() {
    static Ref<ScreenFader> instance;
    return instance;
}
const bool kResetRegistered = [] {
    Engine::AddResetHook([] { Slot().reset(); });
    return true;
}();

// The parent, if there is one, is what gets kept or destroyed, so the fader shares the fate of the
// object holding it.
GameObject* Keeper(GameObject* go) {
    GameObject* parent = go->parentObject();
    return parent ? parent : go;
}
}  // namespace

ScreenFader* ScreenFader::Instance() {
    (void)kResetRegistered;
    return Slot().get();
}

void ScreenFader::Start() {
    if (Slot() && Slot().get() != this) {
        GameObject::Destroy(Keeper(gameObject()));
        return;
    }
    Slot() = Ref<ScreenFader>(this);
    GameObject::DontDestroyOnLoad(Keeper(gameObject()));
    if (Image* img = _image.get()) img->SetEnabled(false);
}

void ScreenFader::OnDestroy() {
    // A duplicate removed by Start also ends up here; the check keeps it from emptying the
    // survivor's slot.
    if (Slot().get() == this) Slot().reset();
}

void ScreenFader::FadeIn(float duration, std::function<void()> onEnd, bool disableFaderOnEnd) {
    DoFade(0.0f, 1.0f, duration, std::move(onEnd), disableFaderOnEnd);
}

void ScreenFader::FadeOut(float duration, std::function<void()> onEnd, bool disableFaderOnEnd) {
    DoFade(1.0f, 0.0f, duration, std::move(onEnd), disableFaderOnEnd);
}

void ScreenFader::DoFade(float from, float to, float duration, std::function<void()> onEnd, bool disableFaderOnEnd) {
    Image* img = _image.get();
    if (!img) {
        // With no image the callback still runs, at once, so whatever waits for the fade goes on.
        if (onEnd) onEnd();
        return;
    }
    if (tween_) tween_->Kill();
    img->SetEnabled(true);
    img->color = img->color.WithAlpha(from);
    Ref<Image> image(img);
    tween_ = Tweens::Fade(img, to, duration)->SetRealTime()->OnComplete([image, disableFaderOnEnd, onEnd] {
        if (image && disableFaderOnEnd) image->SetEnabled(false);
        if (onEnd) onEnd();
    });
}

void ScreenFader::FadeInOut(float duration, float inBwDelay, std::function<void()> inBwAction,
                            std::function<void()> onEnd) {
    StopCoroutine("FadeInOut");
    StartCoroutine(FadeInOutRoutine(duration, inBwDelay, std::move(inBwAction), std::move(onEnd)), "FadeInOut");
}

Routine ScreenFader::FadeInOutRoutine(float duration, float inBwDelay, std::function<void()> inBwAction,
                                      std::function<void()> onEnd) {
    float half = duration / 2.0f;
    DoFade(0.0f, 1.0f, half, nullptr, false);
    // With duration 1 and inBwDelay 0.5 at normal game speed: covered at 0.5 s, action at 1.0 s,
    // revealed at 1.5 s.
    co_await Wait::Seconds(inBwDelay + half);
    if (inBwAction) inBwAction();
    DoFade(1.0f, 0.0f, half, std::move(onEnd), true);
}

}  // namespace orin
