#pragma once
// Shortcuts that create and start tweens. Transform tweens link to (and target) the
// transform's object; value tweens link to nothing unless SetLink is called, and then end
// when the scene is replaced. UI shortcuts (fade, colour, fill, typed text of UI graphics)
// are in platform/tween/ui_tweens.h.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine_core.h"
#include "platform/engine/math.h"
#include "platform/tween/path_curve.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_system.h"

namespace orin {

class Transform;
class Object;

enum class RotateMode {
    Fast,           // the shortest way to the end rotation
    FastBeyond360,  // Euler angles interpolated as given (spins past 360)
    LocalAxisAdd,   // the end value is added about the object's own axes
};

struct PathOptions {
    PathType type = PathType::CatmullRom;
    bool closed = false;       // back to the start point at the end
    bool orientToPath = false; // face along the path
    float lookAhead = 0.01f;   // fraction of the path ahead to look at when orienting
    Vec3 up = Vec3::Up();
};

namespace Tweens {

// Registers a tween built by hand (any Tween subclass) so it runs.
template <class T>
std::shared_ptr<T> Start(std::shared_ptr<T> t) {
    Engine::Get().GetSystem<TweenSystem>().Add(t);
    return t;
}

// ---- transforms ----
TweenPtr Move(Transform& t, const Vec3& to, float duration);
TweenPtr MoveX(Transform& t, float to, float duration);
TweenPtr MoveY(Transform& t, float to, float duration);
TweenPtr MoveZ(Transform& t, float to, float duration);
TweenPtr LocalMove(Transform& t, const Vec3& to, float duration);
TweenPtr LocalMoveX(Transform& t, float to, float duration);
TweenPtr LocalMoveY(Transform& t, float to, float duration);
TweenPtr LocalMoveZ(Transform& t, float to, float duration);
TweenPtr Rotate(Transform& t, const Vec3& toEuler, float duration, RotateMode mode = RotateMode::Fast);
TweenPtr LocalRotate(Transform& t, const Vec3& toEuler, float duration, RotateMode mode = RotateMode::Fast);
TweenPtr Scale(Transform& t, const Vec3& to, float duration);
TweenPtr Scale(Transform& t, float to, float duration);
// A springy kick away from the current scale and back (button presses, pick-ups).
TweenPtr PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
// World-space path from the current position through the points.
TweenPtr Path(Transform& t, std::vector<Vec3> points, float duration, PathOptions options = {});
TweenPtr LocalPath(Transform& t, std::vector<Vec3> points, float duration, PathOptions options = {});

// ---- values ----
TweenPtr Float(float from, float to, float duration, std::function<void(float)> setter);
TweenPtr To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
TweenPtr To(std::function<Vec2()> getter, std::function<void(const Vec2&)> setter, const Vec2& to, float duration);
TweenPtr To(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, const Vec3& to, float duration);
// Colours of anything (materials, lights, fog): a getter and a setter.
TweenPtr To(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& to, float duration);
// Characters of text revealed over the duration, mark-up kept whole (see RichTextTyper).
TweenPtr TypeText(std::function<void(const std::string&)> setter, std::string text, float duration,
                  bool richText = true);
// Calls fn after a delay (game or real seconds).
TweenPtr DelayedCall(float delay, std::function<void()> fn, bool realTime = false);
SequencePtr NewSequence();

// ---- control by target (the object for transform tweens, the component for UI ones) ----
int Kill(const void* target, bool complete = false);
int KillById(const std::string& id, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(const void* target);
size_t ActiveCount();

}  // namespace Tweens
}  // namespace orin
