#pragma once
// The 2D world (Box2D): every enabled 2D body and collider of the loaded scenes, stepped in
// the fixed step, with transforms kept in step both ways and contact notices after the step.
#include <memory>

#include "platform/engine/engine_core.h"

namespace orin {

class PhysicsWorld2D : public EngineSystem {
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D() override;
    static PhysicsWorld2D& Get();
    static PhysicsWorld2D* Find();

    void BeginFrame() override;
    void FixedStep(float dt) override;
    void DispatchNotices() override;
    void AfterFixedSteps() override;
    void OnSceneUnloaded(int sceneHandle) override;

    int bodyCount() const;
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace orin
