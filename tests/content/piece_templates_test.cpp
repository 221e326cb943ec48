// Every catalogued piece builds as a template with its looks, its colliders and its trigger
// components; road pieces carry a driving surface at their catalogued height.
#include <gtest/gtest.h>

#include <cmath>

#include "content/pieces/piece_mesh.h"
#include "content/pieces/piece_templates.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "stunt/check_point.h"
#include "stunt/level_fail_trigger.h"
#include "stunt/nitro_triggerer.h"
#include "stunt/pickup.h"
#include "stunt/piece_catalogue.h"
#include "stunt/target.h"
#include "test_support.h"

namespace orin {
namespace {

class PieceTemplatesTest : public testing::SceneTest {};

TEST_F(PieceTemplatesTest, EveryCataloguedPieceBuildsWithLooksCollidersAndComponents) {
    EnsurePieceTemplates();
    const auto& catalogue = PieceCatalogue::Shipped();
    ASSERT_GT(catalogue.pieces().size(), 20u);
    for (const PieceInfo& info : catalogue.pieces()) {
        SCOPED_TRACE(info.name);
        ASSERT_TRUE(Templates::Has(info.name));
        GameObject* piece = Templates::Instantiate(info.name, Vec3{0, 0, 0}, Quat::Identity());
        ASSERT_TRUE(piece);
        auto renderers = piece->GetComponentsInChildren<MeshRenderer>(true);
        auto colliders = piece->GetComponentsInChildren<Collider>(true);
        bool invisible = info.kind == "fall_volume" || info.category == "trigger" || info.shape == "none";
        if (!invisible) {
            EXPECT_FALSE(renderers.empty());
        }
        if (info.collider != "none" || info.hasTrigger) {
            EXPECT_FALSE(colliders.empty());
        }
        bool trigger = false;
        for (Collider* c : colliders) trigger |= c->isTrigger;
        if (info.hasTrigger || info.collider == "trigger") {
            EXPECT_TRUE(trigger);
        }
        if (info.kind == "coin" || info.kind == "star") {
            EXPECT_TRUE(piece->GetComponentInChildren<Pickup>(true));
        }
        if (info.kind == "checkpoint") {
            EXPECT_TRUE(piece->GetComponentInChildren<CheckPoint>(true));
        }
        if (info.kind == "finish_gate") {
            EXPECT_TRUE(piece->GetComponentInChildren<Target>(true));
        }
        if (info.kind == "nitro_pad") {
            EXPECT_TRUE(piece->GetComponentInChildren<NitroTriggerer>(true));
        }
        if (info.kind == "fall_volume") {
            EXPECT_TRUE(piece->GetComponentInChildren<LevelFailTrigger>(true));
        }
        GameObject::Destroy(piece);
        Step(1);
    }
}

// The far stand-in keeps the two broad faces of thin boxes only, whichever axis is thin, and
// leaves thick boxes whole; it gathers no collision.
TEST_F(PieceTemplatesTest, PlainStandInDropsOnlyTheRimsOfThinBoxes) {
    struct Case {
        Vec3 size;
        size_t fullTris, plainTris;
    };
    const Case cases[] = {
        {{1, 1, 1}, 12, 12},     {{1, 1, 0.05f}, 12, 4}, {{0.05f, 2, 1}, 12, 4},
        {{3, 0.08f, 3}, 12, 4},  {{0.09f, 0.09f, 0.06f}, 12, 4}, {{1, 1, 0.2f}, 12, 12},
    };
    for (const Case& c : cases) {
        PieceMesh full("Full"), plain("Plain", true);
        full.Box({0, 0, 0}, c.size, Color::White(), Quat::Euler(0, 30, 0), true);
        plain.Box({0, 0, 0}, c.size, Color::White(), Quat::Euler(0, 30, 0), true);
        EXPECT_EQ(full.mesh().triangleCount(), c.fullTris) << c.size.x << " " << c.size.y << " " << c.size.z;
        EXPECT_EQ(plain.mesh().triangleCount(), c.plainTris) << c.size.x << " " << c.size.y << " " << c.size.z;
        EXPECT_TRUE(full.hasCollision());
        EXPECT_FALSE(plain.hasCollision());
    }
    // The faces kept are the broad ones: their normals run along the thin axis.
    PieceMesh plain("Plain", true);
    plain.Box({0, 0, 0}, {2, 1, 0.05f}, Color::White(), Quat::Identity());
    plain.mesh().Finish();
    for (const Vec3& n : plain.mesh().normals) EXPECT_NEAR(std::fabs(n.z), 1.0f, 1e-5f);
}

// Pieces with a lot of fine detail (lettered gates, windowed buildings) carry a far stand-in
// with the same sub-meshes and far fewer triangles; plain pieces carry none.
TEST_F(PieceTemplatesTest, DetailedPiecesCarryAPlainerStandInForFarAway) {
    EnsurePieceTemplates();
    int withStandIn = 0;
    for (const PieceInfo& info : PieceCatalogue::Shipped().pieces()) {
        GameObject* piece = Templates::Instantiate(info.name, Vec3{0, 0, 0}, Quat::Identity());
        if (!piece) continue;
        for (MeshRenderer* r : piece->GetComponentsInChildren<MeshRenderer>(true)) {
            if (!r->mesh || !r->mesh->farMesh) continue;
            SCOPED_TRACE(info.name);
            ++withStandIn;
            const Mesh& far = *r->mesh->farMesh;
            EXPECT_EQ(far.subMeshCount(), r->mesh->subMeshCount());
            EXPECT_LT(far.triangleCount() * 10, r->mesh->triangleCount() * 7);
            EXPECT_GE(r->mesh->farDistance, PieceMesh::kPlainDistance);
            EXPECT_FALSE(far.farMesh);
        }
    }
    EXPECT_GT(withStandIn, 0);
}

TEST_F(PieceTemplatesTest, RoadPiecesCanBeDrivenOnAtTheirEntry) {
    EnsurePieceTemplates();
    float x = 0;
    for (const PieceInfo& info : PieceCatalogue::Shipped().pieces()) {
        if (!info.IsRoad()) continue;
        SCOPED_TRACE(info.name);
        GameObject* piece = Templates::Instantiate(info.name, Vec3{x, 0, 0}, Quat::Identity());
        ASSERT_TRUE(piece);
        Step(1);
        // Just inside the entry edge, on the centre line: the road surface at the piece's base.
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({x, 5, 0.5f}, {0, -1, 0}, hit, 10, LayerMask::kAllLayers,
                                     QueryTriggerInteraction::Ignore));
        EXPECT_NEAR(hit.point.y, 0, 0.35f);
        EXPECT_GT(hit.normal.y, 0.7f);
        x += 400;
    }
}

// The half-pipe's walls rise from the floor's edges in a quarter circle and are solid: a car
// drifting wide rides up them instead of leaving the course.
TEST_F(PieceTemplatesTest, TheHalfPipesWallsCurveUpFromTheFloorAndAreSolid) {
    EnsurePieceTemplates();
    const PieceInfo* info = PieceCatalogue::Shipped().Find("HalfPipe");
    ASSERT_TRUE(info && info->road);
    const float hw = info->road->width * 0.5f, R = info->raw.value("pipeRadius", 4.0f);
    GameObject* piece = Templates::Instantiate("HalfPipe", Vec3{0, 0, 0}, Quat::Identity());
    ASSERT_TRUE(piece);
    Step(1);
    for (float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side);
        RaycastHit hit;
        // Over the wall, two thirds of the way out: the surface stands well above the floor and
        // leans towards the middle.
        ASSERT_TRUE(Physics::Raycast({side * (hw + R * 0.66f), 10, 10}, {0, -1, 0}, hit, 20, LayerMask::kAllLayers,
                                     QueryTriggerInteraction::Ignore));
        EXPECT_GT(hit.point.y, R * 0.2f);
        EXPECT_LT(hit.point.y, R);
        EXPECT_LT(hit.normal.x * side, -0.3f);
        // Across the floor at wheel height the wall stops the ray inside the piece.
        ASSERT_TRUE(Physics::Raycast({0, 0.6f, 10}, {side, 0, 0}, hit, 30, LayerMask::kAllLayers,
                                     QueryTriggerInteraction::Ignore));
        EXPECT_GT(std::fabs(hit.point.x), hw);
        EXPECT_LT(std::fabs(hit.point.x), hw + R);
    }
}

}  // namespace
}  // namespace orin
