#pragma once
// The 3D physics world: one per process, holding every enabled body and collider of the loaded
// scenes. It steps in the engine's fixed step (with internal substeps), keeps transforms and
// bodies in step both ways, gathers trigger and collision contacts during the step and hands
// them to the components after it.
#include <memory>

#include "platform/engine/engine_core.h"

namespace orin {

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    static PhysicsWorld& Get();
    static PhysicsWorld* Find();

    void BeginFrame() override;
    void FixedStep(float dt) override;
    void DispatchNotices() override;
    void AfterFixedSteps() override;
    void OnSceneUnloaded(int sceneHandle) override;

    // Counts, for tests and the frame report.
    int bodyCount() const;
    int colliderCount() const;
    int64_t stepCount() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace orin
