/*
 * Loads the bonus course from its level table and builds the flat, tinted sea mesh that surrounds
 * it.
 */
#include "content/bonus/bonus_world.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"

namespace orin {

std::optional<Level_Data> BonusCourse() {
    auto table = LevelTable::Load("levels/bonus/levels");
    if (!table || table->levels.empty()) {
        Log::Error("No bonus course (data/levels/bonus/levels.json)");
        return std::nullopt;
    }
    // Only the first entry is used; the check above matters because front() on an empty vector is
    // undefined.
    return table->levels.front();
}

void BuildSea(float height) {
    auto mesh = Mesh::Create("Sea");
    // The sheet is 5000 units square, cut into 20 by 20 cells so that each can have its own shade.
    const float half = 2500, cell = 250;
    const Color surface = Color::RGB255(38, 150, 196);
    for (float x = -half; x < half; x += cell)
        for (float z = -half; z < half; z += cell) {
            // The factor stays between 0.88 and 1, so a cell is never brighter than the base
            // colour.
            float k = 0.94f + 0.06f * std::sin(x * 0.013f + z * 0.021f);
            Color c{surface.r * k, surface.g * k, surface.b * k, 1};
            mesh->AddQuad({x, 0, z}, {x, 0, z + cell}, {x + cell, 0, z + cell}, {x + cell, 0, z}, c);
        }
    mesh->Finish();
    auto mat = Material::Create(Color::White(), "Sea");
    mat->specular = 0.5f;
    mat->glossiness = 60;
    GameObject* g = CreateMeshObject("Sea", mesh, mat);
    g->transform().SetPosition({0, height - 0.5f, 0});
    if (auto* mr = g->GetComponent<MeshRenderer>()) mr->castShadows = false;
}

}  // namespace orin
