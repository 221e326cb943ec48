/*
 * Builds a level's placed copies from its layout, then attaches the device components that refer
 * to those copies by kind and index. PlaceLayoutNow must run first, because ApplyLevelDevices
 * looks pieces up in the groups under the level root. During that pass a LevelPieces on the stack
 * publishes itself through a shared static slot, so an installer can reach other pieces of the
 * same level through Current().
 */
#include "content/pieces/level_devices.h"

#include "content/pieces/piece_templates.h"
#include "platform/engine/engine.h"

namespace orin {

namespace {
LevelPieces*& CurrentSlot() {
    static LevelPieces* current = nullptr;
    return current;
}
}  // namespace

// Saving the previous slot value lets instances nest, provided they are destroyed in reverse order
// of creation, as locals are.
LevelPieces::LevelPieces(GameObject* levelRoot) : root_(levelRoot), previous_(CurrentSlot()) { CurrentSlot() = this; }

LevelPieces::~LevelPieces() { CurrentSlot() = previous_; }

LevelPieces* LevelPieces::Current() { return CurrentSlot(); }

GameObject* LevelPieces::Find(const std::string& levelObject, int index) const {
    if (!root_ || index < 0) return nullptr;
    for (Transform* group : root_->transform().children()) {
        // The first group with a matching name settles the lookup: an index past its end gives
        // null and never reaches the scene-wide search below.
        if (group->gameObject()->name != levelObject) continue;
        if (index < group->childCount()) return group->GetChild(index)->gameObject();
        return nullptr;
    }
    // The gates stand at the scene root under their template names.
    if (index == 0) return GameObject::Find(levelObject);
    return nullptr;
}

GameObject* PlaceLayoutNow(const LevelDataScriptable& layout, const std::string& rootName, GameObject* parent) {
    EnsurePieceTemplates();
    GameObject* root = GameObject::Create(rootName, parent);
    // Gates are instantiated without a parent, which is why Find needs its scene-root fallback for
    // index 0. An empty template name means no gate.
    auto gate = [](const std::string& tmpl, const Vec3& p, const Quat& r, const Vec3& s) {
        if (tmpl.empty()) return;
        if (GameObject* g = Templates::Instantiate(tmpl)) {
            g->transform().SetLocalPosition(p);
            g->transform().SetLocalRotation(r);
            g->transform().SetLocalScale(s);
        }
    };
    gate(layout.startPoint, layout.startPointPosition, layout.startPointRotation, layout.startPointScale);
    gate(layout.endPoint, layout.endPointPosition, layout.endPointRotation, layout.endPointScale);
    for (const auto& entry : layout.levelData) {
        GameObject* group = GameObject::Create(entry.levelObject, root);
        // Positions, rotations and scales are parallel lists, so each must hold at least Count()
        // entries.
        for (size_t i = 0; i < entry.Count(); ++i)
            if (GameObject* piece = Templates::Instantiate(entry.levelObject, entry.levelObjectPositions[i],
                                                           entry.levelObjectRotations[i], group))
                piece->transform().SetLocalScale(entry.levelObjectScales[i]);
    }
    return root;
}

void ApplyLevelDevices(const Level_Data& level, GameObject* levelRoot) {
    EnsureDeviceInstallers();
    LevelPieces pieces(levelRoot);
    for (const DeviceSetup& d : level.devices) {
        GameObject* piece = pieces.Find(d.piece.levelObject, d.piece.index);
        if (!piece) {
            Log::Warning("Device " + d.component + " names a missing piece " + d.piece.levelObject + " #" +
                         std::to_string(d.piece.index));
            continue;
        }
        InstallPieceComponent(d.component, piece, d.settings);
    }
}

}  // namespace orin
