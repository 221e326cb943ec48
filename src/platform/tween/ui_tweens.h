#pragma once
// Tween shortcuts for UI objects. Each links to (and targets) the component it animates, so
// Tweens::Kill(image) stops the image's tweens and a destroyed label ends its typing. A null
// component gives a tween that never runs or calls back.
#include <string>

#include "platform/tween/tweens.h"

namespace orin {

class Graphic;
class Image;
class Text;
class CanvasGroup;
class RectTransform;

namespace Tweens {
TweenPtr Fade(Graphic* g, float toAlpha, float duration);
TweenPtr Fade(CanvasGroup* g, float toAlpha, float duration);
TweenPtr ColorTo(Graphic* g, const Color& to, float duration);
TweenPtr Fill(Image* image, float toAmount, float duration);
// Types `text` into the label from empty over the duration; mark-up is never split.
TweenPtr TypeText(Text* label, std::string text, float duration, bool richText = true);
TweenPtr AnchorPos(RectTransform* rt, Vec2 to, float duration);
TweenPtr AnchorPosX(RectTransform* rt, float to, float duration);
TweenPtr AnchorPosY(RectTransform* rt, float to, float duration);
TweenPtr SizeDelta(RectTransform* rt, Vec2 to, float duration);
}  // namespace Tweens

}  // namespace orin
