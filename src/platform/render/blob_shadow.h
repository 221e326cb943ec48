#pragma once
// A soft dark disc on the ground under an object (a car): the shadow of quality levels without
// sun shadow maps. The ground is found by groundProbe (the physics layer installs a ray cast);
// without one the disc lies on the plane y = 0.
#include <functional>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace orin {

class GameObject;
class Material;

class BlobShadow : public Component {
public:
    Vec2 size{2.2f, 4.6f};       // width (X) and length (Z) of the disc, metres
    float strength = 0.65f;      // darkness right under the object
    float fadeHeight = 6.0f;     // height above the ground where it has faded out
    bool onlyWithoutShadowMaps = true;

    // Straight down from `from`: sets the ground point and its normal; false when nothing is
    // there.
    using Probe = std::function<bool(const Vec3& from, Vec3& hit, Vec3& normal)>;
    static Probe groundProbe;

    void Awake() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    GameObject* disc() const { return disc_.get(); }

private:
    void EnsureDisc();
    Ref<GameObject> disc_;
    std::shared_ptr<Material> material_;
};

}  // namespace orin
