/*
 * Computes the view of each virtual camera and keeps the list from which a brain picks. OnEnable
 * adds a camera and gives it a fresh serial, OnDisable takes it out, and Best ranks what is listed
 * by priority and then serial. The list holds raw pointers, so a camera must leave it before it
 * dies.
 */
#include "platform/camera_rig/virtual_camera.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace orin {

namespace {

// Built on first use, so the list does not depend on the order in which statics in different files
// are set up.
std::vector<VirtualCamera*>& Registry() {
    static std::vector<VirtualCamera*> cams;
    return cams;
}

uint64_t& Serial() {
    static uint64_t s = 0;
    return s;
}

// Registers the hook during static setup, so that an engine reset empties the list and starts the
// serials over.
[[maybe_unused]] const bool kResetHook = [] {
    Engine::AddResetHook([] {
        Registry().clear();
        Serial() = 0;
    });
    return true;
}();

}  // namespace

CameraState VirtualCamera::State() const {
    CameraState s;
    Transform& t = transform();
    s.position = t.position();
    s.rotation = t.rotation();
    if (GameObject* f = follow.get()) {
        Transform& ft = f->transform();
        Vec3 offset = offsetInTargetSpace ? ft.rotation() * followOffset : followOffset;
        s.position = ft.position() + offset;
    }
    if (GameObject* a = lookAt.get()) {
        // Aims from the place already moved by the follow target, so the follow step has to come
        // first.
        Vec3 aim = a->transform().position() + lookAtOffset - s.position;
        // With the camera right on the aim point there is no direction, and the object's own
        // rotation stays.
        if (aim.SqrLength() > 1e-8f) s.rotation = Quat::LookRotation(aim.Normalized(), Vec3::Up());
    }
    s.lens = lens;
    return s;
}

void VirtualCamera::MoveToTopOfPrioritySubqueue() { serial_ = ++Serial(); }

std::vector<VirtualCamera*> VirtualCamera::Live(int channel) {
    std::vector<VirtualCamera*> out;
    for (VirtualCamera* c : Registry())
        if (c->channel == channel && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

// Two cameras of priority 10 with serials 5 and 7 give the second; one of priority 11 beats both
// whatever its serial.
VirtualCamera* VirtualCamera::Best(int channel) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : Registry()) {
        if (c->channel != channel || !c->isActiveAndEnabled() || c->DestroyRequested()) continue;
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->serial_ > best->serial_))
            best = c;
    }
    return best;
}

void VirtualCamera::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    MoveToTopOfPrioritySubqueue();
}

// Erasing again after an earlier OnDisable finds nothing and does no harm.
VirtualCamera::~VirtualCamera() { OnDisable(); }

void VirtualCamera::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

}  // namespace orin
