/*
 * Keeps one host factory per kind string and builds a host on request, or returns null for an
 * unknown kind.
 */
#include "platform/engine/host.h"

#include <map>

namespace orin {

namespace {
// Built on first use, so a HostRegistrar running during static initialization finds it ready.
std::map<std::string, HostFactory>& Factories() {
    static std::map<std::string, HostFactory> f;
    return f;
}
}  // namespace

// Registering a kind again replaces its earlier factory.
void RegisterHostFactory(const std::string& kind, HostFactory factory) { Factories()[kind] = std::move(factory); }

std::unique_ptr<Host> CreateHost(const std::string& kind) {
    auto it = Factories().find(kind);
    if (it == Factories().end()) return nullptr;
    return it->second();
}

}  // namespace orin
