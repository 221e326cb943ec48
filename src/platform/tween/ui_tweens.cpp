/*
 * Animates fields of UI components by handing small getters and setters to On, which makes the
 * component both target and link and starts the tween. The lambdas hold raw component pointers, so
 * that link matters: it ends the tween when the component goes. A null component is caught before
 * any lambda can run.
 */
#include "platform/tween/ui_tweens.h"

#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace orin::Tweens {

namespace {

// Gives callers a real tween to chain settings on instead of a null pointer. It is killed before
// it is returned and never passed to Start, so it has no effect.
TweenPtr Inert() {
    auto t = std::make_shared<ProgressTween>(nullptr, nullptr, 0.0f);
    t->Kill();
    return t;
}

template <class T, class C>
TweenPtr On(C* comp, std::function<T()> get, std::function<void(const T&)> set, const T& to, float d) {
    if (!comp) return Inert();
    auto t = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), to, d);
    t->SetTargetObject(comp);
    t->SetLink(comp);
    return Start(t);
}

}  // namespace

TweenPtr Fade(Graphic* g, float to, float d) {
    return On<float>(g, [g] { return g->color.a; }, [g](const float& a) { g->color.a = a; }, to, d);
}

TweenPtr Fade(CanvasGroup* g, float to, float d) {
    return On<float>(g, [g] { return g->alpha; }, [g](const float& a) { g->alpha = a; }, to, d);
}

TweenPtr ColorTo(Graphic* g, const Color& to, float d) {
    return On<Color>(g, [g] { return g->color; }, [g](const Color& c) { g->color = c; }, to, d);
}

TweenPtr Fill(Image* img, float to, float d) {
    return On<float>(img, [img] { return img->fillAmount; }, [img](const float& f) { img->SetFillAmount(f); }, to, d);
}

TweenPtr TypeText(Text* label, std::string text, float d, bool richText) {
    if (!label) return Inert();
    // Cleared at once, so the old text doesn't linger until the first update, for example while a
    // delay runs.
    label->text.clear();
    // Resolves to the setter overload, which has already registered the tween; only target and
    // link remain to be added.
    auto t = TypeText([label](const std::string& s) { label->text = s; }, std::move(text), d, richText);
    t->SetTargetObject(label);
    t->SetLink(label);
    return t;
}

TweenPtr AnchorPos(RectTransform* rt, Vec2 to, float d) {
    return On<Vec2>(rt, [rt] { return rt->anchoredPosition; }, [rt](const Vec2& p) { rt->anchoredPosition = p; }, to, d);
}

TweenPtr AnchorPosX(RectTransform* rt, float to, float d) {
    return On<float>(rt, [rt] { return rt->anchoredPosition.x; }, [rt](const float& x) { rt->anchoredPosition.x = x; }, to, d);
}

TweenPtr AnchorPosY(RectTransform* rt, float to, float d) {
    return On<float>(rt, [rt] { return rt->anchoredPosition.y; }, [rt](const float& y) { rt->anchoredPosition.y = y; }, to, d);
}

TweenPtr SizeDelta(RectTransform* rt, Vec2 to, float d) {
    return On<Vec2>(rt, [rt] { return rt->sizeDelta; }, [rt](const Vec2& s) { rt->sizeDelta = s; }, to, d);
}

}  // namespace orin::Tweens
