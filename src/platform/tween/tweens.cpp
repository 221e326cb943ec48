/*
 * Builds tweens for transforms, plain values, typed text and delays, registers each with the
 * engine's TweenSystem, and returns the shared pointer so the caller can go on configuring it. A
 * motion that is one value going to an end value uses a ValueTween with a getter and a setter.
 * Rotation, paths, punches and typing use a ProgressTween instead, whose update callback turns
 * eased progress into a result. Where such a tween depends on the object's state at the start, its
 * first callback stores that state in a shared block that the update callback reads, so it has to
 * run first.
 */
#include "platform/tween/tweens.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/tween/rich_text_typing.h"

namespace orin::Tweens {

namespace {

TweenSystem& Sys() { return Engine::Get().GetSystem<TweenSystem>(); }

// Common route for getter and setter tweens. The target is the key that Kill and IsTweening look
// up, while the link ties the tween to an object's lifetime; a null link leaves it untied.
template <class T>
TweenPtr MakeValue(std::function<T()> get, std::function<void(const T&)> set, const T& to, float d,
                   const Object* link, const void* target) {
    auto tw = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), to, d);
    tw->SetTargetObject(target);
    if (link) tw->SetLink(link);
    Sys().Add(tw);
    return tw;
}

// The game object serves as both target and link, so code that later kills or queries a transform
// tween must pass the GameObject pointer, not the Transform.
template <class T>
TweenPtr OnTransform(Transform& t, std::function<T()> get, std::function<void(const T&)> set, const T& to, float d) {
    return MakeValue<T>(std::move(get), std::move(set), to, d, t.gameObject(), t.gameObject());
}

// Rotation by angle e along the way from a to b, overshooting with the ease.
Quat SlerpUnclamped(const Quat& a, const Quat& b, float e) {
    // The turn that takes a to b, expressed in a's own frame: a * d equals b.
    Quat d = a.Inverse() * b;
    // A quaternion and its negation are the same rotation, but the one with positive w has the
    // shorter angle. With w = -0.5 the angle would be 240 degrees; negated, w = 0.5 gives 120
    // degrees the other way.
    if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
    // Rounding can push w slightly past 1, where acos returns NaN.
    float w = std::clamp(d.w, -1.0f, 1.0f);
    float angle = 2.0f * std::acos(w);
    // This is the sine of half the angle, the length of the vector part, so dividing by it gives a
    // unit axis.
    float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
    // With almost no turn there is no usable axis, and the division below would blow up.
    if (s < 1e-6f || angle < 1e-6f) return a;
    Vec3 axis{d.x / s, d.y / s, d.z / s};
    // e is not clamped: on a 90 degree turn, e = 1.1 gives 99 degrees.
    return (a * Quat::AngleAxis(angle * e * kRad2Deg, axis)).Normalized();
}

// Shared by Rotate and LocalRotate; local only selects which accessors are used. The callbacks
// hold a Ref rather than the Transform reference, and the update tests it before touching the
// object.
TweenPtr RotateImpl(Transform& t, const Vec3& toEuler, float d, RotateMode mode, bool local) {
    Ref<GameObject> go(t.gameObject());
    auto get = [go, local]() { return local ? go->transform().localRotation() : go->transform().rotation(); };
    auto set = [go, local](const Quat& q) {
        if (local) go->transform().SetLocalRotation(q);
        else go->transform().SetRotation(q);
    };
    auto getE = [go, local]() { return local ? go->transform().localEulerAngles() : go->transform().eulerAngles(); };
    struct State { Quat startQ; Vec3 startE; Vec3 endE; bool relative = false; };
    // The lambdas capture by copy, so a shared block is what lets the first one pass the starting
    // rotation to the second.
    auto st = std::make_shared<State>();
    auto tw = std::make_shared<ProgressTween>(
        [=](Tween& self) {
            st->startQ = get();
            st->startE = getE();
            // Read in the callback rather than at creation, so a relative setting made on the
            // returned tween still counts.
            st->relative = self.isRelative();
        },
        [=](float e) {
            if (!go) return;
            switch (mode) {
                case RotateMode::Fast: {
                    // Multiplying on the right applies the relative turn in the frame of the
                    // starting rotation.
                    Quat end = st->relative ? st->startQ * Quat::Euler(toEuler) : Quat::Euler(toEuler);
                    set(SlerpUnclamped(st->startQ, end, e));
                    break;
                }
                // Interpolates the angles themselves, so whole turns survive: from 0 to 720, e =
                // 0.5 gives 360. Fast would see start and end as the same rotation and not move.
                case RotateMode::FastBeyond360: {
                    Vec3 end = st->relative ? st->startE + toEuler : toEuler;
                    set(Quat::Euler(Vec3::LerpUnclamped(st->startE, end, e)));
                    break;
                }
                // The angles are scaled before conversion, so whole turns survive here as well.
                // The relative flag plays no part, since this mode always adds to the start.
                case RotateMode::LocalAxisAdd: set(st->startQ * Quat::Euler(toEuler * e)); break;
            }
        },
        d);
    tw->SetTargetObject(t.gameObject());
    tw->SetLink(t.gameObject());
    Sys().Add(tw);
    return tw;
}

TweenPtr PathImpl(Transform& t, std::vector<Vec3> points, float d, PathOptions o, bool local) {
    Ref<GameObject> go(t.gameObject());
    // Stays empty until the first callback fills it, because the path begins wherever the object
    // is at that moment, not where it was when the tween was created.
    auto curve = std::make_shared<PathCurve>();
    auto tw = std::make_shared<ProgressTween>(
        [=](Tween&) {
            Transform& tr = go->transform();
            std::vector<Vec3> pts;
            pts.reserve(points.size() + 1);
            pts.push_back(local ? tr.localPosition() : tr.position());
            for (auto& p : points) pts.push_back(p);
            *curve = PathCurve(std::move(pts), o.type, o.closed);
        },
        [=](float e) {
            if (!go) return;
            Transform& tr = go->transform();
            // An ease that overshoots is held at the ends of the path, since there is no curve
            // beyond them.
            float f = std::clamp(e, 0.0f, 1.0f);
            Vec3 p = curve->PointAt(f);
            if (local) tr.SetLocalPosition(p);
            else tr.SetPosition(p);
            if (o.orientToPath) {
                // The minimum step keeps the sampled point apart from the current one even when
                // lookAhead is 0.
                float ahead = f + std::max(0.0001f, o.lookAhead);
                // A closed path wraps: f = 0.995 with lookAhead 0.01 samples at 0.005. An open one
                // stops at its last point.
                Vec3 q = curve->closed() ? curve->PointAt(ahead > 1.0f ? ahead - 1.0f : ahead)
                                         : curve->PointAt(std::min(ahead, 1.0f));
                Vec3 dir = q - p;
                // Near the end of an open path the point ahead is pinned to 1 and the direction
                // would shrink to nothing, so it is taken from a point behind instead: at f = 1
                // and lookAhead 0.01, from 0.99 to 1.
                if (!curve->closed() && ahead > 1.0f) dir = p - curve->PointAt(std::max(0.0f, f - o.lookAhead));
                // Too short a direction has no meaningful heading, so the previous rotation is
                // kept.
                if (dir.SqrLength() > 1e-10f) {
                    Quat r = Quat::LookRotation(dir, o.up);
                    if (local) tr.SetLocalRotation(r);
                    else tr.SetRotation(r);
                }
            }
        },
        d);
    tw->SetTargetObject(t.gameObject());
    tw->SetLink(t.gameObject());
    Sys().Add(tw);
    return tw;
}

}  // namespace

TweenPtr Move(Transform& t, const Vec3& to, float d) {
    Ref<GameObject> g(t.gameObject());
    return OnTransform<Vec3>(t, [g] { return g->transform().position(); },
                             [g](const Vec3& v) { g->transform().SetPosition(v); }, to, d);
}

// The setter rereads the whole vector on each update and replaces one component, so MoveX and
// MoveY can run on the same object together without undoing each other.
#define ORIN_AXIS_TWEEN(NAME, GET, SETFN, AX)                                                  \
    TweenPtr NAME(Transform& t, float to, float d) {                                           \
        Ref<GameObject> g(t.gameObject());                                                     \
        return OnTransform<float>(                                                             \
            t, [g] { return g->transform().GET().AX; },                                        \
            [g](const float& v) {                                                              \
                Vec3 p = g->transform().GET();                                                 \
                p.AX = v;                                                                      \
                g->transform().SETFN(p);                                                       \
            },                                                                                 \
            to, d);                                                                            \
    }
ORIN_AXIS_TWEEN(MoveX, position, SetPosition, x)
ORIN_AXIS_TWEEN(MoveY, position, SetPosition, y)
ORIN_AXIS_TWEEN(MoveZ, position, SetPosition, z)
ORIN_AXIS_TWEEN(LocalMoveX, localPosition, SetLocalPosition, x)
ORIN_AXIS_TWEEN(LocalMoveY, localPosition, SetLocalPosition, y)
ORIN_AXIS_TWEEN(LocalMoveZ, localPosition, SetLocalPosition, z)
#undef ORIN_AXIS_TWEEN

TweenPtr LocalMove(Transform& t, const Vec3& to, float d) {
    Ref<GameObject> g(t.gameObject());
    return OnTransform<Vec3>(t, [g] { return g->transform().localPosition(); },
                             [g](const Vec3& v) { g->transform().SetLocalPosition(v); }, to, d);
}

TweenPtr Rotate(Transform& t, const Vec3& toEuler, float d, RotateMode mode) {
    return RotateImpl(t, toEuler, d, mode, false);
}
TweenPtr LocalRotate(Transform& t, const Vec3& toEuler, float d, RotateMode mode) {
    return RotateImpl(t, toEuler, d, mode, true);
}

TweenPtr Scale(Transform& t, const Vec3& to, float d) {
    Ref<GameObject> g(t.gameObject());
    return OnTransform<Vec3>(t, [g] { return g->transform().localScale(); },
                             [g](const Vec3& v) { g->transform().SetLocalScale(v); }, to, d);
}
TweenPtr Scale(Transform& t, float to, float d) { return Scale(t, Vec3{to, to, to}, d); }

TweenPtr PunchScale(Transform& t, const Vec3& punch, float d, int vibrato, float elasticity) {
    Ref<GameObject> go(t.gameObject());
    auto start = std::make_shared<Vec3>();
    // Half a wave per vibrato: 10 gives five full cycles. The minimum of 1 still leaves one
    // outward swing.
    float waves = std::max(1, vibrato) * 0.5f;
    float decay = std::clamp(elasticity, 0.0f, 1.0f);
    auto tw = std::make_shared<ProgressTween>(
        [=](Tween&) { *start = go->transform().localScale(); },
        [=](float e) {
            if (!go) return;
            // A decaying sine: out to the punch, back past the start by elasticity, settling at the start.
            float k = std::sin(e * kPi * 2.0f * waves) * (1.0f - e);
            // Only the swings past the start are damped; with elasticity 0 the scale never crosses
            // to the other side of its starting value.
            if (k < 0) k *= decay;
            // Computed from the stored start rather than added to the current scale, so errors
            // don't build up and e = 1 lands on the start.
            go->transform().SetLocalScale(*start + punch * k);
        },
        d);
    // The sine already shapes the motion, and another ease would distort its rhythm.
    tw->SetEase(Ease::Linear);
    tw->SetTargetObject(t.gameObject());
    tw->SetLink(t.gameObject());
    Sys().Add(tw);
    return tw;
}

TweenPtr Path(Transform& t, std::vector<Vec3> points, float d, PathOptions o) {
    return PathImpl(t, std::move(points), d, o, false);
}
TweenPtr LocalPath(Transform& t, std::vector<Vec3> points, float d, PathOptions o) {
    return PathImpl(t, std::move(points), d, o, true);
}

// The start value is given rather than read from a getter. With no target or link set, Kill by
// target can't find this tween unless the caller sets a target.
TweenPtr Float(float from, float to, float d, std::function<void(float)> setter) {
    auto tw = std::make_shared<ValueTween<float>>(from, to, [s = std::move(setter)](const float& v) { if (s) s(v); }, d);
    Sys().Add(tw);
    return tw;
}

// The wrapper only adapts the by-value setter to the const reference that ValueTween expects. It
// calls s without a check, so s must not be empty.
TweenPtr To(std::function<float()> g, std::function<void(float)> s, float to, float d) {
    return MakeValue<float>(std::move(g), [s = std::move(s)](const float& v) { s(v); }, to, d, nullptr, nullptr);
}
TweenPtr To(std::function<Vec2()> g, std::function<void(const Vec2&)> s, const Vec2& to, float d) {
    return MakeValue<Vec2>(std::move(g), std::move(s), to, d, nullptr, nullptr);
}
TweenPtr To(std::function<Vec3()> g, std::function<void(const Vec3&)> s, const Vec3& to, float d) {
    return MakeValue<Vec3>(std::move(g), std::move(s), to, d, nullptr, nullptr);
}
TweenPtr To(std::function<Color()> g, std::function<void(const Color&)> s, const Color& to, float d) {
    return MakeValue<Color>(std::move(g), std::move(s), to, d, nullptr, nullptr);
}

TweenPtr TypeText(std::function<void(const std::string&)> setter, std::string text, float d, bool richText) {
    auto typer = std::make_shared<RichTextTyper>(std::move(text), richText);
    // No real count equals -1, so the first update always reaches the setter, even with zero
    // characters to show.
    auto shown = std::make_shared<int>(-1);
    auto tw = std::make_shared<ProgressTween>(
        nullptr,
        [typer, shown, setter](float e) {
            int n = typer->visibleCount();
            // The small nudge absorbs rounding: a product of 2.99999 still shows 3 characters. At
            // e = 1 the full count is used directly, and the clamp covers eases that leave the 0
            // to 1 range.
            int k = e >= 1.0f ? n : std::clamp(static_cast<int>(std::floor(e * static_cast<float>(n) + 1e-4f)), 0, n);
            if (k == *shown) return;  // unchanged: spare the label a new layout
            *shown = k;
            if (setter) setter(typer->Prefix(k));
        },
        d);
    tw->SetEase(Ease::Linear);
    Sys().Add(tw);
    return tw;
}

// A tween of zero length with no progress callbacks: the delay is its whole running time, and fn
// hangs on its completion.
TweenPtr DelayedCall(float delay, std::function<void()> fn, bool realTime) {
    auto tw = std::make_shared<ProgressTween>(nullptr, nullptr, 0.0f);
    tw->SetDelay(delay)->SetRealTime(realTime)->OnComplete(std::move(fn));
    Sys().Add(tw);
    return tw;
}

// Registered while still empty; the caller fills it through the returned pointer.
SequencePtr NewSequence() {
    auto s = std::make_shared<Sequence>();
    Sys().Add(s);
    return s;
}

int Kill(const void* target, bool complete) { return Sys().Kill(target, complete); }
int KillById(const std::string& id, bool complete) { return Sys().KillById(id, complete); }
int KillAll(bool complete) { return Sys().KillAll(complete); }
// Finding a tween for the target isn't enough: one that exists but isn't playing does not count.
bool IsTweening(const void* target) {
    for (auto& t : Sys().TweensOf(target))
        if (t->IsPlaying()) return true;
    return false;
}
size_t ActiveCount() { return Sys().ActiveCount(); }

}  // namespace orin::Tweens
