/*
 * Hangs a template's copy under this object, then zeroes its local position and rotation so it
 * lies exactly on it; scale is left alone.
 */
#include "stunt/authoring/spawn_track.h"

#include "platform/engine/game_object.h"
#include "platform/engine/templates.h"

namespace orin {

void SpawnTrack::OnEnable() {
    if (_Track.empty()) return;
    GameObject* copy = Templates::Instantiate(_Track);
    if (!copy) return;
    copy->transform().SetParent(&transform(), false);
    copy->transform().SetLocalPosition(Vec3::Zero());
    copy->transform().SetLocalRotation(Quat::Identity());
}

}  // namespace orin
