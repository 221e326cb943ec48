/*
 * A static front to the one 2D world, so callers hold no world object. Finding nothing gives an
 * empty hit, a null pointer or an empty list, depending on the return type. Colliders are returned
 * as plain pointers that the caller does not own.
 */
#pragma once
// Queries and settings of the 2D world.
#include <vector>

#include "platform/physics/layer_mask.h"
#include "platform/physics2d/physics2d_types.h"

namespace orin {

class Physics2D {
public:
    static Vec2 gravity();
    static void SetGravity(const Vec2& g);
    // Read while a query runs, so a change affects the next query without any rebuilding.
    static bool queriesHitTriggers;  // default true

    static constexpr int kDefaultRaycastLayers = LayerMask::kDefaultRaycastLayers;
    // Returns the nearest hit; distances above 100000 are cut to that.
    static RaycastHit2D Raycast(const Vec2& origin, const Vec2& direction, float distance = 1e30f,
                                int layerMask = kDefaultRaycastLayers);
    static std::vector<RaycastHit2D> RaycastAll(const Vec2& origin, const Vec2& direction, float distance = 1e30f,
                                                int layerMask = kDefaultRaycastLayers);
    static RaycastHit2D Linecast(const Vec2& start, const Vec2& end, int layerMask = kDefaultRaycastLayers);
    // A circle swept along a direction; with no direction or distance, what it overlaps where it is.
    static RaycastHit2D CircleCast(const Vec2& origin, float radius, const Vec2& direction, float distance = 1e30f,
                                   int layerMask = kDefaultRaycastLayers);
    // Returns the first overlap found, which need not be the one nearest to the point.
    static Collider2D* OverlapCircle(const Vec2& point, float radius, int layerMask = kDefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(const Vec2& point, float radius,
                                                     int layerMask = kDefaultRaycastLayers);
    static Collider2D* OverlapPoint(const Vec2& point, int layerMask = kDefaultRaycastLayers);

    // Works in both directions, so the order of the layers does not matter.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace orin
