/*
 * Keeps one slot for the direct adapter and one for the mediation adapter, and answers Instance
 * from them. Registration ties an adapter to its owner's lifetime, so Instance gives null once the
 * owner is gone, even without Unregister.
 */
#include "services/ad_network_adapters.h"

#include <memory>

#include "platform/engine/engine_core.h"
#include "platform/engine/object.h"
#include "services/firebase_analytics.h"

namespace orin {

namespace {
// An adapter counts as present only while the object that registered it lives.
template <class T>
struct Slot {
    // Not owned; use Get, which checks the owner's token before handing it out.
    T* adapter = nullptr;
    std::weak_ptr<const char> alive;
    T* Get() const { return adapter && !alive.expired() ? adapter : nullptr; }
};
Slot<DirectAdNetworkAdapter>& Direct() {
    static Slot<DirectAdNetworkAdapter> s;
    return s;
}
Slot<MediationAdNetworkAdapter>& Mediation() {
    static Slot<MediationAdNetworkAdapter> s;
    return s;
}
// Empties both slots on an engine reset, so no registration carries over.
const bool kResetRegistered = [] {
    Engine::AddResetHook([] {
        Direct() = {};
        Mediation() = {};
    });
    return true;
}();

// The same adapter may register again, which renews its owner token; a slot whose owner has died
// can be taken by another.
template <class T>
bool RegisterIn(Slot<T>& slot, T* adapter, Object* owner) {
    (void)kResetRegistered;
    if (!adapter || !owner) return false;
    if (T* current = slot.Get(); current && current != adapter) return false;
    slot.adapter = adapter;
    slot.alive = owner->AliveToken();
    return true;
}
}  // namespace

void SendPlacementShown(std::string& placement) {
    if (placement.empty()) return;
    std::string event = placement + "_shown";
    FirebaseAnalytics::Event(event, event, event);
    placement.clear();
}

DirectAdNetworkAdapter* DirectAdNetworkAdapter::Instance() { return Direct().Get(); }
bool DirectAdNetworkAdapter::Register(DirectAdNetworkAdapter* a, Object* owner) { return RegisterIn(Direct(), a, owner); }
void DirectAdNetworkAdapter::Unregister(DirectAdNetworkAdapter* a) {
    // Only the current holder can clear the slot, so a late call from a replaced adapter leaves
    // its successor registered.
    if (Direct().adapter == a) Direct() = {};
}

MediationAdNetworkAdapter* MediationAdNetworkAdapter::Instance() { return Mediation().Get(); }
bool MediationAdNetworkAdapter::Register(MediationAdNetworkAdapter* a, Object* owner) {
    return RegisterIn(Mediation(), a, owner);
}
void MediationAdNetworkAdapter::Unregister(MediationAdNetworkAdapter* a) {
    if (Mediation().adapter == a) Mediation() = {};
}

}  // namespace orin
