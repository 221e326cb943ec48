// "CareerLineup": the career's drivers side by side on a deck, one of them walking in circles, and
// the stunt jump's spectator camera and landing target beside them. For looking at the career's
// people and props without playing a level.
#include "content/career_characters.h"
#include "platform/engine/engine.h"
#include "platform/render/render.h"
#include "stunt/career/character_body.h"

namespace orin::content {

ORIN_SCENE("CareerLineup") {
    RenderSettings::ApplyEnvironment(EnvironmentLook::Preset("SUNNY"));
    GameObject* sunObj = GameObject::Create("Sun");
    auto* sun = sunObj->AddComponent<Light>();
    RenderSettings::ApplyEnvironment(EnvironmentLook::Preset("SUNNY"), sun);
    auto deck = MeshShapes::Box({40, 1, 24}, Color::RGB255(200, 196, 186));
    CreateMeshObject("Deck", deck, Material::Create(Color::White()))->transform().SetPosition({0, -0.5f, 4});

    EnsureCharacterTemplates();
    const auto& looks = CareerCharacters();
    for (size_t i = 0; i < looks.size(); ++i) {
        GameObject* spot = GameObject::Create("Spot" + std::to_string(i));
        spot->transform().SetPosition({(static_cast<float>(i) - 0.5f * static_cast<float>(looks.size() - 1)) * 1.6f, 0, 0});
        spot->transform().SetRotation(Quat::Euler(0, 180, 0));
        BuildCharacterModel(looks[i], spot);
        spot->AddComponent<CharacterBody>();
    }
    if (GameObject* pad = Templates::Instantiate("LandingPoint")) pad->transform().SetPosition({6, 0, 7});
    if (GameObject* cam = Templates::Instantiate("SpectatorCamera")) {
        cam->transform().SetPosition({-7, 1.6f, 5});
        cam->transform().SetRotation(Quat::Euler(0, 120, 0));
    }

    GameObject* view = GameObject::Create("Camera");
    auto* c = view->AddComponent<Camera>();
    c->fieldOfView = 45;
    view->transform().SetPosition({0, 2.2f, -7.5f});
    view->transform().LookAt({0, 1.0f, 0});
}

}  // namespace orin::content
