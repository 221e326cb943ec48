/*
 * Turns anchors, pivot, offset and size into a rectangle and a map to window pixels. The computed
 * queries go through Resolve, which walks down from the outermost canvas on every call and keeps
 * no result. On the way it runs the enabled layout groups it meets, so even a const query can
 * rewrite the anchors and sizes of objects on the path and of their siblings.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/ui_system.h"

namespace orin {

RectTransform* EnsureRectTransform(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    return go->AddComponent<RectTransform>();
}

// Moves the lower-left corner and holds the upper-right one still. With width 100, pivot 0.5 and a
// shift of 10, the width becomes 90 and the position moves by 5, so the right edge stays at 50.
void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 d = v - offsetMin();
    sizeDelta -= d;
    anchoredPosition += Vec2{d.x * (1.0f - pivot.x), d.y * (1.0f - pivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 d = v - offsetMax();
    sizeDelta += d;
    anchoredPosition += Vec2{d.x * pivot.x, d.y * pivot.y};
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // Each setter leaves the other corner alone, so both insets hold. Left 10 and right 20 give
    // offsets 10 and -20, a sizeDelta.x of -30.
    SetOffsetMin({left, bottom});
    SetOffsetMax({-right, -top});
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt) {
    anchorMin = anchorMax = anchor;
    pivot = pivotAt;
    anchoredPosition = position;
    sizeDelta = size;
}

Vec2 RectTransform::SizeInParent(const Rect2& p) const {
    return {p.width * (anchorMax.x - anchorMin.x) + sizeDelta.x, p.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

void RectTransform::ComputeInParent(const Rect2& p, Rect2& out, Affine2& toParent) const {
    Vec2 size = SizeInParent(p);
    // The origin of the local rectangle is the pivot, which is why the rotation and scale below
    // turn and scale about it.
    out = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    // The reference point lies between the anchors at the pivot's fraction: a parent from -200 to
    // 200 with anchors 0..1 and pivot 0.25 gives -100.
    Vec2 ref{p.x + p.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
             p.y + p.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
    const Transform& t = transform();
    Vec2 pos = ref + anchoredPosition + Vec2{t.localPosition().x, t.localPosition().y};
    Vec3 s = t.localScale();
    float angle = t.localRotation() == Quat::Identity() ? 0.0f : t.localEulerAngles().z;
    toParent = Affine2::Translate(pos);
    if (angle != 0.0f) toParent = toParent * Affine2::Rotate(angle);
    // visualScale becomes part of the map, so it also reaches child objects and the screen point
    // tests.
    float vs = visualScale;
    if (s.x != 1.0f || s.y != 1.0f || vs != 1.0f) toParent = toParent * Affine2::Scale({s.x * vs, s.y * vs});
}

namespace {
// The chain from the outermost canvas down to go; the canvas (or nullptr) in root.
std::vector<GameObject*> ChainTo(const GameObject* go, Canvas*& root) {
    std::vector<GameObject*> chain;
    root = nullptr;
    size_t rootIndex = 0;
    for (GameObject* g = const_cast<GameObject*>(go); g; g = g->parentObject()) {
        chain.push_back(g);
        if (auto* c = g->GetComponent<Canvas>()) {
            // Overwritten at each canvas met on the way up, so the outermost one wins.
            root = c;
            rootIndex = chain.size() - 1;
        }
    }
    // The chain still runs from the object upwards here, so this drops whatever lies above that
    // canvas.
    if (root) chain.resize(rootIndex + 1);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

void Resolve(const RectTransform* self, Rect2& rect, Affine2& m) {
    Canvas* canvas = nullptr;
    auto chain = ChainTo(self->gameObject(), canvas);
    size_t i = 0;
    if (canvas) {
        rect = canvas->RootRect();
        m = canvas->RootMatrix();
        // The canvas supplies its own rectangle and matrix, so its RectTransform is not applied.
        i = 1;
    } else {
        // Not under a canvas: lay it out against the window, one unit per pixel.
        Vec2 s = UiSystem::ScreenSize();
        rect = {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
        // Flips y, since window pixels count down: in a window 600 high, local y 300 maps to pixel
        // row 0.
        m = {1, 0, 0, -1, s.x * 0.5f, s.y * 0.5f};
    }
    for (; i < chain.size(); ++i) {
        GameObject* g = chain[i];
        // rect is still the parent's here. The group writes this child's anchors and sizeDelta, so
        // it must run before ComputeInParent reads them.
        if (i > 0)
            if (auto* group = chain[i - 1]->GetComponent<LayoutGroup>(); group && group->enabled())
                group->ArrangeChildren(rect);
        auto* rt = g->GetComponent<RectTransform>();
        if (!rt) continue;  // a plain object fills its parent
        if (auto* group = g->GetComponent<LayoutGroup>(); group && group->enabled()) group->FitSize(rect);
        Rect2 own;
        Affine2 toParent;
        rt->ComputeInParent(rect, own, toParent);
        rect = own;
        m = m * toParent;
    }
}
}  // namespace

Rect2 RectTransform::rect() const {
    Rect2 r;
    Affine2 m;
    Resolve(this, r, m);
    return r;
}

Affine2 RectTransform::LocalToScreen() const {
    Rect2 r;
    Affine2 m;
    Resolve(this, r, m);
    return m;
}

UiRect RectTransform::ScreenRect() const {
    Rect2 r;
    Affine2 m;
    Resolve(this, r, m);
    // All four corners are mapped because, after rotation and the y flip, any of them may be the
    // extreme one.
    Vec2 pts[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}), m.Apply({r.x, r.y + r.height}),
                   m.Apply({r.x + r.width, r.y + r.height})};
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (auto& p : pts) {
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::ScreenCenter() const {
    Rect2 r;
    Affine2 m;
    Resolve(this, r, m);
    return m.Apply(r.center());
}

bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2& local) const {
    Affine2 m = LocalToScreen();
    // A scale of zero leaves no inverse; the call then returns false and local keeps its old
    // value.
    if (std::fabs(m.Determinant()) < 1e-12f) return false;
    local = m.Inverse().Apply(screen);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Rect2 r;
    Affine2 m;
    Resolve(this, r, m);
    // An object scaled to nothing contains no point.
    if (std::fabs(m.Determinant()) < 1e-12f) return false;
    return r.Contains(m.Inverse().Apply(screen));
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* c = nullptr;
    ChainTo(gameObject(), c);
    return c;
}

void RectTransform::SetSize(Vec2 size) {
    Rect2 parent;
    GameObject* p = gameObject()->parentObject();
    if (p) {
        if (auto* prt = p->GetComponent<RectTransform>()) parent = prt->rect();
        else if (auto* c = p->GetComponent<Canvas>()) parent = c->RootRect();
    } else {
        Vec2 s = UiSystem::ScreenSize();
        // Only width and height are used below, so the origin does not matter here.
        parent = {0, 0, s.x, s.y};
    }
    // The result holds for the current anchors and parent size; with both anchors at one point,
    // sizeDelta is simply the size.
    sizeDelta = {size.x - parent.width * (anchorMax.x - anchorMin.x), size.y - parent.height * (anchorMax.y - anchorMin.y)};
}

}  // namespace orin
