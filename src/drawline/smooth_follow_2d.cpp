/*
 * Places a side-view camera around its target and sizes its view. Both components act on the
 * Camera of their own object: CameraManager writes the orthographic size, and Follow reads it to
 * turn a viewport point into a world offset. Both repeat their work in LateUpdate.
 */
#include "drawline/smooth_follow_2d.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"

namespace orin {

void SmoothFollow2D::Start() { StartCoroutine(FindTarget(), "FindTarget"); }

Routine SmoothFollow2D::FindTarget() {
    // Waiting lets objects created during the first frame be found by tag.
    co_await Wait::EndOfFrame();
    if (!target) target = GameObject::FindWithTag(targetTag);
    Follow();
}

void SmoothFollow2D::LateUpdate() { Follow(); }

void SmoothFollow2D::Follow() {
    Camera* cam = gameObject()->GetComponent<Camera>();
    if (!target || !cam) return;
    Vec2 screen = Input::screenSize();
    float aspect = screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
    // With halfH 5.4 at 16:9, halfW is 9.6; a target at 0.3 puts the centre 0.2 * 2 * 9.6 = 3.84
    // units to its right.
    float halfH = cam->orthographicSize, halfW = halfH * aspect;
    Vec3 t = target->transform().position();
    Vec3 p = transform().position();
    // The target sits at `position` of the view: the view's centre is offset from it.
    Vec3 goal{t.x + (0.5f - position.x) * 2 * halfW, t.y + (0.5f - position.y) * 2 * halfH, p.z};
    velocity = goal - p;  // zero smoothing time: the step covers the whole way
    transform().SetPosition(goal);
}

Vec2 CameraManager::VisibleSize(float horizontalResolution, Vec2 screen) {
    float aspect = screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
    // For 1920 at 16:9 this is 1920 / 1.778 / 200 = 5.4, half the visible height.
    float size = horizontalResolution / aspect / 200.0f;
    return {size * 2 * aspect, size * 2};
}

void CameraManager::Start() { Apply(); }

void CameraManager::Apply() {
    Camera* cam = gameObject()->GetComponent<Camera>();
    if (!cam) return;
    cam->orthographic = true;
    cam->orthographicSize = VisibleSize(horizontalResolution, Input::screenSize()).y / 2;
}

}  // namespace orin
