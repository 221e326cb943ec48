#pragma once
// Queries and settings of the 3D physics world: ray and sphere casts, overlaps, gravity and the
// layer collision matrix. Queries see the world as of the last physics step (plus objects added
// since, which join at once).
#include <vector>

#include "platform/physics/layer_mask.h"
#include "platform/physics/physics_types.h"

namespace orin {

class Physics {
public:
    static Vec3 gravity();
    static void SetGravity(const Vec3& g);
    // Whether queries with QueryTriggerInteraction::UseGlobal see triggers (default true).
    static bool queriesHitTriggers;
    // Internal steps per fixed step (default 4: 5 ms each, enough for 90 m/s cars on thin ramps).
    static int substeps();
    static void SetSubsteps(int n);

    // Closest hit along a ray. Returns false (hit untouched) when nothing is hit.
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                        int layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        int layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                              float maxDistance = kInfinity,
                                              int layerMask = LayerMask::kDefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit,
                         int layerMask = LayerMask::kDefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // A sphere swept along a ray; hit.point is where it first touches.
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = LayerMask::kDefaultRaycastLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Colliders overlapping a sphere, each once, in a stable order.
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                                int layerMask = LayerMask::kAllLayers,
                                                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vec3& center, float radius, int layerMask = LayerMask::kDefaultRaycastLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // The layer collision matrix (symmetric). Changes apply from the next physics step.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Mask of the layers a layer collides with.
    static int GetLayerCollisionMask(int layer);
    // Two colliders never collide with each other while ignored (both stay in the world).
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
};

}  // namespace orin
