/*
 * Keeps the list of enabled cameras, picks the main one and converts between world space and
 * screen pixels. OnEnable and OnDisable maintain the list, which holds plain pointers, so a camera
 * has to be disabled before it is freed.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/render/render_system.h"

namespace orin {

namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> c;
    return c;
}
}  // namespace

const std::vector<Camera*>& Camera::all() { return Cameras(); }

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : Cameras()) {
        if (!c->isActiveAndEnabled() || c->targetTexture) continue;
        if (c->CompareTag("MainCamera")) return c;
        // On equal depth the camera enabled first wins.
        if (!best || c->depth > best->depth) best = c;
    }
    return best;
}

void Camera::OnEnable() {
    Engine::Get().GetSystem<RenderSystem>();
    Cameras().push_back(this);
}
void Camera::OnDisable() {
    auto& v = Cameras();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Mat4 Camera::ViewMatrix() const { return Mat4::LookAtView(transform().position(), transform().rotation()); }

Mat4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic)
        return Mat4::Ortho(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize, orthographicSize,
                           nearClipPlane, farClipPlane);
    return Mat4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

void Camera::ScreenPointToRay(Vec2 s, Vec2 size, Vec3& origin, Vec3& dir) const {
    float aspect = size.y > 0 ? size.x / size.y : 1.0f;
    // In an 800x600 view the point (400, 150) gives nx 0 and ny 0.5; y is turned over because
    // screen rows run downward.
    float nx = (s.x / std::max(1.0f, size.x)) * 2.0f - 1.0f;
    float ny = 1.0f - (s.y / std::max(1.0f, size.y)) * 2.0f;
    const Transform& t = transform();
    if (orthographic) {
        origin = t.position() + t.right() * (nx * orthographicSize * aspect) + t.up() * (ny * orthographicSize);
        dir = t.forward();
        return;
    }
    // Half the view's height at distance 1: 60 degrees give tan 30 = 0.577.
    float th = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    Vec3 local{nx * th * aspect, ny * th, 1.0f};
    origin = t.position();
    dir = t.TransformDirection(local).Normalized();
}

Vec3 Camera::WorldToScreenPoint(const Vec3& w, Vec2 size) const {
    float aspect = size.y > 0 ? size.x / size.y : 1.0f;
    Vec4 clip = ProjectionMatrix(aspect) * (ViewMatrix() * Vec4(w, 1.0f));
    // A point in the camera's own plane has no projection and comes back as zeros.
    if (std::fabs(clip.w) < 1e-6f) return {0, 0, 0};
    float nx = clip.x / clip.w, ny = clip.y / clip.w;
    // The returned z is the local forward coordinate. It is negative behind the camera, where x
    // and y can still look like a valid screen position, so callers need to test it.
    Vec3 local = transform().InverseTransformPoint(w);
    return {(nx * 0.5f + 0.5f) * size.x, (0.5f - ny * 0.5f) * size.y, local.z};
}

}  // namespace orin
