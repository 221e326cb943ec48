// Fuzz target for the readers of data/ that build things from what they read: the career
// characters, the stunt scenes' values, the stunt components and track devices a level or a piece names with their
// settings, and the catalogue pieces built from a catalogue. Any input is refused or read; values
// of the wrong type are reported and skipped, never abort the game.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/career_characters.h"
#include "content/pieces/level_devices.h"
#include "content/pieces/piece_templates.h"
#include "content/scenes/stunt_scenes.h"
#include "stunt/nitro_manager.h"
#include "stunt/orin_game_controller.h"
#include "fuzz_support.h"
#include "platform/engine/json_read.h"
#include "stunt/piece_catalogue.h"

using namespace orin;

namespace {
const char* const kComponents[] = {"AnimationManager", "DoMove",        "DoMoveY",   "GravityActivator",
                                   "Moving_Object",    "Swing",         "Spin",      "RollTrigger",
                                   "RampFlip",         "StuntTrigger",  "FixRotationTrigger",
                                   "PlaneEnableDisable", "LookAt",      "Wheeliee",  "Pickup",
                                   "CheckPoint",       "Target",        "LevelFailTrigger", "NitroTriggerer"};
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitSandbox("data");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (ParseCareerCharacters(text).empty()) fuzz::Fail("no career characters at all");

    auto doc = json_read::ParseLenientOrdered(text);
    if (doc.is_discarded()) return 0;
    fuzz::ResetSandbox();
    EnsurePieceTemplates();
    EnsureDeviceInstallers();
    GameObject* root = GameObject::Create("Level");
    {
        LevelPieces placed(root);
        // The document as the settings of every component, and each of its members as well.
        for (const char* c : kComponents) {
            InstallPieceComponent(c, GameObject::Create(c, root), doc);
            if (doc.is_object())
                for (auto& [key, value] : doc.items()) InstallPieceComponent(c, GameObject::Create(key, root), value);
        }
    }
    // As the stunt scenes' values, on a controller and its nitro tank.
    GameObject* controllerObj = GameObject::Create("GameController");
    auto* nitro = controllerObj->AddComponent<NitroManager>();
    auto* controller = controllerObj->AddComponent<Orin_GameController>();
    ApplyStuntSceneValues(text, *controller, *nitro, "GamePlay_GT", 2);
    // As a piece catalogue: every piece it holds is built.
    if (auto catalogue = PieceCatalogue::Parse(text))
        for (const PieceInfo& info : catalogue->pieces()) (void)BuildPiece(info);
    Engine::Get().Tick();
    fuzz::CheckNothingOutsideDataFolder();
    return 0;
}
