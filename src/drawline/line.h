#pragma once
// The line the player draws (on the line template). Points arrive as the pointer moves; each
// point gets a round collider and the edge collider runs through all of them, so the finished
// line is one solid body the car drives on. While it is being drawn the body is kinematic; when
// the stroke ends the drawer turns its physics on (UsePhysics).
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics2d/physics2d_types.h"

namespace orin {

class AudioClip;
class AudioSource;
class EdgeCollider2D;
class LineRenderer;
struct ColorGradient;
class Rigidbody2D;

class Line : public Component {
public:
    Ref<LineRenderer> lineRenderer;
    Ref<EdgeCollider2D> edgeCollider;
    Ref<Rigidbody2D> rigidBody;
    LayerMask lineLayer;                   // existing lines: a new segment may not cross them
    std::shared_ptr<AudioClip> markerSound;
    Ref<AudioSource> audioSource;
    std::vector<Vec2> points;
    int pointsCount = 0;
    float pointsMinDistance = 0.2f;
    float circleColliderRadius = 0.1f;
    // The body the finished line becomes (the template's setting): a static road stays where it
    // was drawn; a dynamic one would fall under gravity.
    RigidbodyType2D solidBodyType = RigidbodyType2D::Static;

    void Awake() override;

    // Adds the point unless it is too close to the last one or the segment to it would cross a
    // line; returns whether it was added.
    bool AddPoint(const Vec2& p);
    void SetLineWidth(float width);
    void SetLineColor(const ColorGradient& color);
    void SetPointsMinDistance(float d) { pointsMinDistance = d; }
    // Solid physics on: the body takes its solid type; off: kinematic (held where it is).
    void UsePhysics(bool on);
    Vec2 GetLastPoint() const;

private:
    void FetchComponents();
};

}  // namespace orin
