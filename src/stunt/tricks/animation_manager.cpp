/*
 * Collects the child positions once at start and sends the target round them on an endless linear
 * tween. Balloons, a missing target or an empty path get no tween.
 */
#include "stunt/tricks/animation_manager.h"

#include "platform/engine/game_object.h"
#include "platform/tween/tweens.h"

namespace orin {

float AnimationManager::RoundSeconds(AnimType type) {
    switch (type) {
        case AnimType::FlyPlane: return 15;
        case AnimType::FlyBirds: return 20;
        case AnimType::FlyBalloon: break;
    }
    return 0;
}

void AnimationManager::Start() {
    _Path.clear();
    // The target may itself be a child and must not become a node of its own path.
    for (Transform* node : transform().children())
        if (!_Target || node != &_Target->transform()) _Path.push_back(node->position());
    if (animType == AnimType::FlyBalloon || !_Target || _Path.empty()) return;
    PathOptions options;
    options.type = PathType::CatmullRom;
    options.orientToPath = true;
    tween_ = Tweens::Path(_Target->transform(), _Path, RoundSeconds(animType), options)
                 ->SetEase(Ease::Linear)
                 ->SetLoops(-1, LoopType::Restart);
}

void AnimationManager::OnDestroy() {
    // The tween loops without end, so it has to be stopped here.
    if (tween_) tween_->Kill();
}

}  // namespace orin
