#pragma once
// The player car's effects on the endless road: the magnet's glow while a magnet runs, the
// booster's flames (and the camera's light shake) while a booster runs, the burst at the end of
// a stunt, and the explosion where a boosted car smashes traffic (from the "Effects" pool).
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace orin {

class AudioSource;
class ParticleSystem;
class PlayerFollowCamera;

class PlayerFx : public Component {
public:
    Ref<ParticleSystem> magnetActiveFx, boostActiveFx, stuntEndFx;
    Ref<AudioSource> boostSound;  // optional
    std::string trafficHitExplosionEffect = "EndlessExplosion";
    Ref<PlayerFollowCamera> playerCam;

    void SpawnExplosionEffect(const Vec3& position);
    void Update() override;
};

}  // namespace orin
