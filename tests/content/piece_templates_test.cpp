// Every catalogued piece builds as a template with its looks, its colliders and its trigger
// components; road pieces carry a driving surface at their catalogued height.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace orin
