/*
 * Runs the 2D physics on a Box2D world and keeps it in step with the game's components. Bodies,
 * colliders and joints register small state records; Sync compares what was last built with the
 * live components, passes differences to Box2D, and Step advances the world, then writes poses
 * back to the transforms. Contact callbacks only queue events during the step; these become enter
 * and exit notices per collider pair, and Dispatch calls the components later, when the world may
 * be changed. A transform's version number tells the physics' own writes from the game's moves.
 * Interpolated poses are for show and are put back by RestorePoses.
 */
#include "platform/physics2d/physics_world_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/physics2d/physics2d_internal.h"

namespace orin {

namespace {

// BuildFixtures stores the collider's state in the fixture's user data, and this reads it back.
// The filter and the listener both rely on it to get from Box2D to the game's colliders.
Collider2DState* StateOf(const b2Fixture* f) {
    return f ? reinterpret_cast<Collider2DState*>(const_cast<b2Fixture*>(f)->GetUserData().pointer) : nullptr;
}

struct Filter : b2ContactFilter {
    explicit Filter(PhysicsWorld2D::Impl* i) : impl(i) {}
    // Reads the layer copied at build time, not the live one; Sync updates that copy and then
    // calls Refilter so Box2D asks again. This replaces Box2D's default filter, so its category
    // bits play no part.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider2DState* a = StateOf(fa);
        Collider2DState* b = StateOf(fb);
        if (!a || !b) return true;
        return impl->LayersCollide(a->builtLayer, b->builtLayer);
    }
    PhysicsWorld2D::Impl* impl;
};

// Box2D calls the listener while the world is locked, so it must not create or destroy anything.
// It records plain events for BuildNotices to work through after the step.
struct Listener : b2ContactListener {
    explicit Listener(PhysicsWorld2D::Impl* i) : impl(i) {}
    void Record(b2Contact* c, bool begin) {
        // Destroying a fixture or body ends its contacts and calls back here. The code that
        // destroys them sets this flag and clears the pair counts itself.
        if (impl->suppressEvents) return;
        Collider2DState* a = StateOf(c->GetFixtureA());
        Collider2DState* b = StateOf(c->GetFixtureB());
        if (!a || !b || a == b) return;
        PhysicsWorld2D::Impl::Event e;
        e.begin = begin;
        e.sensor = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
        // The owners are looked up again in Dispatch and may be gone by then. The state pointers
        // serve as keys for counting, and ForgetCollider nulls them when a collider leaves.
        e.a = a->owner;
        e.b = b->owner;
        e.sa = a;
        e.sb = b;
        // Points and velocity are needed just for the start of a solid contact. Sensors have no
        // manifold points, and an ended contact has none left.
        if (begin && !e.sensor) {
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            int n = c->GetManifold()->pointCount;
            // Box2D's normal points from A to B; ours, seen from a, from b towards a.
            Vec2 normal = FromB2(-wm.normal);
            for (int i = 0; i < n; ++i) e.points.push_back({FromB2(wm.points[i]), normal, wm.separations[i]});
            // Without contact points the velocity is taken at the centre of mass of A's body.
            b2Vec2 at = n > 0 ? wm.points[0] : c->GetFixtureA()->GetBody()->GetWorldCenter();
            b2Vec2 va = c->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(at);
            b2Vec2 vb = c->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(at);
            // The velocity of b as seen from a: with a at rest and b falling at 5, this is (0,
            // -5). Dispatch negates it for b's side.
            e.relVel = FromB2(vb - va);
        }
        impl->events.push_back(std::move(e));
    }
    void BeginContact(b2Contact* c) override { Record(c, true); }
    void EndContact(b2Contact* c) override { Record(c, false); }
    PhysicsWorld2D::Impl* impl;
};

// Destroying a body in Box2D also destroys its joints. Clearing our pointers here keeps
// DestroyJoint from destroying one a second time, and lets UpdateJoint build a new joint once both
// bodies exist.
struct Destruction : b2DestructionListener {
    explicit Destruction(PhysicsWorld2D::Impl* i) : impl(i) {}
    void SayGoodbye(b2Joint* joint) override {
        for (WheelJoint2DState* j : impl->joints)
            if (j->joint == joint) {
                j->joint = nullptr;
                j->bodyA = j->bodyB = nullptr;
            }
    }
    // Nothing to do: whoever destroys a body clears the fixture lists of its colliders.
    void SayGoodbye(b2Fixture*) override {}
    PhysicsWorld2D::Impl* impl;
};

float Cross2(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum: positive for counter-clockwise points, negative for clockwise. The unit square
// (0,0), (1,0), (1,1), (0,1) sums to 0 + 1 + 1 + 0 = 2 and gives 1.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += Cross2(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

// Drops points closer together than Box2D allows.
std::vector<Vec2> Weld(const std::vector<Vec2>& in, bool loop) {
    std::vector<Vec2> out;
    const float minD = 0.01f;
    for (const Vec2& p : in) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        // Compares with the last point kept, not the last one read, so a dense run thins out
        // instead of vanishing: x = 0, 0.006, 0.012 keeps 0 and 0.012.
        if (!out.empty() && Vec2::Distance(out.back(), p) < minD) continue;
        out.push_back(p);
    }
    // In a closed outline the last point is also a neighbour of the first, so that pair needs the
    // same check.
    if (loop && out.size() > 2 && Vec2::Distance(out.front(), out.back()) < minD) out.pop_back();
    return out;
}

// Each corner's turn must have the same sign, whichever way the outline winds. Nearly straight
// corners have no clear sign and are passed over.
bool IsConvex(const std::vector<Vec2>& p) {
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        float c = Cross2(p[(i + 1) % p.size()] - p[i], p[(i + 2) % p.size()] - p[(i + 1) % p.size()]);
        if (std::fabs(c) < 1e-9f) continue;
        int s = c > 0 ? 1 : -1;
        if (sign && s != sign) return false;
        sign = s;
    }
    return true;
}

// Ear clipping of a simple counter-clockwise polygon into triangles.
std::vector<std::array<Vec2, 3>> Triangulate(std::vector<Vec2> p) {
    std::vector<std::array<Vec2, 3>> tris;
    // Points on the border count as inside, so a triangle that touches another vertex is not cut
    // off as an ear.
    auto inside = [](const Vec2& q, const Vec2& a, const Vec2& b, const Vec2& c) {
        return Cross2(b - a, q - a) >= 0 && Cross2(c - b, q - b) >= 0 && Cross2(a - c, q - c) >= 0;
    };
    int guard = 0;
    // Each round cuts one corner or stops, so a simple outline of n points gives n - 2 triangles:
    // an L of six corners becomes four.
    while (p.size() > 3 && guard++ < 10000) {
        bool clipped = false;
        for (size_t i = 0; i < p.size(); ++i) {
            const Vec2& a = p[(i + p.size() - 1) % p.size()];
            const Vec2& b = p[i];
            const Vec2& c = p[(i + 1) % p.size()];
            if (Cross2(b - a, c - b) <= 1e-9f) continue;  // reflex corner
            bool ear = true;
            for (size_t j = 0; j < p.size() && ear; ++j) {
                const Vec2& q = p[j];
                // Compares addresses, not values: a different vertex lying at the same place is
                // still tested.
                if (&q == &a || &q == &b || &q == &c) continue;
                if (inside(q, a, b, c)) ear = false;
            }
            if (!ear) continue;
            // Copied before the erase, because a, b and c refer into p and the erase shifts its
            // elements.
            tris.push_back({a, b, c});
            p.erase(p.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not simple: give up on the rest
    }
    if (p.size() == 3) tris.push_back({p[0], p[1], p[2]});
    return tris;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

PhysicsWorld2D::PhysicsWorld2D() : impl_(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is complete, as its unique_ptr needs for deletion.
PhysicsWorld2D::~PhysicsWorld2D() = default;
PhysicsWorld2D& PhysicsWorld2D::Get() { return Engine::Get().GetSystem<PhysicsWorld2D>(); }
PhysicsWorld2D* PhysicsWorld2D::Find() { return Engine::Get().FindSystem<PhysicsWorld2D>(); }
PhysicsWorld2D::Impl& Physics2DImpl() { return PhysicsWorld2D::Get().impl(); }
// For callers that can run when the system does not exist: returns null then.
PhysicsWorld2D::Impl* FindPhysics2DImpl() {
    PhysicsWorld2D* w = PhysicsWorld2D::Find();
    return w ? &w->impl() : nullptr;
}

// Undoes the interpolation of the last frame, so that code reading or nudging a transform starts
// from the stepped pose, not from the one shown between steps.
void PhysicsWorld2D::BeginFrame() { impl_->RestorePoses(); }
void PhysicsWorld2D::FixedStep(float dt) { impl_->Step(dt); }
void PhysicsWorld2D::DispatchNotices() { impl_->Dispatch(); }
void PhysicsWorld2D::AfterFixedSteps() { impl_->Interpolate(Time::fixedAlpha()); }
void PhysicsWorld2D::OnSceneUnloaded(int) { impl_->Recreate(); }
int PhysicsWorld2D::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }

PhysicsWorld2D::Impl::Impl() {
    layerCollides.fill(~0u);
    // Box2D keeps raw pointers to these three and does not own them. They must exist before
    // CreateWorld and are used again for each world Recreate makes.
    filter = std::make_unique<Filter>(this);
    listener = std::make_unique<Listener>(this);
    destruction = std::make_unique<Destruction>(this);
    CreateWorld();
}

// The states belong to others and can outlive the world, so their Box2D pointers are cleared
// before it goes. With registered false, a later Remove call returns at once.
PhysicsWorld2D::Impl::~Impl() {
    suppressEvents = true;
    for (Collider2DState* c : colliders) {
        c->fixtures.clear();
        c->staticBody = nullptr;
        c->body = nullptr;
        c->registered = false;
    }
    for (Body2DState* b : bodies) {
        b->body = nullptr;
        b->registered = false;
        b->colliders.clear();
    }
    for (WheelJoint2DState* j : joints) {
        j->joint = nullptr;
        j->registered = false;
    }
    world.reset();
}

void PhysicsWorld2D::Impl::CreateWorld() {
    world = std::make_unique<b2World>(ToB2(gravity));
    world->SetContactFilter(filter.get());
    world->SetContactListener(listener.get());
    world->SetDestructionListener(destruction.get());
}

// Forgets all Box2D pointers, replaces the world and makes the bodies again at their transforms'
// poses with their old velocities. Colliders and joints stay registered and are rebuilt by the
// next Sync.
void PhysicsWorld2D::Impl::Recreate() {
    // A fresh Box2D world makes a reloaded scene run as its first load did.
    suppressEvents = true;
    // Velocities live in the Box2D bodies alone, so they must be read before the old world is
    // freed.
    for (Body2DState* b : bodies)
        if (b->body) {
            b->savedVel = FromB2(b->body->GetLinearVelocity());
            b->savedAngVel = b->body->GetAngularVelocity();
        }
    for (WheelJoint2DState* j : joints) {
        j->joint = nullptr;
        j->bodyA = j->bodyB = nullptr;
    }
    for (Collider2DState* c : colliders) {
        c->fixtures.clear();
        c->staticBody = nullptr;
        c->body = nullptr;
        c->needsResolve = true;
    }
    for (Body2DState* b : bodies) {
        b->body = nullptr;
        b->colliders.clear();
    }
    world.reset();
    CreateWorld();
    for (Body2DState* b : bodies) {
        CreateBody(b);
        b->body->SetLinearVelocity(ToB2(b->savedVel));
        b->body->SetAngularVelocity(b->savedAngVel);
    }
    suppressEvents = false;
    // Contacts begin afresh in the new world. Old counts would hide the enter notices of pairs
    // that touch again, as those are sent when a count leaves zero.
    touching.clear();
    events.clear();
    notices.clear();
    // Refresh returns at once unless this is set, and the colliders have no fixtures yet.
    structureDirty = true;
}

// ---------------------------------------------------------------------------------------------

void PhysicsWorld2D::Impl::ObjectPose(const Transform& t, Vec2& p, float& angle) {
    // The angle is the direction of the object's right axis projected on the XY plane, in radians.
    // A quarter turn about z gives right = (0, 1) and so pi / 2.
    Vec3 pos = t.position();
    Vec3 r = t.rotation() * Vec3::Right();
    p = {pos.x, pos.y};
    angle = std::atan2(r.y, r.x);
}

void PhysicsWorld2D::Impl::SetPose(Body2DState* b, const Vec2& p, float angle) {
    Transform& t = b->owner->transform();
    // Physics knows nothing of depth, so the object's own z is kept.
    float z = t.position().z;
    t.SetPositionAndRotation({p.x, p.y, z}, Quat::AngleAxis(angle * kRad2Deg, Vec3::Forward()));
    b->shownPos = p;
    b->shownAngle = angle;
    // Read after the write, so that a differing version later means something else has changed the
    // transform.
    b->writtenVersion = t.version();
}

void PhysicsWorld2D::Impl::CreateBody(Body2DState* b) {
    b2BodyDef def;
    Vec2 p;
    float a;
    ObjectPose(b->owner->transform(), p, a);
    def.position = ToB2(p);
    def.angle = a;
    // Starts as dynamic; ApplySettings below switches it to the component's type.
    def.type = b2_dynamicBody;
    def.userData.pointer = reinterpret_cast<uintptr_t>(b);
    b->body = world->CreateBody(&def);
    // Previous and current pose start equal, so Interpolate has nothing to blend until the body
    // has moved.
    b->currPos = b->prevPos = b->shownPos = p;
    b->currAngle = b->prevAngle = b->shownAngle = a;
    b->writtenVersion = b->owner->transform().version();
    b->builtMass = -1;
    // The body has no fixtures yet. Refresh sets the mass once its colliders have been attached.
    b->massDirty = true;
    ApplySettings(b);
}

void PhysicsWorld2D::Impl::AddBody(Body2DState* b) {
    if (b->registered) return;
    b->registered = true;
    b->savedVel = {};
    b->savedAngVel = 0;
    CreateBody(b);
    bodies.push_back(b);
    // Colliders at or below this object may now belong to this body instead of standing on a
    // static one, so Refresh must look for their owners again.
    structureDirty = true;
}

// The colliders stay registered and lose just their host. The next Refresh gives each one a body
// further up the hierarchy or a static body of its own. No exit notices come from this, as the
// events are suppressed and the counts dropped.
void PhysicsWorld2D::Impl::RemoveBody(Body2DState* b) {
    if (!b->registered) return;
    suppressEvents = true;
    for (Collider2DState* c : b->colliders) {
        ForgetCollider(c);
        c->fixtures.clear();  // go with the body
        c->body = nullptr;
        c->needsResolve = true;
    }
    b->colliders.clear();
    if (b->body) world->DestroyBody(b->body);  // its joints go too (destruction listener)
    suppressEvents = false;
    b->body = nullptr;
    b->registered = false;
    bodies.erase(std::remove(bodies.begin(), bodies.end(), b), bodies.end());
    structureDirty = true;
}

// Just registers; the fixtures wait for Refresh, which knows which body the collider belongs to.
void PhysicsWorld2D::Impl::AddCollider(Collider2DState* c) {
    if (c->registered) return;
    c->registered = true;
    c->needsResolve = true;
    colliders.push_back(c);
    structureDirty = true;
}

void PhysicsWorld2D::Impl::RemoveCollider(Collider2DState* c) {
    if (!c->registered) return;
    DestroyFixtures(c);
    ForgetCollider(c);
    c->registered = false;
    colliders.erase(std::remove(colliders.begin(), colliders.end(), c), colliders.end());
    structureDirty = true;
}

// The Box2D joint is made by UpdateJoint at the end of the next Sync, when both bodies can be
// found.
void PhysicsWorld2D::Impl::AddJoint(WheelJoint2DState* j) {
    if (j->registered) return;
    j->registered = true;
    joints.push_back(j);
}

void PhysicsWorld2D::Impl::RemoveJoint(WheelJoint2DState* j) {
    if (!j->registered) return;
    DestroyJoint(j);
    j->registered = false;
    joints.erase(std::remove(joints.begin(), joints.end(), j), joints.end());
}

// Handles both kinds of host: on a shared body the fixtures are removed one by one, while a
// collider's own static body is destroyed with its fixtures. Must run before c->body changes,
// since that field tells where the fixtures are.
void PhysicsWorld2D::Impl::DestroyFixtures(Collider2DState* c) {
    suppressEvents = true;
    if (c->body && c->body->body) {
        for (b2Fixture* f : c->fixtures) c->body->body->DestroyFixture(f);
        auto& v = c->body->colliders;
        v.erase(std::remove(v.begin(), v.end(), c), v.end());
        c->body->massDirty = true;
    }
    if (c->staticBody) world->DestroyBody(c->staticBody);
    suppressEvents = false;
    c->fixtures.clear();
    c->staticBody = nullptr;
    c->body = nullptr;
    ForgetCollider(c);
}

// Needs c->body set by Refresh; null means the collider gets a static body of its own. The built
// values saved first are what Sync later compares with the live component.
void PhysicsWorld2D::Impl::BuildFixtures(Collider2DState* c) {
    Collider2D* col = c->owner;
    Transform& ct = col->transform();
    c->desc = col->shape();
    Vec3 ls = ct.lossyScale();
    c->builtScale = {ls.x, ls.y};
    c->builtTrigger = col->isTrigger;
    c->builtMaterial = col->sharedMaterial;
    c->builtDensity = col->density;
    c->builtLayer = col->gameObject()->layer;
    c->seenVersion = ct.version();

    b2Body* host;
    Vec2 cp;
    float ca;
    ObjectPose(ct, cp, ca);
    Vec2 hostPos;
    float hostAngle;
    if (c->body) {
        host = c->body->body;
        ObjectPose(c->body->owner->transform(), hostPos, hostAngle);
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(cp);
        def.angle = ca;
        c->staticBody = world->CreateBody(&def);
        host = c->staticBody;
        hostPos = cp;
        hostAngle = ca;
    }
    // Collider-local point (offset and scale applied) to host-body-local.
    float rc = std::cos(ca), rs = std::sin(ca), hc = std::cos(-hostAngle), hs = std::sin(-hostAngle);
    // Scales, turns the point into world space, then turns it back into the host's axes. With no
    // rotation, scale 2, collider at (3, 1) and host at (1, 1), the point (1, 0) becomes (2, 0) +
    // (3, 1) - (1, 1) = (4, 0).
    auto toLocal = [&](Vec2 p) {
        p = {(p.x + c->desc.offset.x) * ls.x, (p.y + c->desc.offset.y) * ls.y};
        Vec2 w = Vec2{rc * p.x - rs * p.y, rs * p.x + rc * p.y} + cp - hostPos;
        return Vec2{hc * w.x - hs * w.y, hs * w.x + hc * w.y};
    };
    b2FixtureDef fd;
    // The floor keeps the fixtures' mass above zero, so ApplyMass has an inertia to scale.
    fd.density = std::max(1e-4f, col->density);
    fd.friction = col->sharedMaterial.friction;
    fd.restitution = col->sharedMaterial.bounciness;
    fd.isSensor = col->isTrigger;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    auto addPolygon = [&](const std::vector<Vec2>& pts, float radius) {
        // Box2D cannot build a polygon without area, so a flat or collapsed shape adds no fixture.
        if (pts.size() < 3 || std::fabs(SignedArea(pts)) < 1e-6f) return;
        b2Vec2 v[b2_maxPolygonVertices];
        int n = static_cast<int>(std::min<size_t>(pts.size(), b2_maxPolygonVertices));
        for (int i = 0; i < n; ++i) v[i] = ToB2(pts[static_cast<size_t>(i)]);
        b2PolygonShape poly;
        poly.Set(v, n);
        poly.m_radius = std::max(b2_polygonRadius, radius);
        // CreateFixture clones the shape, so a local one is enough and fd can be used again for
        // the next.
        fd.shape = &poly;
        c->fixtures.push_back(host->CreateFixture(&fd));
    };
    const Collider2DShape& d = c->desc;
    switch (d.type) {
        case Collider2DShape::Type::Box: {
            Vec2 h = {std::fabs(d.size.x) * 0.5f, std::fabs(d.size.y) * 0.5f};
            // A negative scale mirrors the corners, which does no harm here: b2PolygonShape::Set
            // works out the hull and its winding itself.
            addPolygon({toLocal({-h.x, -h.y}), toLocal({h.x, -h.y}), toLocal({h.x, h.y}), toLocal({-h.x, h.y})},
                       d.edgeRadius);
            break;
        }
        case Collider2DShape::Type::Circle: {
            b2CircleShape circle;
            circle.m_p = ToB2(toLocal({0, 0}));
            // A circle cannot become an ellipse, so the larger scale counts: radius 0.5 under
            // scale (2, 3) gives 1.5.
            circle.m_radius = std::max(1e-3f, std::fabs(d.radius) * std::max(std::fabs(ls.x), std::fabs(ls.y)));
            fd.shape = &circle;
            c->fixtures.push_back(host->CreateFixture(&fd));
            break;
        }
        case Collider2DShape::Type::Polygon: {
            std::vector<Vec2> pts;
            for (const Vec2& p : d.points) pts.push_back(toLocal(p));
            // Done after scaling, because the minimum distance applies to the size Box2D sees.
            pts = Weld(pts, true);
            if (pts.size() < 3) break;
            // Triangulate expects counter-clockwise points, and a mirrored scale can turn the
            // winding round.
            if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
            if (pts.size() <= static_cast<size_t>(b2_maxPolygonVertices) && IsConvex(pts)) {
                addPolygon(pts, 0);
            } else {
                for (auto& t : Triangulate(pts)) addPolygon({t[0], t[1], t[2]}, 0);
            }
            break;
        }
        case Collider2DShape::Type::Edge: {
            std::vector<Vec2> pts;
            for (const Vec2& p : d.points) pts.push_back(toLocal(p));
            pts = Weld(pts, false);
            if (pts.size() < 2) break;
            // Chains are one-sided: one each way makes the line solid from both sides while
            // keeping the smooth ride over its joints.
            for (int dir = 0; dir < 2; ++dir) {
                std::vector<b2Vec2> v;
                for (const Vec2& p : pts) v.push_back(ToB2(p));
                if (dir == 1) std::reverse(v.begin(), v.end());
                // Box2D uses the points before and after a chain to smooth contacts at its ends.
                // Here the end segments are extended straight on: from (0,0) to (1,0) gives (-1,0)
                // and (2,0).
                b2Vec2 prev = v[0] + (v[0] - v[1]);
                b2Vec2 next = v.back() + (v.back() - v[v.size() - 2]);
                b2ChainShape chain;
                chain.CreateChain(v.data(), static_cast<int32>(v.size()), prev, next);
                chain.m_radius = std::max(b2_polygonRadius, d.edgeRadius);
                fd.shape = &chain;
                c->fixtures.push_back(host->CreateFixture(&fd));
            }
            break;
        }
    }
    if (c->body) {
        c->body->colliders.push_back(c);
        // Adding a fixture makes Box2D recompute the mass from densities, so the component's mass
        // must be applied again.
        c->body->massDirty = true;
    }
}

void PhysicsWorld2D::Impl::ApplySettings(Body2DState* b) {
    Rigidbody2D* rb = b->owner;
    b2Body* body = b->body;
    b2BodyType type = rb->bodyType == RigidbodyType2D::Dynamic ? b2_dynamicBody
                      : rb->bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody : b2_staticBody;
    // Changing the type also resets the mass data in Box2D, so it is done on a real change and
    // marks the mass for renewal.
    if (body->GetType() != type) {
        body->SetType(type);
        b->massDirty = true;
    }
    body->SetGravityScale(rb->gravityScale);
    body->SetLinearDamping(std::max(0.0f, rb->drag));
    body->SetAngularDamping(std::max(0.0f, rb->angularDrag));
    body->SetFixedRotation(rb->freezeRotation);
    body->SetBullet(rb->continuousCollision);
    if (body->IsEnabled() != rb->simulated) body->SetEnabled(rb->simulated);
    if (rb->mass != b->builtMass || rb->useAutoMass != b->builtAutoMass) b->massDirty = true;
    b->builtType = rb->bodyType;
    b->builtGravity = rb->gravityScale;
    b->builtDrag = rb->drag;
    b->builtAngularDrag = rb->angularDrag;
    b->builtFreeze = rb->freezeRotation;
    b->builtSimulated = rb->simulated;
    b->builtBullet = rb->continuousCollision;
}

// Lets Box2D derive mass, centre and inertia from the fixtures, then scales them to the wanted
// mass. Must run after fixtures have been added or removed, since Box2D resets the mass then.
void PhysicsWorld2D::Impl::ApplyMass(Body2DState* b) {
    b->massDirty = false;
    Rigidbody2D* rb = b->owner;
    b->builtMass = rb->mass;
    b->builtAutoMass = rb->useAutoMass;
    b2Body* body = b->body;
    // Static and kinematic bodies have no mass in Box2D. A later switch to dynamic marks the mass
    // dirty again.
    if (body->GetType() != b2_dynamicBody) return;
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    b2Vec2 center = b->comSet ? ToB2(b->com) : md.center;
    float m = rb->useAutoMass ? md.mass : std::max(1e-4f, rb->mass);
    float iCenter;
    if (md.mass > 0) {
        // Box2D gives inertia about the body's origin; this moves it to the centre of mass before
        // scaling. Mass 2, centre (1, 0) and I = 3 leave 3 - 2 * 1 = 1, which a wanted mass of 4
        // doubles to 2.
        iCenter = md.I - md.mass * b2Dot(md.center, md.center);
        iCenter *= m / md.mass;
    } else {
        // Without fixture mass there is no inertia to scale, so a tenth of the mass stands in: 5
        // gives 0.5.
        iCenter = m * 0.1f;
    }
    md.mass = m;
    md.center = center;
    // Moves the inertia back to the origin, as SetMassData expects. Continuing with mass 4 and
    // centre (1, 0): 2 + 4 * 1 = 6.
    md.I = iCenter + m * b2Dot(center, center);
    body->SetMassData(&md);
}

void PhysicsWorld2D::Impl::DestroyJoint(WheelJoint2DState* j) {
    if (j->joint && world) world->DestroyJoint(j->joint);
    j->joint = nullptr;
    j->bodyA = j->bodyB = nullptr;
}

// A joint exists just while both bodies are registered and differ. It is rebuilt when either Box2D
// body changes, as after Recreate; spring and motor values are set on each call.
void PhysicsWorld2D::Impl::UpdateJoint(WheelJoint2DState* j) {
    WheelJoint2D* w = j->owner;
    Rigidbody2D* self = w->GetComponent<Rigidbody2D>();
    Rigidbody2D* other = w->connectedBody.get();
    b2Body* a = self && self->state()->registered ? self->state()->body : nullptr;
    b2Body* b = other && other->state()->registered ? other->state()->body : nullptr;
    if (!a || !b || a == b) {
        DestroyJoint(j);
        return;
    }
    if (!j->joint || j->bodyA != a || j->bodyB != b) {
        DestroyJoint(j);
        b2WheelJointDef def;
        def.bodyA = a;
        def.bodyB = b;
        def.localAnchorA = ToB2(w->anchor);
        // Derived once from where the bodies stand. Doing it again at a later rebuild would take a
        // wheel's travel on its spring as its rest position.
        if (w->autoConfigureConnectedAnchor && !j->anchorConfigured) {
            w->connectedAnchor = FromB2(b->GetLocalPoint(a->GetWorldPoint(def.localAnchorA)));
            j->anchorConfigured = true;
        }
        def.localAnchorB = ToB2(w->connectedAnchor);
        float ang = w->suspension.angle * kDeg2Rad;
        // The angle gives a world direction, 90 being (0, 1), which is turned into a's own axes;
        // from then on the axis rotates with that body.
        b2Vec2 axis = a->GetLocalVector(b2Vec2(std::cos(ang), std::sin(ang)));
        axis.Normalize();
        def.localAxisA = axis;
        def.collideConnected = w->enableCollision;
        j->joint = static_cast<b2WheelJoint*>(world->CreateJoint(&def));
        j->bodyA = a;
        j->bodyB = b;
    }
    float stiffness = 0, damping = 0;
    // Stiffness and damping for a given frequency depend on both bodies' masses, so they are
    // worked out anew each time, after the masses have been applied.
    b2LinearStiffness(stiffness, damping, std::max(0.0f, w->suspension.frequency), std::max(0.0f, w->suspension.dampingRatio),
                      a, b);
    j->joint->SetStiffness(stiffness);
    j->joint->SetDamping(damping);
    j->joint->EnableMotor(w->useMotor);
    j->joint->SetMotorSpeed(w->motor.motorSpeed * kDeg2Rad);
    j->joint->SetMaxMotorTorque(std::max(0.0f, w->motor.maxMotorTorque));
}

// ---------------------------------------------------------------------------------------------

void PhysicsWorld2D::Impl::Refresh() {
    // Gives each collider its host: the nearest registered body on its object or an ancestor, else
    // a static body. Colliders whose host is unchanged and that need no rebuild keep their
    // fixtures.
    if (!structureDirty) return;
    structureDirty = false;
    for (Collider2DState* c : colliders) {
        Body2DState* owner = nullptr;
        for (Transform* p = &c->owner->transform(); p && !owner; p = p->parent())
            if (Rigidbody2D* rb = p->gameObject()->GetComponent<Rigidbody2D>())
                if (rb->state()->registered) owner = rb->state();
        bool placed = !c->fixtures.empty() || c->staticBody;
        if (!c->needsResolve && placed && owner == c->body) continue;
        // Must come before c->body is replaced, since it removes the fixtures from the old host.
        DestroyFixtures(c);
        c->needsResolve = false;
        c->body = owner;
        BuildFixtures(c);
    }
    // Waits until all colliders are placed, so each body's mass is worked out once from its full
    // set of fixtures.
    for (Body2DState* b : bodies)
        if (b->massDirty) ApplyMass(b);
}

void PhysicsWorld2D::Impl::Sync(float dt) {
    // Needed before the comparisons below: a new collider has no built values until BuildFixtures
    // has run.
    Refresh();
    for (Collider2DState* c : colliders) {
        Collider2D* col = c->owner;
        // Box2D shapes are not changed in place, so a new shape, density or trigger flag means new
        // fixtures. The second Refresh builds them, saving all current values, hence the continue.
        if (col->isTrigger != c->builtTrigger || !(col->shape() == c->desc) || col->density != c->builtDensity) {
            c->needsResolve = true;
            structureDirty = true;
            continue;
        }
        Transform& ct = col->transform();
        Vec3 ls = ct.lossyScale();
        if (std::fabs(ls.x - c->builtScale.x) > 1e-6f || std::fabs(ls.y - c->builtScale.y) > 1e-6f) {
            c->needsResolve = true;
            structureDirty = true;
            continue;
        }
        if (!(col->sharedMaterial == c->builtMaterial)) {
            c->builtMaterial = col->sharedMaterial;
            for (b2Fixture* f : c->fixtures) {
                f->SetFriction(c->builtMaterial.friction);
                f->SetRestitution(c->builtMaterial.bounciness);
            }
        }
        int layer = col->gameObject()->layer;
        if (layer != c->builtLayer) {
            c->builtLayer = layer;
            // Makes Box2D ask the filter again for this fixture's pairs; otherwise existing
            // contacts would keep the answer for the old layer.
            for (b2Fixture* f : c->fixtures) f->Refilter();
        }
        // Colliders on a body move with it, so just those with a static body of their own follow
        // the transform here.
        if (c->staticBody && ct.version() != c->seenVersion) {
            c->seenVersion = ct.version();
            Vec2 p;
            float a;
            ObjectPose(ct, p, a);
            c->staticBody->SetTransform(ToB2(p), a);
        }
    }
    Refresh();
    for (Body2DState* b : bodies) {
        Rigidbody2D* rb = b->owner;
        ApplySettings(b);
        if (b->massDirty) ApplyMass(b);
        Transform& t = rb->transform();
        bool moved = t.version() != b->writtenVersion;
        b2Body* body = b->body;
        if (rb->bodyType == RigidbodyType2D::Kinematic) {
            Vec2 p;
            float a;
            ObjectPose(t, p, a);
            // A requested position or rotation overrides the transform's. If just one was
            // requested, the other still comes from the transform.
            if (b->movePosSet) p = b->movePos;
            if (b->moveRotSet) a = b->moveAngle;
            b->writeAfterStep = b->movePosSet || b->moveRotSet;
            b->kinematicMove = moved || b->writeAfterStep;
            b->movePosSet = b->moveRotSet = false;
            if (b->kinematicMove) {
                // Kinematic bodies move by velocity so they push what is in the way.
                b2Vec2 cur = body->GetPosition();
                // Takes the shorter way round: from 170 to -170 degrees is +20, not -340.
                float da = std::remainder(a - body->GetAngle(), 2 * kPi);
                // The speed that covers the distance in one step: 0.1 units with dt = 0.02 gives 5
                // per second.
                body->SetLinearVelocity(b2Vec2((p.x - cur.x) / dt, (p.y - cur.y) / dt));
                body->SetAngularVelocity(da / dt);
                b->kinTarget = p;
                b->kinTargetAngle = body->GetAngle() + da;
            }
            if (moved) b->writtenVersion = t.version();
        } else if (moved && rb->bodyType == RigidbodyType2D::Dynamic) {
            Vec2 p;
            float a;
            ObjectPose(t, p, a);
            body->SetTransform(ToB2(p), a);
            body->SetAwake(true);
            // Both poses are set so that Interpolate does not sweep the body across the jump.
            b->prevPos = b->currPos = b->shownPos = p;
            b->prevAngle = b->currAngle = b->shownAngle = a;
            b->writtenVersion = t.version();
        } else if (moved) {  // static body moved by the game
            Vec2 p;
            float a;
            ObjectPose(t, p, a);
            body->SetTransform(ToB2(p), a);
            b->writtenVersion = t.version();
        }
    }
    // Comes last because joints need the final bodies, poses and masses.
    for (WheelJoint2DState* j : joints) UpdateJoint(j);
}

void PhysicsWorld2D::Impl::Step(float dt) {
    Sync(dt);
    // Eight velocity and three position iterations of Box2D's solver.
    world->Step(dt, 8, 3);
    for (Body2DState* b : bodies) {
        if (b->kinematicMove) {
            // Puts the body exactly on its target, whatever the solver's limits and rounding did,
            // and then stops it. Without that it would coast on in the next step.
            b->body->SetTransform(ToB2(b->kinTarget), b->kinTargetAngle);
            b->body->SetLinearVelocity(b2Vec2(0, 0));
            b->body->SetAngularVelocity(0);
            b->kinematicMove = false;
        }
    }
    WritePoses();
    BuildNotices();
    ++steps;
}

void PhysicsWorld2D::Impl::WritePoses() {
    for (Body2DState* b : bodies) {
        Rigidbody2D* rb = b->owner;
        if (rb->bodyType == RigidbodyType2D::Static) continue;
        Vec2 p = FromB2(b->body->GetPosition());
        float a = b->body->GetAngle();
        // Step has already zeroed the speed of a body driven by its transform, so there is nothing
        // to write back. One moving by its own velocity goes on to the code below.
        if (rb->bodyType == RigidbodyType2D::Kinematic && !b->writeAfterStep) {
            // Driven by the transform (or by its own velocity): show where it went.
            if (b->body->GetLinearVelocity().LengthSquared() == 0 && b->body->GetAngularVelocity() == 0) {
                b->prevPos = b->currPos = p;
                b->prevAngle = b->currAngle = a;
                continue;
            }
        }
        b->writeAfterStep = false;
        b->prevPos = b->currPos;
        b->prevAngle = b->currAngle;
        b->currPos = p;
        b->currAngle = a;
        // A transform changed since our last write is left alone; Sync reads the new pose at the
        // next step.
        if (rb->transform().version() != b->writtenVersion) continue;
        // A resting body is not written, which spares its transform a new version.
        if (!(p == b->shownPos) || a != b->shownAngle) SetPose(b, p, a);
    }
}

// Shows dynamic bodies between their last two stepped poses; the Box2D bodies are not touched.
// With x going from 1 to 2, alpha 0.25 shows 1.25.
void PhysicsWorld2D::Impl::Interpolate(float alpha) {
    for (Body2DState* b : bodies) {
        Rigidbody2D* rb = b->owner;
        if (!rb->interpolate || rb->bodyType != RigidbodyType2D::Dynamic) continue;
        if (rb->transform().version() != b->writtenVersion) continue;
        if (b->prevPos == b->currPos && b->prevAngle == b->currAngle) continue;
        Vec2 p = Vec2::Lerp(b->prevPos, b->currPos, alpha);
        // Blends along the shorter arc, so crossing the half turn does not spin the object round.
        float a = b->prevAngle + std::remainder(b->currAngle - b->prevAngle, 2 * kPi) * alpha;
        SetPose(b, p, a);
    }
}

// Undoes Interpolate for bodies whose transform is still as we left it. One the game has moved
// keeps its new pose, which Sync then takes over.
void PhysicsWorld2D::Impl::RestorePoses() {
    for (Body2DState* b : bodies) {
        if (b->owner->bodyType != RigidbodyType2D::Dynamic) continue;
        if (b->owner->transform().version() != b->writtenVersion) continue;
        if (b->shownPos == b->currPos && b->shownAngle == b->currAngle) continue;
        SetPose(b, b->currPos, b->currAngle);
    }
}

// ---------------------------------------------------------------------------------------------

int PhysicsWorld2D::Impl::TouchCount(const Collider2DState* a, const Collider2DState* b) const {
    // The smaller pointer comes first in the key, so both orders of a pair find the same count.
    auto it = touching.find({std::min(a, b), std::max(a, b)});
    return it == touching.end() ? 0 : it->second;
}

void PhysicsWorld2D::Impl::ForgetCollider(const Collider2DState* c) {
    for (auto it = touching.begin(); it != touching.end();) {
        if (it->first.first == c || it->first.second == c) it = touching.erase(it);
        else ++it;
    }
    // Nulled rather than erased; BuildNotices skips such events.
    for (auto& e : events)
        if (e.sa == c || e.sb == c) e.sa = e.sb = nullptr;
}

void PhysicsWorld2D::Impl::BuildNotices() {
    // Box2D reports each fixture pair; a collider may have several fixtures (edges, split
    // polygons), so notices follow the count of touching fixture pairs per collider pair.
    auto list = std::move(events);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    events.clear();
    for (auto& e : list) {
        if (!e.sa || !e.sb) continue;
        auto key = std::make_pair(std::min(e.sa, e.sb), std::max(e.sa, e.sb));
        int& n = touching[key];
        if (e.begin) {
            // Just the first touching fixture pair enters. For a box resting on two triangles of
            // one polygon the count goes 0, 1, 2 with one notice; leaving goes 2, 1, 0, and the
            // last step ends the touch.
            if (n++ == 0)
                notices.push_back({e.sensor ? Notice::TriggerEnter : Notice::CollisionEnter, e});
        } else if (n > 0) {
            if (--n == 0) {
                touching.erase(key);
                // Exits are announced for triggers alone; a solid contact just gives up its count.
                if (e.sensor) notices.push_back({Notice::TriggerExit, e});
            }
        }
    }
}

namespace {
// Collects the components on the collider's object, then those on its body's object if that is
// another one. They are held as Refs because a handler may destroy components before their turn;
// Dispatch checks each for null.
void Receivers2D(Collider2D* c, std::vector<Ref<Component>>& out) {
    out.clear();
    GameObject* g = c->gameObject();
    for (auto& comp : g->components()) out.emplace_back(comp.get());
    Rigidbody2D* rb = c->attachedRigidbody();
    if (rb && rb->gameObject() != g)
        for (auto& comp : rb->gameObject()->components()) out.emplace_back(comp.get());
}
}  // namespace

void PhysicsWorld2D::Impl::Dispatch() {
    if (notices.empty()) return;
    // Taken out first, so handlers that cause new notices or clear the queue do not disturb this
    // loop.
    auto list = std::move(notices);
    notices.clear();
    std::vector<Ref<Component>> recv;
    for (auto& n : list) {
        for (int side = 0; side < 2; ++side) {
            Collider2D* self = side == 0 ? n.e.a.get() : n.e.b.get();
            Collider2D* other = side == 0 ? n.e.b.get() : n.e.a.get();
            // If either collider is gone, the other side has no partner to report either, so both
            // are skipped.
            if (!self || !other) break;
            Collision2D col;
            if (n.kind == Notice::CollisionEnter) {
                col.collider = other;
                col.otherCollider = self;
                col.rigidbody = other->attachedRigidbody();
                col.otherRigidbody = self->attachedRigidbody();
                col.gameObject = other->gameObject();
                col.transform = col.rigidbody ? &col.rigidbody->transform() : &other->transform();
                col.relativeVelocity = side == 0 ? n.e.relVel : n.e.relVel * -1.0f;
                col.contacts = n.e.points;
                // Points were recorded with normals towards a; for b they must point the other
                // way, so (0, 1) becomes (0, -1).
                if (side == 1)
                    for (auto& p : col.contacts) p.normal = p.normal * -1.0f;
            }
            Receivers2D(self, recv);
            for (auto& r : recv) {
                Component* comp = r.get();
                // Looked up again for each receiver, as the one before may have destroyed the
                // other collider.
                Collider2D* o = side == 0 ? n.e.b.get() : n.e.a.get();
                if (!comp || !o || !comp->isActiveAndEnabled()) continue;
                switch (n.kind) {
                    case Notice::TriggerEnter: comp->OnTriggerEnter2D(*o); break;
                    case Notice::TriggerExit: comp->OnTriggerExit2D(*o); break;
                    case Notice::CollisionEnter: comp->OnCollisionEnter2D(col); break;
                }
            }
        }
    }
}

}  // namespace orin
