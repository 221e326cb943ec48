/*
 * Answers ray, circle and point queries against the Box2D world and changes its gravity and layer
 * rules. Queries refresh the world first, then find fixtures and filter them through Passes, which
 * applies the layer mask and the trigger setting. Box2D works per fixture, but results are per
 * collider, so lists drop repeated colliders.
 */
#include "platform/physics2d/physics2d.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/physics2d/physics2d_internal.h"

namespace orin {

bool Physics2D::queriesHitTriggers = true;

namespace {
constexpr float kMaxCast = 100000.0f;

// The global instance registers its hook during static initialization, so an engine reset puts the
// flag back to its default.
struct Reset2D {
    Reset2D() {
        Engine::AddResetHook([] { Physics2D::queriesHitTriggers = true; });
    }
} g_reset2d;

Collider2DState* StateOf(const b2Fixture* f) {
    // The fixture's user data holds the address of its collider state. Const is cast away only to
    // reach the accessor.
    return f ? reinterpret_cast<Collider2DState*>(const_cast<b2Fixture*>(f)->GetUserData().pointer) : nullptr;
}

bool Passes(const Collider2DState* c, int mask) {
    if (!c || !c->registered) return false;
    // Bit n of the mask stands for layer n, so layer 8 passes if the mask contains 256. The & 31
    // keeps the shift within range.
    if (!(mask & (1 << (c->owner->gameObject()->layer & 31)))) return false;
    // Tests the trigger state stored with the built fixtures, not the collider's live isTrigger
    // field.
    if (c->builtTrigger && !Physics2D::queriesHitTriggers) return false;
    return true;
}

RaycastHit2D MakeHit(Collider2DState* c, const b2Vec2& p, const b2Vec2& n, float fraction, float len) {
    RaycastHit2D h;
    h.collider = c->owner;
    h.rigidbody = c->body ? c->body->owner : nullptr;
    h.point = FromB2(p);
    h.normal = FromB2(n);
    h.fraction = fraction;
    // The fraction runs along the whole cast: 0.25 of a length of 20 is a distance of 5. The
    // centroid starts as the hit point, and a circle cast replaces it.
    h.distance = fraction * len;
    h.centroid = h.point;
    return h;
}

struct RayCb : b2RayCastCallback {
    int mask;
    bool all;
    struct Hit {
        Collider2DState* c;
        b2Vec2 p, n;
        float f;
    };
    std::vector<Hit> hits;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
        Collider2DState* c = StateOf(f);
        if (!Passes(c, mask)) return -1;  // skip, keep going
        hits.push_back({c, p, n, fraction});
        // Box2D reads the result as the new ray length: 1 keeps the full ray so that later
        // fixtures are still reported, while the fraction cuts it at this hit.
        return all ? 1.0f : fraction;
    }
};

// Finds candidates by bounding box, then tests the real shapes, because boxes can overlap where
// shapes do not.
std::vector<Collider2DState*> Overlapping(PhysicsWorld2D::Impl& w, const b2Shape& probe, const b2Transform& xf,
                                          int mask) {
    struct Q : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            found.push_back(f);
            return true;
        }
    } q;
    b2AABB box;
    probe.ComputeAABB(&box, xf, 0);
    w.world->QueryAABB(&q, box);
    std::vector<Collider2DState*> out;
    for (b2Fixture* f : q.found) {
        Collider2DState* c = StateOf(f);
        // A collider with several fixtures is added once, and its other fixtures are skipped after
        // that.
        if (!Passes(c, mask) || std::find(out.begin(), out.end(), c) != out.end()) continue;
        const b2Shape* s = f->GetShape();
        // A chain shape has one child per segment, and each must be tested by itself.
        for (int child = 0; child < s->GetChildCount(); ++child)
            if (b2TestOverlap(&probe, 0, s, child, xf, f->GetBody()->GetTransform())) {
                out.push_back(c);
                break;
            }
    }
    return out;
}
}  // namespace

Vec2 Physics2D::gravity() { return Physics2DImpl().gravity; }
void Physics2D::SetGravity(const Vec2& g) {
    auto& w = Physics2DImpl();
    // Both copies are set: gravity() reads this one, and Box2D simulates with its own.
    w.gravity = g;
    w.world->SetGravity(ToB2(g));
}

RaycastHit2D Physics2D::Raycast(const Vec2& origin, const Vec2& direction, float distance, int layerMask) {
    auto all = RaycastAll(origin, direction, distance, layerMask);
    // RaycastAll sorts by distance, so its first entry is the nearest hit.
    return all.empty() ? RaycastHit2D{} : all.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(const Vec2& origin, const Vec2& direction, float distance,
                                                int layerMask) {
    std::vector<RaycastHit2D> out;
    auto& w = Physics2DImpl();
    w.Refresh();
    Vec2 d = direction.Normalized();
    // The default distance of 1e30 is cut to 100000, which keeps the end point within usable float
    // precision.
    float len = std::min(distance, kMaxCast);
    // The test is written as a negation so that a NaN length ends here too.
    if (d.Length() == 0 || !(len > 0)) return out;
    RayCb cb;
    cb.mask = layerMask;
    cb.all = true;
    w.world->RayCast(&cb, ToB2(origin), ToB2(origin + d * len));
    // Box2D reports fixtures in no fixed order. Sorting first means the entry kept for each
    // collider below is its nearest.
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](auto& a, auto& b) { return a.f < b.f; });
    std::vector<Collider2DState*> seen;
    for (auto& h : cb.hits) {
        if (std::find(seen.begin(), seen.end(), h.c) != seen.end()) continue;
        seen.push_back(h.c);
        out.push_back(MakeHit(h.c, h.p, h.n, h.f, len));
    }
    return out;
}

RaycastHit2D Physics2D::Linecast(const Vec2& start, const Vec2& end, int layerMask) {
    Vec2 d = end - start;
    // Raycast normalizes the direction, so its length serves as the distance. Equal end points
    // give no hit.
    return Raycast(start, d, d.Length(), layerMask);
}

RaycastHit2D Physics2D::CircleCast(const Vec2& origin, float radius, const Vec2& direction, float distance,
                                   int layerMask) {
    auto& w = Physics2DImpl();
    w.Refresh();
    b2CircleShape circle;
    // A zero or negative radius becomes a tiny circle, so the shape stays valid.
    circle.m_radius = std::max(1e-4f, radius);
    b2Transform at(ToB2(origin), b2Rot(0));
    Vec2 d = direction.Normalized();
    float len = std::min(distance, kMaxCast);
    if (d.Length() == 0 || !(len > 0)) {
        // No sweep: what the circle overlaps where it stands.
        auto over = Overlapping(w, circle, at, layerMask);
        if (over.empty()) return {};
        // With no sweep there is no surface hit: the point is the circle's centre, and normal and
        // distance are zero.
        return MakeHit(over.front(), ToB2(origin), b2Vec2(0, 0), 0, 0);
    }
    // The swept box, then an exact cast against each candidate.
    b2CircleShape swept = circle;
    struct Q : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            found.push_back(f);
            return true;
        }
    } q;
    Vec2 end = origin + d * len;
    b2AABB box;
    // Covers the circle at both ends of its path. Radius 1 from (0, 0) to (10, 0) gives (-1, -1)
    // to (11, 1).
    box.lowerBound = b2Vec2(std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius);
    box.upperBound = b2Vec2(std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius);
    w.world->QueryAABB(&q, box);
    RaycastHit2D best;
    // A hit has a lambda between 0 and 1, so starting at 2 accepts the first one found.
    float bestLambda = 2;
    for (b2Fixture* f : q.found) {
        Collider2DState* c = StateOf(f);
        if (!Passes(c, layerMask)) continue;
        const b2Shape* s = f->GetShape();
        for (int child = 0; child < s->GetChildCount(); ++child) {
            b2ShapeCastInput in;
            in.proxyA.Set(s, child);
            in.proxyB.Set(&swept, 0);
            in.transformA = f->GetBody()->GetTransform();
            in.transformB = at;
            in.translationB = ToB2(d * len);
            b2ShapeCastOutput out;
            // Only a strictly earlier hit replaces the best, so in a tie the first one found
            // stays.
            if (!b2ShapeCast(&out, &in) || out.lambda >= bestLambda) continue;
            bestLambda = out.lambda;
            best = MakeHit(c, out.point, out.normal, out.lambda, len);
            // The centroid is where the circle's centre stands at contact, while the point lies on
            // the surface.
            best.centroid = origin + d * (len * out.lambda);
        }
    }
    return best;
}

Collider2D* Physics2D::OverlapCircle(const Vec2& point, float radius, int layerMask) {
    auto all = OverlapCircleAll(point, radius, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(const Vec2& point, float radius, int layerMask) {
    auto& w = Physics2DImpl();
    w.Refresh();
    b2CircleShape circle;
    circle.m_radius = std::max(1e-4f, radius);
    std::vector<Collider2D*> out;
    for (Collider2DState* c : Overlapping(w, circle, b2Transform(ToB2(point), b2Rot(0)), layerMask))
        out.push_back(c->owner);
    return out;
}

Collider2D* Physics2D::OverlapPoint(const Vec2& point, int layerMask) {
    auto& w = Physics2DImpl();
    w.Refresh();
    // Walks the world's collider list in order, so where several overlap the first in the list
    // wins.
    for (Collider2DState* c : w.colliders) {
        if (!Passes(c, layerMask)) continue;
        for (b2Fixture* f : c->fixtures)
            if (f->TestPoint(ToB2(point))) return c->owner;
    }
    return nullptr;
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Each row has 32 bits, so a layer outside 0 to 31 is ignored rather than shifted out of
    // range.
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto& w = Physics2DImpl();
    // Changes one direction only and is called for both. Ignoring layers 3 and 5 clears bit 5 of
    // row 3 and bit 3 of row 5.
    auto set = [&](int x, int y) {
        if (ignore) w.layerCollides[static_cast<size_t>(x)] &= ~(1u << y);
        else w.layerCollides[static_cast<size_t>(x)] |= 1u << y;
    };
    set(a, b);
    set(b, a);
    // Contacts that already exist keep their earlier filter result until their fixtures are marked
    // for filtering again.
    for (Collider2DState* c : w.colliders)
        for (b2Fixture* f : c->fixtures) f->Refilter();
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !Physics2DImpl().LayersCollide(a, b);
}

}  // namespace orin
