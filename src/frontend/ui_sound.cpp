#include "frontend/ui_sound.h"

namespace orin {

// The audio facility is not part of the game yet: until it is, the controls are silent.
void UiSound::Play(Component* /*source*/) {}
void UiSound::PlayWhileTyping(Text* /*label*/, float /*seconds*/) {}

}  // namespace orin
