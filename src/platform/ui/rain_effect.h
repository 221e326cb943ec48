#pragma once
// A full-screen rain image effect: streaks of rain falling over the view on a grey-blue veil that
// dulls the picture as a wet sky does. `fade` (0..1) is how strong it is; enabling the component
// shows it. It is drawn by the UI layer, under the game's screens, as one large textured quad
// (one blended pass over the screen: the veil is part of the streak picture), and the streaks
// fall with game time, so they slow down with the game.
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class Image;
class Texture;

class RainEffect : public Component {
public:
    float fade = 0;            // 0: clear .. 1: full rain
    float fallSpeed = 1400;    // canvas units per second, near layer
    int sortingOrder = -1;     // under the level's screens

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    GameObject* canvas() const { return canvas_.get(); }
    // The streak picture (cached; made once per process).
    static std::shared_ptr<Texture> StreakTexture();

private:
    void Apply();
    Ref<GameObject> canvas_;
    struct Layer {
        Ref<GameObject> root;
        std::vector<Ref<Image>> tiles;
        float speed = 1, alpha = 1, offset = 0;
    };
    std::vector<Layer> layers_;
};

}  // namespace orin
