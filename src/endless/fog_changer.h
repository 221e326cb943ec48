#pragma once
// Where the road passes into another country (desert, jungle, city, snow, a bridge over the
// sea), a volume across it switches the sun, the sky and the fog to that country's, easing the
// fog colour over. Entries of Environmentlights: 0 jungle, 1 desert, 2 city, 3 snow, 4 bridge.
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace orin {

class Camera;
class GameObject;
class SkyMaterial;

enum class EnvPatchType : int { Desert = 0, Jungle = 1, City = 2, Snow = 3, Bridge = 4 };

struct GameplayLight {
    std::shared_ptr<SkyMaterial> Sky;
    Ref<GameObject> Light;  // holds the country's sun
    bool enableFog = true;
    Color fogColor;
    float fogDensity = 0.004f;
    Color ambientSky, ambientEquator, ambientGround;
};

class FogChanger : public Component {
public:
    std::vector<GameplayLight> Environmentlights;
    EnvPatchType NextPatch = EnvPatchType::Desert;
    Ref<Camera> _camera;

    static int LightIndex(EnvPatchType type);
    // Switches to entry `index` at once (the first stretch of a run).
    void ApplyNow(int index);
    void OnTriggerEnter(Collider& other) override;

private:
    void Switch(int index);
    Routine FadeFog(int index);
};

}  // namespace orin
