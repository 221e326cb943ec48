#pragma once
// Named object layers (0..31) and layer masks. Both physics worlds and the cameras use them.
#include <initializer_list>
#include <string>

namespace orin {

class LayerMask {
public:
    static constexpr int kCount = 32;
    // Built-in layers the engine and the game rely on.
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;  // "Ignore Raycast": left out of the default query mask
    static constexpr int IgnoreCollision = 3; // touches only the "Ground" layer (respawned and ghost cars)
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int Player = 6;
    static constexpr int Enemy = 7;
    static constexpr int Ground = 8;          // drivable surfaces: roads, ramps, terrain
    static constexpr int kAllLayers = ~0;
    static constexpr int kDefaultRaycastLayers = ~(1 << IgnoreRaycast);

    // Index of a named layer, or -1.
    static int NameToLayer(const std::string& name);
    // Name of a layer ("" when unnamed or out of range).
    static std::string LayerToName(int layer);
    // Mask with the bits of the named layers (unknown names are skipped).
    static int GetMask(std::initializer_list<const char*> names);
    // Names a free layer (the game's own layers). Returns false for a bad index.
    static bool SetLayerName(int layer, const std::string& name);

    int value = 0;
    LayerMask() = default;
    LayerMask(int v) : value(v) {}
    operator int() const { return value; }
};

}  // namespace orin
