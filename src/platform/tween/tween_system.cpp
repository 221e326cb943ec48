/*
 * Holds the running tweens and advances them each frame, then drops the finished ones. While
 * Update walks tweens_, its size must not change: new tweens wait in added_ and dead ones only
 * have their slot emptied, and both are settled after the walk. Queries and kills look at both
 * lists.
 */
#include "platform/tween/tween_system.h"

#include <algorithm>

#include "platform/engine/time.h"

namespace orin {

// A tween already held is ignored, so Restart and Goto can register freely without it being
// advanced twice a frame.
void TweenSystem::Add(const TweenPtr& t) {
    if (!t) return;
    auto has = [&](const std::vector<TweenPtr>& v) { return std::find(v.begin(), v.end(), t) != v.end(); };
    if (has(tweens_) || has(added_)) return;
    if (updating_) added_.push_back(t);
    else tweens_.push_back(t);
}

void TweenSystem::Update() {
    const double game = Time::deltaTime();
    const double real = Time::unscaledDeltaTime();
    updating_ = true;
    size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenPtr t = tweens_[i];  // a callback may kill others or add new tweens
        // Adopted by a sequence, which now sets its time; advancing it here too would move it
        // twice.
        if (!t || t->inSequence()) {
            tweens_[i].reset();
            continue;
        }
        if (!t->Advance(t->realTime() ? real : game)) tweens_[i].reset();
    }
    updating_ = false;
    // Also catches tweens killed by a later callback after their own turn in the walk.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const TweenPtr& t) { return !t || !t->IsActive(); }),
                  tweens_.end());
    for (auto& t : added_)
        if (std::find(tweens_.begin(), tweens_.end(), t) == tweens_.end()) tweens_.push_back(t);
    added_.clear();
}

// Kills without completing, so no callbacks run and the lists cannot change under the loops.
void TweenSystem::OnSceneUnloaded(int) {
    auto unlinked = [](const TweenPtr& t) { return t && !t->target() && !t->HasLinks(); };
    for (auto* v : {&tweens_, &added_})
        for (auto& t : *v)
            if (unlinked(t)) t->Kill();
}

size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    for (auto* v : {&tweens_, &added_})
        for (auto& t : *v)
            if (t && t->IsActive() && t->IsLinkAlive() && !t->inSequence()) ++n;
    return n;
}

std::vector<TweenPtr> TweenSystem::TweensOf(const void* target) const {
    std::vector<TweenPtr> out;
    for (auto* v : {&tweens_, &added_})
        for (auto& t : *v)
            if (t && t->IsActive() && t->target() == target) out.push_back(t);
    return out;
}

int TweenSystem::Kill(const void* target, bool complete) {
    // Null would match every tween that has no target.
    if (!target) return 0;
    int n = 0;
    for (auto& t : TweensOf(target)) {
        t->Kill(complete);
        ++n;
    }
    return n;
}

int TweenSystem::KillById(const std::string& id, bool complete) {
    // Matches are collected first, because completing runs callbacks that may add tweens and so
    // move the lists' storage.
    std::vector<TweenPtr> hit;
    for (auto* v : {&tweens_, &added_})
        for (auto& t : *v)
            if (t && t->IsActive() && t->id() == id) hit.push_back(t);
    for (auto& t : hit) t->Kill(complete);
    return static_cast<int>(hit.size());
}

int TweenSystem::KillAll(bool complete) {
    std::vector<TweenPtr> hit;
    for (auto* v : {&tweens_, &added_})
        for (auto& t : *v)
            if (t && t->IsActive()) hit.push_back(t);
    for (auto& t : hit) t->Kill(complete);
    return static_cast<int>(hit.size());
}

}  // namespace orin
