#pragma once
// Scenes are builders registered by name. Loading replaces every object not kept across loads;
// a background load spreads its preparation over frames and reports progress 0..1.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orin {

class AsyncOperation {
public:
    float progress = 0;
    bool isDone = false;
    // When false, a background load stops at 0.9 and waits.
    bool allowSceneActivation = true;
    std::vector<std::function<void()>> completed;
};

struct SceneDefinition {
    std::string name;
    std::function<void()> build;
    // Optional work done one step a frame before the scene is built (background loads only;
    // a direct load runs them all at once).
    std::vector<std::function<void()>> prepareSteps;
};

class SceneManager {
public:
    static void Register(const std::string& name, std::function<void()> build,
                         std::vector<std::function<void()>> prepareSteps = {});
    static bool Exists(const std::string& name);
    static const SceneDefinition* Definition(const std::string& name);
    static std::vector<std::string> RegisteredNames();

    // Applied at the start of the next frame. An unknown name logs an error and changes nothing.
    static void LoadScene(const std::string& name, bool additive = false);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, bool additive = false);
    static std::string ActiveSceneName();
    static bool IsLoaded(const std::string& name);
    static std::vector<std::string> LoadedScenes();
};

namespace detail {
struct SceneManagerData {
    std::vector<SceneDefinition> defs;
    std::vector<std::pair<std::string, int>> loaded;  // name, handle; the active scene first
};
SceneManagerData& SceneState();
}  // namespace detail

// Registers a scene builder at start-up: ORIN_SCENE("MainMenu") { ...build... }
struct SceneRegistrar {
    SceneRegistrar(const char* name, void (*build)());
};
#define ORIN_SCENE_CAT2(a, b) a##b
#define ORIN_SCENE_CAT(a, b) ORIN_SCENE_CAT2(a, b)
#define ORIN_SCENE(NAME)                                                                       \
    static void ORIN_SCENE_CAT(BuildScene_, __LINE__)();                                       \
    static ::orin::SceneRegistrar ORIN_SCENE_CAT(sceneReg_, __LINE__)(NAME, &ORIN_SCENE_CAT(BuildScene_, __LINE__)); \
    static void ORIN_SCENE_CAT(BuildScene_, __LINE__)()

}  // namespace orin
