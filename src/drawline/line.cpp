/*
 * Grows a drawn line one accepted point at a time, keeping the point list, the renderer and the
 * colliders in step. The width should be set before points are added, and UsePhysics switches the
 * body between kinematic and its solid type.
 */
#include "drawline/line.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/physics2d/circle_collider_2d.h"
#include "platform/physics2d/edge_collider_2d.h"
#include "platform/physics2d/physics2d.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/render/line_renderer.h"

namespace orin {

void Line::Awake() { FetchComponents(); }

// Repeated by the methods below because they may be called before Awake; references already set
// are kept.
void Line::FetchComponents() {
    if (!lineRenderer) lineRenderer = gameObject()->GetComponent<LineRenderer>();
    if (!edgeCollider) edgeCollider = gameObject()->GetComponent<EdgeCollider2D>();
    if (!rigidBody) rigidBody = gameObject()->GetComponent<Rigidbody2D>();
    if (!audioSource) audioSource = gameObject()->GetComponent<AudioSource>();
}

bool Line::AddPoint(const Vec2& p) {
    FetchComponents();
    // Points too close to the last one are dropped, which limits how many colliders a slow stroke
    // creates.
    if (!points.empty() && Vec2::Distance(points.back(), p) < pointsMinDistance) return false;
    if (points.size() > 1) {
        Vec2 last = points.back();
        Vec2 d = p - last;
        // Refuses a segment that would cross something on lineLayer; the check starts with the
        // third point.
        if (Physics2D::Raycast(last, d.Normalized(), d.Length(), lineLayer)) return false;
    }
    if (audioSource && markerSound && !audioSource->isPlaying()) {
        // The main sound, so isPlaying holds while it scratches: one scratch at a time.
        audioSource->clip = markerSound;
        audioSource->Play();
    }
    points.push_back(p);
    ++pointsCount;
    // Each point gets its own circle, which rounds the joints between edge segments.
    auto* circle = gameObject()->AddComponent<CircleCollider2D>(circleColliderRadius);
    circle->offset = p;
    if (edgeCollider) circle->sharedMaterial = edgeCollider->sharedMaterial;  // one surface all along
    if (lineRenderer) {
        lineRenderer->SetPositionCount(pointsCount);
        lineRenderer->SetPosition(pointsCount - 1, {p.x, p.y, 0});
    }
    // An edge needs two points, so a single dot has just its circle.
    if (edgeCollider && points.size() >= 2) edgeCollider->points = points;
    return true;
}

void Line::SetLineWidth(float width) {
    FetchComponents();
    if (lineRenderer) lineRenderer->SetWidth(width);
    if (edgeCollider) edgeCollider->edgeRadius = width / 2;
    // Affects circles added later, not existing ones: width 0.2 gives radius 0.1.
    circleColliderRadius = width / 2;
}

void Line::SetLineColor(const ColorGradient& color) {
    FetchComponents();
    if (lineRenderer) lineRenderer->SetColors(color);
}

void Line::UsePhysics(bool on) {
    FetchComponents();
    if (rigidBody) rigidBody->bodyType = on ? solidBodyType : RigidbodyType2D::Kinematic;
}

// Falls back to the point list without a renderer, and to a default point when the line is empty.
Vec2 Line::GetLastPoint() const {
    if (lineRenderer && lineRenderer->positionCount() > 0) {
        Vec3 p = lineRenderer->GetPosition(lineRenderer->positionCount() - 1);
        return {p.x, p.y};
    }
    return points.empty() ? Vec2{} : points.back();
}

}  // namespace orin
