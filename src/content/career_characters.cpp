/*
 * Turns the characters' JSON into a table of looks, and each look into a jointed box-and-sphere
 * model or a full walking character. The table is parsed on first use and kept for the rest of the
 * run. Template factories hold pointers into it, so it must not be changed or rebuilt. Bad values
 * are reported and replaced one at a time, and an unusable table gives way to two built-in
 * drivers, so callers get at least one look.
 */
#include "content/career_characters.h"

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/character/character_motor.h"
#include "platform/engine/engine.h"
#include "platform/engine/json_read.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_shapes.h"
#include "stunt/career/character_body.h"
#include "stunt/career/character_view.h"
#include "stunt/career/on_foot_driver.h"

namespace orin {

namespace {
// Takes red from the top byte of the low 24 bits: 0xe0ac69 becomes 224, 172, 105.
Color Hex(uint32_t rgb) { return Color::RGB255((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255); }

// Each part's matrix is baked into its vertices, so the result draws as one object. Bounds are
// recalculated once, after the last part, because they must cover them all.
std::shared_ptr<Mesh> Merge(const char* name, std::initializer_list<std::pair<std::shared_ptr<Mesh>, Mat4>> parts) {
    auto m = Mesh::Create(name);
    for (auto& [mesh, at] : parts) m->Append(*mesh, at);
    m->RecalculateBounds();
    return m;
}
Mat4 At(const Vec3& p, const Vec3& s = Vec3::One()) { return Mat4::TRS(p, Quat::Identity(), s); }

// The characters are coloured by their vertices on one shared, slightly glossy surface.
std::shared_ptr<Material> Skin() {
    // One material serves every character, so a change to it shows on all of them.
    static std::shared_ptr<Material> m = [] {
        auto mat = Material::Create(Color::White(), "CharacterVertexColour");
        mat->specular = 0.25f;
        return mat;
    }();
    return m;
}
GameObject* Visual(GameObject* parent, const char* name, std::shared_ptr<Mesh> mesh) {
    return CreateMeshObject(name, std::move(mesh), Skin(), parent);
}

}  // namespace

namespace {
using json_read::Field;
using json_read::Where;

// An absent or empty value takes the fallback silently; text that fails the format check is
// reported first.
Color ParseHex(const nlohmann::ordered_json& colors, const char* key, Color fallback, const Where& where) {
    std::string h = Field(colors, key, std::string(), where);
    if (h.empty()) return fallback;
    char* end = nullptr;
    // Only seven characters starting with # reach strtoul. Otherwise end stays null and the test
    // below rejects the text. For "#1e88e5" end lands on the terminator and the value passes,
    // while "#12x456" stops at the x and is refused.
    unsigned long v = h.size() == 7 && h[0] == '#' ? std::strtoul(h.c_str() + 1, &end, 16) : 0;
    if (!end || *end) {
        json_read::Report(where.At(key), "expected a colour \"#rrggbb\", found \"" + h + "\"; the default is used");
        return fallback;
    }
    return Hex(static_cast<uint32_t>(v));
}

}  // namespace

std::vector<CharacterLook> ParseCareerCharacters(const std::optional<std::string>& text) {
    std::vector<CharacterLook> out;
    const Where file{"data/characters.json", ""};
    // With no text the document is a null value, not an object, so the reports and the loop are
    // skipped and the built-in pair at the end takes over.
    auto doc = text ? json_read::ParseLenientOrdered(*text) : nlohmann::ordered_json();
    if (text && (doc.is_discarded() || !doc.is_object())) json_read::Report(file, "not a JSON object");
    auto list = doc.is_object() ? doc.find("characters") : doc.end();
    if (doc.is_object() && (list == doc.end() || !list->is_array()))
        json_read::Report(file.At("characters"), "expected an array of characters");
    if (doc.is_object() && list != doc.end() && list->is_array()) {
        for (size_t i = 0; i < list->size(); ++i) {
            const auto& c = (*list)[i];
            // The place carries the array index, so a report points at the exact entry.
            Where at = file.At("characters").At(i);
            if (!c.is_object()) {
                json_read::Report(at, "expected an object; this character is left out");
                continue;
            }
            CharacterLook l;
            l.name = Field(c, "name", std::string(), at);
            if (l.name.empty()) {
                json_read::Report(at.At("name"), "a character needs a name; this one is left out");
                continue;
            }
            // The default joins the prefix and the name, so "Rosa" gives "CharacterRosa". Template
            // names should be unique, since registration skips a name that is already taken.
            l.templateName = Field(c, "template", "Character" + l.name, at);
            l.tagline = Field(c, "tagline", std::string(), at);
            // Numbers out of range are pulled to the nearest limit without a report: a height of 3
            // becomes 2.2. The lower limit also keeps the model's scale above zero.
            l.height = std::clamp(Field(c, "height", 1.8f, at), 1.2f, 2.2f);
            l.capsuleRadius = std::clamp(Field(c, "capsuleRadius", 0.32f, at), 0.2f, 0.5f);
            l.walkSpeed = std::clamp(Field(c, "walkSpeed", 3.2f, at), 0.5f, 8.0f);
            l.turnSpeed = std::clamp(Field(c, "turnSpeed", 360.0f, at), 60.0f, 1080.0f);
            l.headwear = std::clamp(Field(c, "headwear", 0, at), 0, 3);
            // An empty object stands in when the colours are absent or of the wrong type, so each
            // lookup below falls back to its own default.
            static const nlohmann::ordered_json kNoColors = nlohmann::ordered_json::object();
            auto colorsIt = c.find("colors");
            const auto& colors = colorsIt != c.end() && colorsIt->is_object() ? *colorsIt : kNoColors;
            if (colorsIt != c.end() && !colorsIt->is_object())
                json_read::Report(at.At("colors"), "expected an object of colours; the defaults are used");
            Where cw = at.At("colors");
            l.skin = ParseHex(colors, "skin", Hex(0xe0ac69), cw);
            l.hair = ParseHex(colors, "hair", Hex(0x3e2723), cw);
            l.shirt = ParseHex(colors, "shirt", Hex(0x1e88e5), cw);
            l.trousers = ParseHex(colors, "trousers", Hex(0x263238), cw);
            l.shoes = ParseHex(colors, "shoes", Hex(0xfafafa), cw);
            l.accent = ParseHex(colors, "accent", Hex(0xffd600), cw);
            out.push_back(std::move(l));
        }
    }
    // This covers a missing file, broken JSON and a list in which no entry was usable. The pair
    // keeps the struct's default sizes and speeds.
    if (out.empty()) {
        Log::Error("The career characters (data/characters.json) could not be read; two stand-ins drive");
        CharacterLook a;
        a.name = "Rosa";
        a.templateName = "CharacterRosa";
        a.skin = Hex(0xc68642), a.hair = Hex(0x2b1b0e), a.shirt = Hex(0xe53935), a.trousers = Hex(0x263238);
        a.shoes = Hex(0xfafafa), a.accent = Hex(0xffd600);
        // The second driver starts as a full copy, so only the name, template and shirt differ.
        CharacterLook b = a;
        b.name = "Jax";
        b.templateName = "CharacterJax";
        b.shirt = Hex(0x1e88e5);
        out = {a, b};
    }
    return out;
}

const std::vector<CharacterLook>& CareerCharacters() {
    // The local static loads the text on the first call only. Its elements keep their addresses,
    // which the template factories rely on.
    static const std::vector<CharacterLook> looks = ParseCareerCharacters(Resources::LoadText("characters"));
    return looks;
}

// Builds fresh meshes on each call and adds no physics or behaviour, so the selection line-up and
// the walking character can both use it.
GameObject* BuildCharacterModel(const CharacterLook& l, GameObject* parent) {
    GameObject* model = GameObject::Create("Model", parent);
    float k = l.height / 1.8f;  // the figure below is drawn 1.8 m tall
    // Scaling the model's root carries the torso, headwear and limbs along together. A height of
    // 2.2 gives about 1.22, and 1.2 gives about 0.67.
    model->transform().SetLocalScale({k, k, k});
    // Torso, hips and head in one mesh.
    auto torso = Merge("CharacterTorso",
                       {{MeshShapes::Box({0.5f, 0.6f, 0.28f}, l.shirt), At({0, 1.2f, 0})},
                        {MeshShapes::Box({0.52f, 0.08f, 0.3f}, l.accent), At({0, 1.08f, 0})},
                        {MeshShapes::Box({0.44f, 0.16f, 0.26f}, l.trousers), At({0, 0.94f, 0})},
                        {MeshShapes::Box({0.12f, 0.1f, 0.12f}, l.skin), At({0, 1.54f, 0})},
                        {MeshShapes::Sphere(0.17f, 12, 8, l.skin), At({0, 1.72f, 0}, {1, 1.08f, 1})},
                        {MeshShapes::Sphere(0.175f, 12, 8, l.hair), At({0, 1.78f, -0.03f}, {1.02f, 0.85f, 1})},
                        {MeshShapes::Box({0.05f, 0.04f, 0.02f}, Hex(0x212121)), At({-0.06f, 1.74f, 0.165f})},
                        {MeshShapes::Box({0.05f, 0.04f, 0.02f}, Hex(0x212121)), At({0.06f, 1.74f, 0.165f})}});
    Visual(model, "Torso", torso);
    // Zero matches no branch and leaves the head bare.
    if (l.headwear == 1) {
        Visual(model, "Cap",
               Merge("Cap", {{MeshShapes::Sphere(0.18f, 12, 6, l.accent), At({0, 1.84f, 0}, {1, 0.6f, 1})},
                             {MeshShapes::Box({0.26f, 0.03f, 0.16f}, l.accent), At({0, 1.82f, 0.18f})}}));
    } else if (l.headwear == 2) {
        Visual(model, "Helmet",
               Merge("Helmet", {{MeshShapes::Sphere(0.21f, 14, 8, l.accent), At({0, 1.76f, -0.01f}, {1, 1.02f, 1.05f})},
                                {MeshShapes::Box({0.3f, 0.09f, 0.04f}, Hex(0x263238)), At({0, 1.74f, 0.19f})}}));
    } else if (l.headwear == 3) {
        Visual(model, "Headband", MeshShapes::Box({0.36f, 0.05f, 0.36f}, l.accent))
            ->transform().SetLocalPosition({0, 1.8f, 0});
    }
    // The pivot sits at the joint and the mesh hangs below it, so turning the pivot swings the
    // limb. For a leg of 0.9 the upper box runs from 0 to -0.738 and the end box from there to
    // -0.9. The end box is deeper and shifted towards +Z, which makes toes.
    auto limb = [&](const char* name, Vec3 hinge, float length, float width, Color upper, Color end) {
        GameObject* pivot = GameObject::Create(name, model);
        pivot->transform().SetLocalPosition(hinge);
        Visual(pivot, "Mesh",
               Merge(name, {{MeshShapes::Box({width, length * 0.82f, width}, upper), At({0, -length * 0.41f, 0})},
                            {MeshShapes::Box({width * 1.05f, length * 0.18f, width * 1.5f}, end),
                             At({0, -length * 0.91f, width * 0.2f})}}));
    };
    // The hinge height equals the leg length, so the soles rest at y = 0. The hip box spans 0.86
    // to 1.02 and hides the joint.
    limb("LegL", {-0.12f, 0.9f, 0}, 0.9f, 0.17f, l.trousers, l.shoes);
    limb("LegR", {0.12f, 0.9f, 0}, 0.9f, 0.17f, l.trousers, l.shoes);
    // Arms hang from 1.46 down to 0.84, and at 0.32 from the centre they clear the torso's half
    // width of 0.25.
    limb("ArmL", {-0.32f, 1.46f, 0}, 0.62f, 0.12f, l.shirt, l.skin);
    limb("ArmR", {0.32f, 1.46f, 0}, 0.62f, 0.12f, l.shirt, l.skin);
    return model;
}

namespace {

GameObject* MakeCharacter(const CharacterLook& look) {
    GameObject* root = GameObject::Create(look.templateName);
    root->tag = "Character";
    root->layer = LayerMask::IgnoreRaycast;  // the walker's own rays and the cameras look past it
    // The motor gets the same height that scales the model, so body and figure match in size.
    CharacterMotor* motor = CharacterMotor::AddTo(root, look.height, look.capsuleRadius, 75);
    motor->walkSpeed = look.walkSpeed;
    motor->turnSpeed = look.turnSpeed;
    root->AddComponent<OnFootDriver>();
    root->AddComponent<CharacterView>();
    BuildCharacterModel(look, root);
    // Added after the model, so the limb pivots already exist under the root.
    root->AddComponent<CharacterBody>();
    return root;
}

}  // namespace

void EnsureCharacterTemplates() {
    for (const CharacterLook& look : CareerCharacters()) {
        // Makes repeated calls harmless.
        if (Templates::Has(look.templateName)) continue;
        // The factory copies this pointer and may run long after the loop has ended. It stays
        // valid because the table is a static that is never modified.
        const CharacterLook* l = &look;
        Templates::Register(look.templateName, [l] { return MakeCharacter(*l); });
    }
}

}  // namespace orin
