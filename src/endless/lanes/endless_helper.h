#pragma once
// Small shared pieces of the endless road: which side a contact came from, the lane-request
// direction and the unit factors of the lane physics.
#include "platform/engine/math.h"

namespace orin {

enum class LaneSwitching : int { NONE = 0, LEFT = 1, RIGHT = 2 };

namespace EndlessMode {

enum class CollisionDirection : int { NONE = 0, LEFT = 1, RIGHT = 2, FRONT = 3, BACK = 4, TOP = 5, BOTTOM = 6 };

struct Helper {
    // FRONT for a normal with z > 0, else BACK for z < 0, else RIGHT for x > 0, LEFT for x < 0.
    static CollisionDirection FindCollisionDirection(const Vec3& hitNormal) {
        if (hitNormal.z > 0) return CollisionDirection::FRONT;
        if (hitNormal.z < 0) return CollisionDirection::BACK;
        if (hitNormal.x > 0) return CollisionDirection::RIGHT;
        if (hitNormal.x < 0) return CollisionDirection::LEFT;
        return CollisionDirection::NONE;
    }
};

}  // namespace EndlessMode

struct VehicleUtils {
    static constexpr float ToKiloNewtons = 0.001f;
    static constexpr float ToRPM = 9.549296f;
    static constexpr float ToKmh = 3.6f;
    static constexpr float ToMph = 2.2369354f;
    static constexpr float ToMetersPerSecs = 0.2777778f;
};

}  // namespace orin
