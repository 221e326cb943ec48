/*
 * Maps template names to factory functions and runs them on request. Static registrars fill the
 * map at start-up; the two placing overloads of Instantiate build through the plain one, then
 * attach and position the new object.
 */
#include "platform/engine/templates.h"

#include <map>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace orin {

namespace {
// A function-local static, so the map exists whichever registrar runs first.
std::map<std::string, Templates::Factory>& Registry() {
    static std::map<std::string, Templates::Factory> r;
    return r;
}
}  // namespace

// A later registration under the same name replaces the earlier factory.
void Templates::Register(const std::string& name, Factory factory) { Registry()[name] = std::move(factory); }
bool Templates::Has(const std::string& name) { return Registry().count(name) != 0; }

std::vector<std::string> Templates::Names() {
    std::vector<std::string> out;
    // Map order, so the names come out sorted.
    for (auto& [k, v] : Registry()) out.push_back(k);
    return out;
}

GameObject* Templates::Instantiate(const std::string& name) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error("No template named '" + name + "'");
        return nullptr;
    }
    return it->second();
}

GameObject* Templates::Instantiate(const std::string& name, const Vec3& position, const Quat& rotation,
                                   GameObject* parent) {
    GameObject* g = Instantiate(name);
    if (!g) return nullptr;
    // The pose is set after attaching, so position and rotation are in world space even under a
    // parent.
    if (parent) g->transform().SetParent(&parent->transform(), true);
    g->transform().SetPositionAndRotation(position, rotation);
    return g;
}

GameObject* Templates::Instantiate(const std::string& name, GameObject* parent, bool worldPositionStays) {
    GameObject* g = Instantiate(name);
    if (g && parent) g->transform().SetParent(&parent->transform(), worldPositionStays);
    return g;
}

TemplateRegistrar::TemplateRegistrar(const char* name, GameObject* (*factory)()) {
    Templates::Register(name, factory);
}

}  // namespace orin
