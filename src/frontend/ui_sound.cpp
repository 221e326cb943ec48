/*
 * Plays front-end sounds through audio sources that are looked up or created when needed. Clicks
 * share one source found by its object's name, while the typing tick belongs to the label:
 * PlayWhileTyping does nothing until the label has a source with a clip, such as the one
 * AddTypingSound gives it.
 */
#include "frontend/ui_sound.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/text.h"

namespace orin {

void UiSound::Click() {
    // One two-dimensional source per scene carries every click.
    GameObject* go = GameObject::Find("UiSounds");
    if (!go) go = GameObject::Create("UiSounds");
    auto* source = go->GetComponent<AudioSource>();
    if (!source) {
        source = go->AddComponent<AudioSource>();
        source->ignoreListenerPause = true;  // a paused game's menu still answers its presses
    }
    source->PlayOneShot(AudioClip::Find("UiClick"), 0.8f);
}

void UiSound::Play(Component* source) {
    // A null pointer or a component of another type casts to null and is ignored.
    if (auto* s = dynamic_cast<AudioSource*>(source)) s->Play();
}

void UiSound::PlayWhileTyping(Text* label, float seconds) {
    if (!label || !label->gameObject()->activeInHierarchy()) return;
    auto* source = label->GetComponent<AudioSource>();
    if (!source || !source->clip) return;
    source->loop = true;
    source->Play();
    // The label may be destroyed before the time is up, so the callback holds a Ref and tests it
    // before stopping the loop.
    Ref<AudioSource> ref(source);
    Tweens::DelayedCall(seconds, [ref] {
        if (ref) ref->Stop();
    }, true)->SetLink(source);
}

void UiSound::AddTypingSound(Text* label) {
    // A label that already has a source keeps it with its own clip and volume, so a repeated call
    // adds no second one.
    if (!label || label->GetComponent<AudioSource>()) return;
    auto* s = label->gameObject()->AddComponent<AudioSource>();
    s->clip = AudioClip::Find("UiClick");
    s->volume = 0.25f;
    s->pitch = 1.8f;
}

}  // namespace orin
