#pragma once
// Sounds of the front-end controls: the click of a press, a click source of a screen, and the
// ticking a label makes while text is typed into it.
namespace orin {

class Component;
class Text;

class UiSound {
public:
    // The standard button click, heard the same everywhere on the screen.
    static void Click();
    // Plays the sound source component `source` once, if there is one.
    static void Play(Component* source);
    // The label's own sound (an AudioSource on its object) for `seconds`, if the label is active.
    static void PlayWhileTyping(Text* label, float seconds);
    // Gives a label its typing sound: a soft, quick tick looped while text types in.
    static void AddTypingSound(Text* label);
};

}  // namespace orin
