/*
 * Keeps the table of scene builders and passes load requests to the engine. Registrars fill the
 * table during static initialization; loading then checks the name against it and queues the
 * request with Engine, so no builder runs inside these calls. The definitions and the list of
 * loaded scenes share one state object, which this code reads but changes only through Register.
 */
#include "platform/engine/scene_manager.h"

#include <algorithm>

#include "platform/engine/engine_core.h"
#include "platform/engine/log.h"

namespace orin {

namespace detail {
// Built on first use, because registrars in other translation units may run before a plain global
// here would be initialized.
SceneManagerData& SceneState() {
    static SceneManagerData data;
    return data;
}
}  // namespace detail

void SceneManager::Register(const std::string& name, std::function<void()> build,
                            std::vector<std::function<void()>> prepareSteps) {
    auto& defs = detail::SceneState().defs;
    for (auto& d : defs)
        if (d.name == name) {
            // Registering a name again replaces its builder and steps in place, so names stay
            // unique and keep their order.
            d.build = std::move(build);
            d.prepareSteps = std::move(prepareSteps);
            return;
        }
    defs.push_back(SceneDefinition{name, std::move(build), std::move(prepareSteps)});
}

bool SceneManager::Exists(const std::string& name) { return Definition(name) != nullptr; }

// Points into the defs vector: registering a new name can reallocate it and leave the pointer
// dangling, so don't hold on to it.
const SceneDefinition* SceneManager::Definition(const std::string& name) {
    for (auto& d : detail::SceneState().defs)
        if (d.name == name) return &d;
    return nullptr;
}

std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> out;
    for (auto& d : detail::SceneState().defs) out.push_back(d.name);
    return out;
}

void SceneManager::LoadScene(const std::string& name, bool additive) {
    if (!Exists(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the game");
        return;
    }
    Engine::Get().QueueSceneLoad(name, additive, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, bool additive) {
    if (!Exists(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the game");
        // Callers must check for null before touching progress or completed.
        return nullptr;
    }
    // Shared by the engine and the caller, so it stays valid even if the caller drops it.
    auto op = std::make_shared<AsyncOperation>();
    Engine::Get().QueueSceneLoad(name, additive, op);
    return op;
}

std::string SceneManager::ActiveSceneName() { return Engine::Get().activeSceneName(); }

bool SceneManager::IsLoaded(const std::string& name) {
    auto& l = detail::SceneState().loaded;
    return std::any_of(l.begin(), l.end(), [&](auto& p) { return p.first == name; });
}

std::vector<std::string> SceneManager::LoadedScenes() {
    std::vector<std::string> out;
    for (auto& p : detail::SceneState().loaded) out.push_back(p.first);
    return out;
}

SceneRegistrar::SceneRegistrar(const char* name, void (*build)()) { SceneManager::Register(name, build); }

}  // namespace orin
