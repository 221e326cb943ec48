// Obstacles: shipping containers, crates and barrels that scatter when hit, guard rails, sign
// boards, and the moving hazards (a spinning arm with a ball, a swinging pendulum, sliding and
// falling blocks, a rising gate; the last three are moved by the level's track devices).
#include <cmath>

#include "content/pieces/piece_common.h"
#include "content/pieces/piece_templates.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "stunt/kinematic_motion.h"
#include "stunt/piece_catalogue.h"

namespace orin::pieces {

namespace {

// The mesh stands on y = 0, with its length along Z and its doors at the -Z end. Ribs, posts,
// rails and doors stick out slightly beyond the body box, which keeps their faces from coinciding
// with its walls and flickering.
void Container(PieceMesh& m, const PieceInfo& info) {
    Vec3 s = info.size;
    Color body = Col(info, "body", Color::RGB255(198, 40, 40)), ribs = Col(info, "ribs", ShadeColor(body, 0.7f)),
          frame = Col(info, "frame", Color::RGB255(55, 71, 79));
    m.Box({0, s.y * 0.5f, 0}, s, body);
    float spacing = Num(info, "ribSpacing", 0.3f), depth = Num(info, "ribDepth", 0.06f);
    // Ribs are one spacing wide and two spacings apart, so rib and gap are equal. With a length of
    // 6 and a spacing of 0.3 they run from z = -2.7 to 2.7 in steps of 0.6, ten per side. The
    // spacing must be above zero or z would never advance.
    for (float z = -s.z * 0.5f + spacing; z < s.z * 0.5f - spacing * 0.5f; z += spacing * 2)
        for (float sg : {-1.0f, 1.0f}) m.Box({sg * (s.x * 0.5f + depth * 0.5f), s.y * 0.5f, z}, {depth, s.y * 0.9f, spacing}, ribs);
    // Corner posts and top rails.
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) m.Box({sx * s.x * 0.5f, s.y * 0.5f, sz * s.z * 0.5f}, {0.16f, s.y + 0.02f, 0.16f}, frame);
    for (float sx : {-1.0f, 1.0f}) m.Box({sx * s.x * 0.5f, s.y, 0}, {0.14f, 0.14f, s.z}, frame);
    // Doors at the back with their locking bars.
    m.Box({0, s.y * 0.5f, -s.z * 0.5f - 0.02f}, {s.x * 0.96f, s.y * 0.9f, 0.04f}, ShadeColor(body, 0.9f));
    // Bar positions are fixed distances, not fractions of the width, so a container narrower than
    // about 1.3 would have its outer bars beyond the door edge. In depth they overlap the door by
    // 0.005, leaving no gap.
    for (float x : {-0.6f, -0.2f, 0.2f, 0.6f}) m.Box({x, s.y * 0.5f, -s.z * 0.5f - 0.06f}, {0.05f, s.y * 0.85f, 0.05f}, frame);
}

// Unlike the container, the crate is centred on its origin, so its collider needs no offset. The
// body is shrunk to 98% so that the trim stands out from it.
void Crate(PieceMesh& m, const PieceInfo& info) {
    Vec3 s = info.size;
    Color wood = Col(info, "wood", Color::RGB255(185, 129, 72)), dark = Col(info, "dark", Color::RGB255(125, 83, 42));
    m.Box({0, 0, 0}, s * 0.98f, wood);
    // Edge battens and a cross on every face.
    float b = s.x * 0.1f;
    // The two signs are reused for a different pair of axes in each call, so four passes of three
    // battens cover the twelve edges. For a crate of size 1 the body ends at 0.49 and the battens
    // at 0.52, while the collider stays at 0.5.
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            m.Box({sx * s.x * 0.47f, 0, sz * s.z * 0.47f}, {b, s.y, b}, dark);
            m.Box({sx * s.x * 0.47f, sz * s.y * 0.47f, 0}, {b, b, s.z}, dark);
            m.Box({0, sx * s.y * 0.47f, sz * s.z * 0.47f}, {s.x, b, b}, dark);
        }
    // Each pass puts one diagonal bar on a Z face and one on an X face; top and bottom get none.
    // At 45 degrees a bar of 1.25 times the side spans about 0.88 of it, so on a cube its ends run
    // into the battens.
    for (float sg : {-1.0f, 1.0f}) {
        m.Box({0, 0, sg * s.z * 0.5f}, {s.x * 1.25f, b * 0.8f, 0.04f}, dark, Quat::Euler(0, 0, 45));
        m.Box({sg * s.x * 0.5f, 0, 0}, {0.04f, b * 0.8f, s.z * 1.25f}, dark, Quat::Euler(45, 0, 0));
    }
}

// Two tapered halves meet at y = 0 at full radius and narrow to 90% at the ends, which gives the
// bulge. The mesh uses "radius" and "height" while the collider uses info.size, so the catalogue
// has to keep the two in step.
void Barrel(PieceMesh& m, const PieceInfo& info) {
    float r = Num(info, "radius", 0.6f), h = Num(info, "height", 1.3f);
    Color wood = Col(info, "wood", Color::RGB255(160, 112, 60)), hoops = Col(info, "hoops", Color::RGB255(78, 78, 78));
    m.Cylinder({0, -h * 0.5f, 0}, {0, h * 0.5f, 0}, r * 0.9f, r, 14, wood, true);
    m.Cylinder({0, 0, 0}, {0, h * 0.5f, 0}, r, r * 0.9f, 14, wood, true);
    // At 0.32 of the height from the middle the wood has narrowed to about 0.936 of the radius, so
    // hoops at 0.98 stand just outside it.
    for (float y : {-h * 0.32f, h * 0.32f}) m.Cylinder({0, y - 0.05f, 0}, {0, 0.1f, 0}, r * 0.98f, r * 0.98f, 14, hoops, false);
}

GameObject* Dynamic(GameObject* root, const PieceInfo& info) {
    auto* rb = root->AddComponent<Rigidbody>();
    // A missing or non-positive mass becomes 50, and small positive ones are raised to 1: 0 gives
    // 50, 0.2 gives 1, 300 stays 300.
    rb->mass = std::max(1.0f, info.mass > 0 ? info.mass : 50.0f);
    rb->angularDrag = 0.3f;
    return root;
}

}  // namespace

// Builds one template object, choosing mesh, colliders and body by info.shape. Meshes are cached
// under the piece name, so two catalogue entries with different dimensions need different names;
// pieces with two meshes add a suffix to keep the keys apart. Returns null for a shape not handled
// here.
GameObject* BuildObstaclePiece(const PieceInfo& info) {
    const std::string& shape = info.shape;
    GameObject* root = GameObject::Create(info.name);
    Vec3 s = info.size;
    if (shape == "container") {
        const BuiltMesh& b = CachedMesh(info.name, [&](PieceMesh& m) { Container(m, info); });
        root->AddComponent<MeshRenderer>(b.mesh, SolidMaterial());
        // The roof can be driven on: containers make landing decks and jumps.
        root->AddComponent<BoxCollider>(s, Vec3{0, s.y * 0.5f, 0});
        root->layer = LayerMask::Ground;
    } else if (shape == "crate") {
        const BuiltMesh& b = CachedMesh(info.name, [&](PieceMesh& m) { Crate(m, info); });
        root->AddComponent<MeshRenderer>(b.mesh, SolidMaterial());
        root->AddComponent<BoxCollider>(s);
        // Without "dynamic" the crate gets no Rigidbody from this branch and keeps just its
        // collider; the barrel follows the same rule.
        if (info.body == "dynamic") Dynamic(root, info);
    } else if (shape == "barrel") {
        const BuiltMesh& b = CachedMesh(info.name, [&](PieceMesh& m) { Barrel(m, info); });
        root->AddComponent<MeshRenderer>(b.mesh, SolidMaterial());
        // The box is 85% of the barrel's width, a compromise between the full diameter, whose
        // corners would stick out past the round side, and the inscribed square at about 71%.
        root->AddComponent<BoxCollider>(Vec3{s.x * 0.85f, s.y, s.z * 0.85f});
        if (info.body == "dynamic") Dynamic(root, info);
    } else if (shape == "sign") {
        // A sign gets no collider in this branch, so it is scenery that a car passes through. The
        // board spans postHeight to postHeight + 1.2, and the posts end at its middle.
        float postH = Num(info, "postHeight", 2.2f), postR = Num(info, "postRadius", 0.08f);
        Color board = Col(info, "board", Color::RGB255(255, 214, 0)), arrow = Col(info, "arrow", Color::RGB255(17, 17, 17)),
              post = Col(info, "post", Color::RGB255(158, 158, 158));
        const BuiltMesh& b = CachedMesh(info.name, [&](PieceMesh& m) {
            for (float sg : {-1.0f, 1.0f}) m.Cylinder({sg * s.x * 0.35f, 0, 0}, {0, postH + 0.6f, 0}, postR, postR, 8, post);
            m.Box({0, postH + 0.6f, 0}, {s.x, 1.2f, 0.12f}, board);
            // Chevrons pointing the way (+X), on both faces.
            for (float face : {1.0f, -1.0f})
                for (int i = 0; i < 3; ++i) {
                    // Chevrons sit at x = -0.8, 0 and 0.8 whatever the board's width. The upper
                    // bar tilts down towards +X and the lower one tilts up, so they meet in a tip
                    // on that side.
                    float x = -0.8f + 0.8f * static_cast<float>(i);
                    for (float sg : {-1.0f, 1.0f})
                        m.Box({x, postH + 0.6f + sg * 0.22f, face * 0.07f}, {0.5f, 0.14f, 0.02f}, arrow,
                              Quat::Euler(0, 0, -sg * 40.0f));
                }
        });
        root->AddComponent<MeshRenderer>(b.mesh, SolidMaterial());
    } else if (shape == "rail") {
        float len = Num(info, "length", 8), h = Num(info, "height", 0.9f), spacing = Num(info, "postSpacing", 2);
        Color rail = Col(info, "rail", Color::RGB255(207, 216, 220)), posts = Col(info, "posts", Color::RGB255(96, 125, 139));
        const BuiltMesh& b = CachedMesh(info.name, [&](PieceMesh& m) {
            // Posts start at one end and include the other: length 8 with spacing 2 gives z = -4,
            // -2, 0, 2, 4. The extra 0.01 keeps rounding from dropping the last post. The spacing
            // must be positive for the loop to end.
            for (float z = -len * 0.5f; z <= len * 0.5f + 0.01f; z += spacing) m.Box({0, h * 0.45f, z}, {0.14f, h * 0.9f, 0.14f}, posts);
            m.Box({0.08f, h * 0.8f, 0}, {0.06f, 0.32f, len}, rail);
        });
        root->AddComponent<MeshRenderer>(b.mesh, SolidMaterial());
        // One box of full height fills the openings between posts and under the beam, so nothing
        // can catch on a single post.
        root->AddComponent<BoxCollider>(Vec3{0.3f, h, len}, Vec3{0, h * 0.5f, 0});
    } else if (shape == "rod_ball") {
        // armLength is measured from the pole to one ball's centre, so the piece sweeps a circle
        // of radius armLength + ballRadius, 6 with the defaults.
        float baseR = Num(info, "baseRadius", 0.7f), poleR = Num(info, "poleRadius", 0.25f), poleH = Num(info, "poleHeight", 4.5f),
              arm = Num(info, "armLength", 5), armH = Num(info, "armHeight", 1.3f), ballR = Num(info, "ballRadius", 1.0f);
        Color pole = Col(info, "pole", Color::RGB255(84, 110, 122)), armC = Col(info, "arm", Color::RGB255(255, 214, 0)),
              ball = Col(info, "ball", Color::RGB255(211, 47, 47));
        const BuiltMesh& base = CachedMesh(info.name + "/Base", [&](PieceMesh& m) {
            m.Cylinder({0, 0, 0}, {0, 0.4f, 0}, baseR * 1.4f, baseR, 14, ShadeColor(pole, 0.8f));
            m.Cylinder({0, 0.4f, 0}, {0, poleH - 0.4f, 0}, poleR, poleR, 10, pole);
        });
        root->AddComponent<MeshRenderer>(base.mesh, SolidMaterial());
        root->AddComponent<BoxCollider>(Vec3{poleR * 2, poleH, poleR * 2}, Vec3{0, poleH * 0.5f, 0});
        // The rotor is a child at the root's origin, so turning it about Y carries the arms round
        // the pole while the base and its collider stay still.
        GameObject* rotor = GameObject::Create("Rotor", root);
        const BuiltMesh& rot = CachedMesh(info.name + "/Rotor", [&](PieceMesh& m) {
            m.Box({arm * 0.5f, armH, 0}, {arm, 0.3f, 0.3f}, armC);
            m.Box({-arm * 0.5f, armH, 0}, {arm, 0.3f, 0.3f}, armC);
            for (float sg : {-1.0f, 1.0f}) m.Sphere({sg * arm, armH, 0}, ballR, 12, 8, ball);
            m.Cylinder({0, armH - 0.3f, 0}, {0, 0.6f, 0}, poleR * 1.6f, poleR * 1.6f, 10, ShadeColor(pole, 1.2f));
        });
        rotor->AddComponent<MeshRenderer>(rot.mesh, SolidMaterial());
        auto* rb = rotor->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        for (float sg : {-1.0f, 1.0f}) {
            // These shapes repeat the numbers used in the rotor mesh; change both together or the
            // hits will no longer match what is seen.
            rotor->AddComponent<SphereCollider>(ballR, Vec3{sg * arm, armH, 0});
            rotor->AddComponent<BoxCollider>(Vec3{arm, 0.3f, 0.3f}, Vec3{sg * arm * 0.5f, armH, 0});
        }
        auto* motion = rotor->AddComponent<KinematicMotion>();
        motion->kind = KinematicMotion::Kind::Spin;
        motion->axis = Vec3::Up();
        // The object check guards the value() call. The fallback of 60 applies when "motion"
        // exists without a speed; with no "motion" object the component keeps its own default.
        if (auto mo = info.raw.find("motion"); mo != info.raw.end() && mo->is_object())
            motion->degreesPerSecond = mo->value("degreesPerSecond", 60.0f);
    } else if (shape == "pendulum") {
        // frameSpan is the frame's whole width (post to post).
        float span = Num(info, "frameSpan", 4) * 0.5f, fh = Num(info, "frameHeight", 11), arm = Num(info, "armLength", 8.6f),
              ballR = Num(info, "ballRadius", 1.3f);
        Color frame = Col(info, "frame", Color::RGB255(69, 90, 100)), chain = Col(info, "chain", Color::RGB255(158, 158, 158)),
              ball = Col(info, "ball", Color::RGB255(33, 33, 33));
        const BuiltMesh& fr = CachedMesh(info.name + "/Frame", [&](PieceMesh& m) {
            for (float sg : {-1.0f, 1.0f}) {
                m.Box({sg * span, fh * 0.5f, 0}, {0.45f, fh, 0.45f}, frame);
                m.Box({sg * span, 0.2f, 0}, {1.2f, 0.4f, 1.6f}, ShadeColor(frame, 0.8f));
            }
            // span is half the width, so the beam runs post to post plus one post thickness: 4.45
            // for a frameSpan of 4, flush with the outer faces.
            m.Box({0, fh, 0}, {span * 2 + 0.45f, 0.45f, 0.45f}, frame);
        });
        root->AddComponent<MeshRenderer>(fr.mesh, SolidMaterial());
        // Only the two posts collide; the beam and the feet are visual.
        for (float sg : {-1.0f, 1.0f}) root->AddComponent<BoxCollider>(Vec3{0.45f, fh, 0.45f}, Vec3{sg * span, fh * 0.5f, 0});
        GameObject* swing = GameObject::Create("Swing", root);
        // The pivot sits at beam height and the mesh hangs down from it, so rotation about X
        // swings the ball along Z between the posts. With the defaults the ball's lowest point is
        // 11 - 8.6 - 1.3 = 1.1 above the ground.
        swing->transform().SetLocalPosition({0, fh, 0});
        const BuiltMesh& sw = CachedMesh(info.name + "/Swing", [&](PieceMesh& m) {
            m.Box({0, -arm * 0.5f, 0}, {0.12f, arm, 0.12f}, chain);
            m.Sphere({0, -arm, 0}, ballR, 14, 9, ball);
            for (int i = 0; i < 6; ++i) {
                float a = 60.0f * static_cast<float>(i);
                // Each spike is tipped on its side and then turned by a multiple of 60 degrees,
                // making a horizontal ring. Its tip lies 1.45 radii from the ball's centre, beyond
                // the sphere collider, so the spikes themselves do not hit.
                m.Cone({0, -arm, 0}, Quat::Euler(0, a, 90) * Vec3{0, ballR * 1.45f, 0}, ballR * 0.3f, 6, ShadeColor(chain, 1.2f));
            }
        });
        swing->AddComponent<MeshRenderer>(sw.mesh, SolidMaterial());
        auto* rb = swing->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        swing->AddComponent<SphereCollider>(ballR, Vec3{0, -arm, 0});
        auto* motion = swing->AddComponent<KinematicMotion>();
        motion->kind = KinematicMotion::Kind::Swing;
        motion->axis = Vec3::Right();
        if (auto mo = info.raw.find("motion"); mo != info.raw.end() && mo->is_object()) {
            motion->amplitude = mo->value("amplitude", 50.0f);
            motion->period = mo->value("period", 3.4f);
        }
    } else if (shape == "block" || shape == "barrier") {
        Color body = Col(info, "body", Color::RGB255(255, 202, 40)), stripes = Col(info, "stripes", Color::RGB255(33, 33, 33));
        Color lights = Col(info, "lights", Color::RGB255(255, 235, 59));
        bool barrier = shape == "barrier";
        const BuiltMesh& b = CachedMesh(info.name, [&](PieceMesh& m) {
            m.Box({0, s.y * 0.5f, 0}, s, body);
            // Diagonal warning stripes on the faces a driver sees.
            int n = static_cast<int>(s.x / 0.8f);
            // The width is cut into n equal slots and every second one is striped. A width of 4.2
            // gives n = 5 and slots of 0.84, with stripes at x = -1.68, 0 and 1.68. Below 0.8 n is
            // 0, so the loop is skipped and nothing is divided by it.
            for (int i = 0; i < n; i += 2) {
                float x = -s.x * 0.5f + (static_cast<float>(i) + 0.5f) * (s.x / static_cast<float>(n));
                for (float face : {1.0f, -1.0f})
                    m.Box({x, s.y * 0.5f, face * (s.z * 0.5f + 0.01f)}, {s.x / static_cast<float>(n), s.y * 0.9f, 0.02f}, stripes,
                          Quat::Euler(0, 0, 30));
            }
            if (barrier)
                for (float sg : {-1.0f, 1.0f}) m.Sphere({sg * s.x * 0.42f, s.y + 0.18f, 0}, 0.2f, 8, 5, lights);
        });
        root->AddComponent<MeshRenderer>(b.mesh, SolidMaterial());
        root->AddComponent<BoxCollider>(s, Vec3{0, s.y * 0.5f, 0});
        auto* rb = root->AddComponent<Rigidbody>();
        rb->isKinematic = true;  // the level's devices move or drop it
        // Gravity is switched off separately from the kinematic flag, so a device that wants a
        // physics-driven fall has to change both.
        rb->useGravity = false;
        if (info.mass > 0) rb->mass = info.mass;
    } else {
        // The root was created before the shape was known, so it has to be removed here or an
        // empty object would stay in the scene.
        GameObject::Destroy(root);
        return nullptr;
    }
    // Runs last, when the colliders, bodies and child objects that a catalogue component may look
    // for are already in place.
    InstallCatalogueComponents(info, root);
    return root;
}

}  // namespace orin::pieces
