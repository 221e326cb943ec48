#pragma once
// A full-screen rain image effect: streaks of rain falling over the view in two layers (a near,
// fast one of long bright streaks and a far, slower one of short dim streaks) and a grey-blue
// veil that dulls the picture as a wet sky does. `fade` (0..1) is how strong it is; enabling the
// component shows it. Filling pixels is what a software rasteriser pays for, so neither is a
// picture stretched over the screen: the veil is worked into the 3D scene's own shading
// (RenderSettings::veil, exactly what a blended layer of that colour would give, with no pixel
// filled twice) and the streaks are thin quads of their own, drawn by the UI layer under the
// game's screens (a few percent of the screen's pixels, untextured, each fading in toward its
// lower end through its vertex colours). The streaks fall with game time, so they slow down with
// the game.
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/graphic.h"

namespace orin {

// The streaks as geometry: those of a tile (kTile units square) repeat over the rectangle, each
// layer scrolled down by its own offset.
class RainStreaks : public Graphic {
public:
    static constexpr float kTile = 400;  // canvas units a tile of streaks covers
    struct Streak {
        float x, y;    // top end within the tile (units, y down from the tile's top)
        float length;  // units
        float alpha;   // at the middle of the streak
    };
    struct Layer {
        std::vector<Streak> streaks;
        float width = 1.5f;      // units
        float slant = 0.12f;     // sideways units per unit of fall
        float speed = 1;         // share of the effect's fall speed
        float offset = 0;        // units fallen, within a tile
    };
    Color streak{0.90f, 0.93f, 1.0f, 1.0f};   // the streaks' light
    float fade = 0;
    std::vector<Layer> layers;

    // Two layers of streaks, the same for every run (a fixed seed).
    void MakeLayers();
    void Populate(const UiNode& node, UiMesh& mesh) override;
};

class RainEffect : public Component {
public:
    float fade = 0;            // 0: clear .. 1: full rain
    float fallSpeed = 1400;    // canvas units per second, near layer
    int sortingOrder = -1;     // under the level's screens
    Color veil{0.30f, 0.35f, 0.43f, 0.26f};  // over the scene at full rain (alpha: how much)

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    GameObject* canvas() const { return canvas_.get(); }
    RainStreaks* streaks() const { return streaks_.get(); }

private:
    void Apply();
    Ref<GameObject> canvas_;
    Ref<RainStreaks> streaks_;
};

}  // namespace orin
