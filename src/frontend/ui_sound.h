#pragma once
// Sounds of the front-end controls: a click source played on a press, and the ticking a label
// makes while text is typed into it.
namespace orin {

class Component;
class Text;

class UiSound {
public:
    // Plays the sound source component `source` once, if there is one.
    static void Play(Component* source);
    // The label's own typing sound for `seconds`, if the label is active and has one.
    static void PlayWhileTyping(Text* label, float seconds);
};

}  // namespace orin
