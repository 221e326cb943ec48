/*
 * Keeps a table of 32 layer names shared by the whole process and turns names into indices and bit
 * masks. The table is built on first use, and an engine reset restores the defaults, dropping
 * names set at run time.
 */
#include "platform/physics/layer_mask.h"

#include <array>

#include "platform/engine/engine_core.h"

namespace orin {

namespace {
using Names = std::array<std::string, LayerMask::kCount>;
Names DefaultNames() {
    Names n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[3] = "IgnoreCollision";
    n[4] = "Water";
    n[5] = "UI";
    n[6] = "Player";
    n[7] = "Enemy";
    n[8] = "Ground";
    n[9] = "Vehicle";
    n[10] = "Traffic";
    n[11] = "TrafficCarVolume";
    n[12] = "CantDrawOver";
    n[13] = "Line";
    n[14] = "Character";
    n[15] = "Pickup";
    n[16] = "Obstacle";
    return n;
}
Names& LayerNames() {
    // The hook is registered once, with the table's first use; it assigns into the same static, so
    // references to it stay valid.
    static Names names = [] {
        Engine::AddResetHook([] { LayerNames() = DefaultNames(); });
        return DefaultNames();
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    if (name.empty()) return -1;
    auto& n = LayerNames();
    // With duplicate names the lowest index wins.
    for (int i = 0; i < kCount; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return LayerNames()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<const char*> names) {
    int mask = 0;
    for (const char* name : names) {
        int l = NameToLayer(name ? name : "");
        // "Water" and "Ground" give 1 << 4 | 1 << 8 = 272.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

bool LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer < 0 || layer >= kCount) return false;
    // An empty name makes the layer unfindable by name.
    LayerNames()[static_cast<size_t>(layer)] = name;
    return true;
}

}  // namespace orin
