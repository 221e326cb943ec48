#pragma once
// Template objects: factories registered by name ("create a copy" runs the factory).
// Level layouts name their pieces by template name.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/scene_manager.h"

namespace orin {

class GameObject;

class Templates {
public:
    using Factory = std::function<GameObject*()>;
    static void Register(const std::string& name, Factory factory);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();
    // Builds a copy; nullptr (with an error logged) for an unknown name.
    static GameObject* Instantiate(const std::string& name);
    static GameObject* Instantiate(const std::string& name, const Vec3& position, const Quat& rotation,
                                   GameObject* parent = nullptr);
    static GameObject* Instantiate(const std::string& name, GameObject* parent, bool worldPositionStays = false);
};

struct TemplateRegistrar {
    TemplateRegistrar(const char* name, GameObject* (*factory)());
};
#define ORIN_TEMPLATE(NAME)                                                                         \
    static ::orin::GameObject* ORIN_SCENE_CAT(MakeTemplate_, __LINE__)();                           \
    static ::orin::TemplateRegistrar ORIN_SCENE_CAT(tmplReg_, __LINE__)(NAME, &ORIN_SCENE_CAT(MakeTemplate_, __LINE__)); \
    static ::orin::GameObject* ORIN_SCENE_CAT(MakeTemplate_, __LINE__)()

}  // namespace orin
