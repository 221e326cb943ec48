#pragma once
// Runs every live tween once a frame, in the Update phase after the components' Update:
// game-time tweens with the scaled frame time, real-time tweens with the real one.
// Tweens with no link end when the scene is replaced (their callbacks would reach objects
// of the old scene); linked ones live exactly as long as their objects.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/engine_core.h"
#include "platform/tween/tween.h"

namespace orin {

class TweenSystem : public EngineSystem {
public:
    void Update() override;
    void OnSceneUnloaded(int sceneHandle) override;

    void Add(const TweenPtr& t);
    // Live tweens (paused and finished-but-kept ones included).
    size_t ActiveCount() const;
    std::vector<TweenPtr> TweensOf(const void* target) const;
    int Kill(const void* target, bool complete = false);
    int KillById(const std::string& id, bool complete = false);
    int KillAll(bool complete = false);

private:
    std::vector<TweenPtr> tweens_;
    std::vector<TweenPtr> added_;  // created while the list is being walked
    bool updating_ = false;
};

}  // namespace orin
