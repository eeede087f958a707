/*
 * Answers ray casts, sphere casts and sphere overlaps: Bullet's broadphase trees pick the
 * candidates, then tests on the real shapes decide. A cast checks its input, PrepareRay clips its
 * length, Walk fills hits_, and Fill turns the entries into RaycastHit. A sphere cast first runs
 * CollectOverlaps, whose near_ list tells the sweep which colliders to leave out. The hit lists
 * and stacks are members reused from query to query, so queries on one object must not overlap or
 * nest. Nothing here syncs the scene: boxes and poses are read as they stand, so the caller syncs
 * first.
 */
#include "platform/physics/detail/SceneQueries.h"

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/PhysicsScene.h"
#include "platform/physics/detail/ShapeBuilder.h"

namespace plat::phys {
namespace {

// What a query may hit: layers by the mask, triggers when asked.
struct Screen {
    QueryFilter f;

    // Passing is final for a lone collider but not for a body: the walks check each child's layer
    // against the mask again. The shift 1u << layer used there needs layers 0 to 31.
    bool Object(const btCollisionObject* co) const {
        const SimObject* s = SimOf(co);
        if (!s || s->dead || !(s->layerBits & f.mask)) return false;
        return !(s->kind == SimObject::Kind::Collider && static_cast<const ColliderSim*>(s)->trigger && !f.triggers);
    }
};

// In nearest mode the list never grows past one entry, and on a tie the earlier hit stays. In all
// mode the search is linear in the hits so far.
void Record(std::vector<SceneQueries::Hit>& hits, bool all, const SceneQueries::Hit& h) {
    if (!all) {
        if (hits.empty()) hits.push_back(h);
        else if (h.distance < hits[0].distance) hits[0] = h;
        return;
    }
    // One hit per collider, the nearest (a mesh reports each triangle it crosses).
    for (auto& e : hits) {
        if (e.collider == h.collider) {
            if (h.distance < e.distance) e = h;
            return;
        }
    }
    hits.push_back(h);
}

bool Skipped(const std::vector<SceneQueries::Near>& skip, const ColliderSim* cs) {
    for (const auto& n : skip) {
        if (n.collider == cs) return true;
    }
    return false;
}

// Mesh triangles along a ray, nearest kept.
struct TriangleRay : btTriangleRaycastCallback {
    TriangleRay(const btVector3& from, const btVector3& to, unsigned flags) : btTriangleRaycastCallback(from, to, flags) {}
    // Bullet takes the returned fraction as its new limit and reports later triangles only when
    // they are nearer, so the last report is the nearest and can simply overwrite the fields.
    btScalar reportHit(const btVector3& normal, btScalar fraction, int, int triangle) override {
        best = fraction;
        hitNormal = normal;
        hitTriangle = triangle;
        return fraction;
    }
    // Real fractions lie between 0 and 1, so a value still above 1 after the cast means no
    // triangle was hit.
    float best = 2;
    btVector3 hitNormal;
    int hitTriangle = -1;
};

// Exact ray tests in the shape's frame: closed forms for primitives, the triangle tree for meshes.
bool RayShape(const ColliderSim* cs, const btTransform& pose, const btVector3& from, const btVector3& dir, float maxT,
              bool backfaces, float& t, btVector3& normal, int& triangle) {
    const btMatrix3x3& basis = pose.getBasis();
    // The pose only rotates and moves, so lengths are the same in both frames and t needs no
    // conversion. The direction is rotated but not shifted; the transposed basis is the inverse
    // rotation.
    const btVector3 o = pose.invXform(from);
    const btVector3 d = basis.transpose() * dir;
    triangle = -1;
    if (cs->scaled.kind != ColliderShape::Kind::Mesh) {
        Vector3 n;
        if (!RayPrimitive(cs->scaled, FromBt(o), FromBt(d), maxT, t, n)) return false;
        normal = basis * ToBt(n);
        return true;
    }
    if (!cs->mesh) return false;
    // Bullet's tree holds the mesh unscaled: scale the ray into it, and the normal back out.
    const btVector3 s = ToBt(cs->scaled.meshScale);
    // The scale is a divisor below, so a mesh flattened on some axis, or with a negative scale,
    // counts as missed.
    if (s.x() < 1e-12f || s.y() < 1e-12f || s.z() < 1e-12f) return false;
    // Scaling moves both ends of the segment alike, so a fraction along it means the same point in
    // either space. With maxT 20, a hit at fraction 0.25 is at t = 5, whatever the scale.
    const btVector3 a = o / s, b = (o + d * maxT) / s;
    TriangleRay cb(a, b, backfaces ? 0u : unsigned(btTriangleRaycastCallback::kF_FilterBackfaces));
    MeshTree(*cs->mesh)->performRaycast(&cb, a, b);
    if (cb.best > 1) return false;
    t = cb.best * maxT;
    // Normals scale by the inverse of what positions do. Under scale (2, 1, 1) a face with normal
    // along (1, 1, 0) gets one along (0.5, 1, 0), which must then be made unit length again.
    normal = basis * (cb.hitNormal / s).normalized();
    triangle = cb.hitTriangle;
    return true;
}

// Mesh triangles near a swept sphere's path, nearest touch kept; in the mesh's unscaled frame.
struct TriangleSweep : btTriangleCallback {
    // These are all in the collider's local frame at true size. The sweep cannot run in the tree's
    // unscaled space, because an uneven scale would turn the sphere into an ellipsoid.
    Vector3 scale, origin, dir;
    float radius, reach;
    bool found = false;
    float best = 0;
    Vector3 normal;
    int triangle = -1;
    void processTriangle(btVector3* t, int, int index) override {
        float th;
        Vector3 nh;
        // The tree hands over unscaled corners, so each is scaled before it meets the true-size
        // sphere.
        const Vector3 a = Vector3::Scale(FromBt(t[0]), scale), b = Vector3::Scale(FromBt(t[1]), scale),
                      c = Vector3::Scale(FromBt(t[2]), scale);
        // Once something is found, its distance becomes the limit for later triangles, so a
        // farther touch cannot replace a nearer one.
        if (SweepSphereTriangle(a, b, c, radius, origin, dir, found ? best : reach, th, nh)) {
            found = true;
            best = th;
            normal = nh;
            triangle = index;
        }
    }
};

// A sphere swept along a ray against one collider: t is the distance its centre travels.
bool SweepShape(const ColliderSim* cs, const btTransform& pose, const btVector3& from, const btVector3& dir, float radius,
                float maxT, float& t, btVector3& normal, int& triangle) {
    const btMatrix3x3& basis = pose.getBasis();
    const Vector3 o = FromBt(pose.invXform(from));
    const Vector3 d = FromBt(basis.transpose() * dir);
    triangle = -1;
    Vector3 n;
    if (cs->scaled.kind != ColliderShape::Kind::Mesh) {
        if (!SweepSpherePrimitive(cs->scaled, radius, o, d, maxT, t, n)) return false;
        normal = basis * ToBt(n);
        return true;
    }
    if (!cs->mesh) return false;
    const Vector3 s = cs->scaled.meshScale;
    if (s.x < 1e-12f || s.y < 1e-12f || s.z < 1e-12f) return false;
    TriangleSweep cb;
    cb.scale = s;
    cb.origin = o;
    cb.dir = d;
    cb.radius = radius;
    cb.reach = maxT;
    const btVector3 us = ToBt(s);
    // The tree is unscaled, so the sphere's box is divided by the scale on each axis: radius 1
    // under scale (2, 1, 0.5) gives half sizes (0.5, 1, 2). It only gathers candidates;
    // processTriangle does the exact test.
    const btVector3 box(radius / us.x(), radius / us.y(), radius / us.z());
    MeshTree(*cs->mesh)->performConvexcast(&cb, ToBt(o) / us, ToBt(o + d * maxT) / us, -box, box);
    if (!cb.found) return false;
    t = cb.best;
    // No division by the scale here, unlike in RayShape: this normal comes from triangles already
    // scaled.
    normal = basis * ToBt(cb.normal);
    triangle = cb.triangle;
    return true;
}

// Broadphase walk along a ray, or a sphere swept along it, testing each collider whose box it
// comes near.
struct RayWalk : btBroadphaseRayCallback {
    Screen screen;
    std::vector<SceneQueries::Hit>* hits;
    const std::vector<SceneQueries::Near>* skip = nullptr;  // colliders a sweep starts in
    btVector3 from, dir;
    float radius = 0;
    float reach;  // the ray's length, or the nearest hit so far
    bool all;
    bool backfaces;

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!screen.Object(co)) return true;
        float enter, leave;
        const btVector3 grow(radius, radius, radius);
        // In nearest mode the proxy's own box is tested, which can be tighter than the tree's leaf
        // volume, against a reach that may have shrunk since. In all mode the broadphase has
        // already done its box test.
        if (!all && (!Slabs(proxy->m_aabbMin - grow, proxy->m_aabbMax + grow, enter, leave) || enter > reach)) return true;
        SimObject* s = SimOf(co);
        if (s->kind == SimObject::Kind::Collider) {
            auto* cs = static_cast<ColliderSim*>(s);
            // A collider can be registered without a shape, and then there is nothing to hit.
            if (cs->shape) Test(cs, co->getWorldTransform());
            return true;
        }
        const auto* b = static_cast<const BodySim*>(s);
        for (ColliderSim* cs : b->children) {
            // Children have no collision object of their own, so a child's world pose is the
            // body's pose times its place in the compound. childIndex must match the compound's
            // current order.
            if ((1u << cs->layer) & screen.f.mask) Test(cs, co->getWorldTransform() * b->compound->getChildTransform(cs->childIndex));
        }
        return true;
    }
    // Cuts the stretch from 0 to reach down by each axis; what is left is the part inside the box.
    // For a ray from the origin along +x with reach 10 and a box spanning x 5 to 7, y and z -1 to
    // 1, enter is 5 and leave is 7. A start inside the box gives enter 0.
    bool Slabs(const btVector3& lo, const btVector3& hi, float& enter, float& leave) const {
        enter = 0;
        leave = reach;
        for (int i = 0; i < 3; ++i) {
            const float inv = m_rayDirectionInverse[i];
            float a = (lo[i] - from[i]) * inv, b = (hi[i] - from[i]) * inv;
            if (a > b) std::swap(a, b);
            enter = std::max(enter, a);
            leave = std::min(leave, b);
        }
        return enter <= leave;
    }
    void Test(ColliderSim* cs, const btTransform& pose) {
        float t;
        btVector3 n;
        int triangle;
        // A plain ray has radius 0 and never looks at the skip list, so whatever an earlier query
        // left in near_ does not affect it.
        if (radius > 0) {
            if (Skipped(*skip, cs) || !SweepShape(cs, pose, from, dir, radius, reach, t, n, triangle)) return;
        } else if (!RayShape(cs, pose, from, dir, reach, backfaces, t, n, triangle)) {
            return;
        }
        n.normalize();
        // t is how far the centre went, so the contact lies one radius from it, against the
        // normal. A sphere of radius 0.5 sent along +x at a wall at x = 5 stops at t = 4.5, and
        // 4.5 + 0.5 puts the point on the wall.
        Record(*hits, all, SceneQueries::Hit{t, from + dir * t - n * radius, n, cs, triangle});
        // Shrinking reach tightens the box and shape tests that follow. In all mode it must stay
        // at full length, or farther colliders would be lost.
        if (!all) reach = t;
    }
};

// Nearest distance from a point to the triangles of a mesh near it.
struct NearestTriangle : btTriangleCallback {
    Vector3 p;
    // Stays infinite when no triangle is near, which no finite radius reaches, so the mesh counts
    // as not overlapping.
    float best = Mathf::Infinity;
    void processTriangle(btVector3* t, int, int) override {
        const Vector3 q = ClosestPointOnTriangle(p, FromBt(t[0]), FromBt(t[1]), FromBt(t[2]));
        best = std::min(best, (q - p).magnitude());
    }
};

// Distance from a point to a collider's surface, 0 inside a solid one.
float DistanceTo(const ColliderSim* cs, const btTransform& pose, const btVector3& worldPoint, float radius) {
    const btVector3 local = pose.invXform(worldPoint);
    const Vector3 p = FromBt(local);
    // A mesh that is not convex is treated as a surface, not a solid: a sphere inside it that
    // touches no triangle does not overlap. Only triangles whose boxes come near the sphere's box
    // are visited, so the result is meant for comparing with radius, not as a true distance at
    // long range.
    if (cs->scaled.kind == ColliderShape::Kind::Mesh && !cs->scaled.convex) {
        NearestTriangle cb;
        cb.p = p;
        const btVector3 r(radius, radius, radius);
        static_cast<const btConcaveShape*>(cs->shape.get())->processAllTriangles(&cb, local - r, local + r);
        return cb.best;
    }
    return (ClosestPointLocal(cs->scaled, p) - p).magnitude();
}

struct OverlapPolicy : btDbvt::ICollide {
    Screen screen;
    btVector3 center;
    float radius;
    bool stopAtFirst;
    std::vector<SceneQueries::Near>* out;

    void Test(ColliderSim* cs, const btTransform& pose) {
        const float d = DistanceTo(cs, pose, center, radius);
        // Touching counts: a surface exactly one radius away is an overlap.
        if (d <= radius) out->push_back(SceneQueries::Near{d, cs});
    }
    void Process(const btDbvtNode* leaf) override {
        // The tree walk itself cannot be cut short from here, so the remaining leaves are passed
        // over cheaply instead.
        if (stopAtFirst && !out->empty()) return;
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!screen.Object(co)) return;
        SimObject* s = SimOf(co);
        if (s->kind == SimObject::Kind::Collider) {
            auto* cs = static_cast<ColliderSim*>(s);
            if (cs->shape) Test(cs, co->getWorldTransform());
            return;
        }
        const auto* b = static_cast<const BodySim*>(s);
        for (ColliderSim* cs : b->children) {
            if (!((1u << cs->layer) & screen.f.mask)) continue;
            Test(cs, co->getWorldTransform() * b->compound->getChildTransform(cs->childIndex));
        }
    }
};

// Where a ray leaves a box, if it meets it at all.
bool ExitDistance(const btVector3& o, const btVector3& d, const btVector3& lo, const btVector3& hi, float& tExit) {
    // Starting at 0 keeps to the part ahead of the origin: a box wholly behind gives a negative
    // exit, so t0 exceeds t1 and the ray misses.
    float t0 = 0, t1 = Mathf::Infinity;
    for (int i = 0; i < 3; ++i) {
        // Along this axis the ray hardly moves, so dividing is pointless: it is either between the
        // two faces for its whole length or never.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    tExit = t1;
    return true;
}

// Used for NaN or infinite vectors, a NaN distance, and also a negative radius. The caller then
// returns the same as for no hit.
void RefuseInput(const char* query) { Log::Error(std::string("Physics.") + query + ": refused non-finite input"); }

}  // namespace

SceneQueries::SceneQueries(PhysicsScene& scene) : scene_(scene) {
    hits_.reserve(64);
    near_.reserve(64);
    stack_.reserve(128);
    rayStack_.reserve(128);
}

bool SceneQueries::PrepareRay(const Vector3& origin, const Vector3& direction, float maxDistance, float inflate,
                              btVector3& from, btVector3& dir, float& length) {
    // Written as a negated comparison so that NaN fails as well as zero and negative lengths.
    // Infinity passes and is cut to a finite length below.
    if (!(maxDistance > 0) || scene_.world().getNumCollisionObjects() == 0) return false;
    const Vector3 d = direction.normalized();
    if (d.sqrMagnitude() == 0) return false;
    from = ToBt(origin);
    dir = ToBt(d);
    // An endless ray ends where the world does, which keeps Bullet's fractions precise.
    btVector3 lo, hi;
    scene_.broadphase().getBroadphaseAabb(lo, hi);
    // A sphere's centre may pass outside the world's box and still touch something, so the box
    // grows by the radius, plus 1 for slack. If the world ends at x = 50, an endless ray from the
    // origin along +x gets length 51, and a sphere of radius 2 gets 53.
    const btVector3 pad(inflate + 1, inflate + 1, inflate + 1);
    float exit = 0;
    if (!ExitDistance(from, dir, lo - pad, hi + pad, exit)) return false;
    length = std::min(maxDistance, exit);
    return length > 0;
}

void SceneQueries::CastRay(const btVector3& from, const btVector3& dir, float length, QueryFilter f, bool all) {
    hits_.clear();
    Walk(from, dir, 0, length, f, all);
}

// Adds to hits_ without clearing it, so callers clear first. For a sphere, near_ must already hold
// the colliders it starts in.
void SceneQueries::Walk(const btVector3& from, const btVector3& dir, float radius, float length, QueryFilter f, bool all) {
    RayWalk walk;
    walk.screen = Screen{f};
    walk.hits = &hits_;
    walk.skip = &near_;
    walk.from = from;
    walk.dir = dir;
    walk.radius = radius;
    walk.reach = length;
    walk.all = all;
    walk.backfaces = scene_.queriesHitBackfaces;
    for (int i = 0; i < 3; ++i) {
        // On an axis with no movement a huge factor stands in for 1/0. The faces then land far off
        // on opposite sides when the origin lies between them, which sets no limit, or on the same
        // side, which makes Slabs report a miss.
        walk.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
        walk.m_signs[i] = walk.m_rayDirectionInverse[i] < 0;
    }
    // dir has unit length, so Bullet's limit along the ray is simply the distance.
    walk.m_lambda_max = length;
    if (!all) {
        WalkNearestFirst(walk);
        return;
    }
    const btVector3 box(radius, radius, radius);
    scene_.broadphase().rayTest(from, from + dir * length, walk, -box, box);
}

// Only the nearest hit counts, so a box that starts beyond the nearest hit found so far holds
// nothing that matters: visiting the nearer child first and skipping those keeps a ray through
// a crowd from testing every box along its whole length. Same boxes grown by the sphere's
// radius, same leaf test, as the broadphase's own walk.
template <class RayWalkT>
void SceneQueries::WalkNearestFirst(RayWalkT& walk) {
    const btVector3 grow(walk.radius, walk.radius, walk.radius);
    auto enterOf = [&](const btDbvtNode* n, float& enter) {
        float leave;
        return walk.Slabs(n->volume.Mins() - grow, n->volume.Maxs() + grow, enter, leave);
    };
    // The broadphase keeps its objects in two trees. The reach left by the first carries over, so
    // a near hit there prunes the second.
    for (btDbvt& tree : scene_.broadphase().m_sets) {
        float enter;
        if (!tree.m_root || !enterOf(tree.m_root, enter)) continue;
        rayStack_.clear();
        rayStack_.push_back({tree.m_root, enter});
        while (!rayStack_.empty()) {
            const Pending p = rayStack_.back();
            rayStack_.pop_back();
            // The node was in reach when pushed, but a hit found since may be nearer: one that
            // starts at 8 is dropped once a hit at 5 is known.
            if (p.enter > walk.reach) continue;
            if (p.node->isleaf()) {
                walk.process(static_cast<const btBroadphaseProxy*>(p.node->data));
                continue;
            }
            float e0, e1;
            // Slabs ends its range at the current reach, so a child that begins beyond the nearest
            // hit is never pushed.
            const bool in0 = enterOf(p.node->childs[0], e0), in1 = enterOf(p.node->childs[1], e1);
            // The nearer goes on last, so it is taken first.
            if (in0 && in1) {
                const bool firstNearer = e0 <= e1;
                rayStack_.push_back(firstNearer ? Pending{p.node->childs[1], e1} : Pending{p.node->childs[0], e0});
                rayStack_.push_back(firstNearer ? Pending{p.node->childs[0], e0} : Pending{p.node->childs[1], e1});
            } else if (in0) {
                rayStack_.push_back({p.node->childs[0], e0});
            } else if (in1) {
                rayStack_.push_back({p.node->childs[1], e1});
            }
        }
    }
}

void SceneQueries::CollectOverlaps(const btVector3& center, float radius, QueryFilter f, bool stopAtFirst) {
    near_.clear();
    OverlapPolicy policy;
    policy.screen = Screen{f};
    policy.center = center;
    policy.radius = radius;
    policy.stopAtFirst = stopAtFirst;
    policy.out = &near_;
    // This is a cube around the sphere, so its corners let in extra candidates; the distance test
    // in OverlapPolicy drops them.
    const btDbvtVolume volume = btDbvtVolume::FromCR(center, radius);
    for (btDbvt& tree : scene_.broadphase().m_sets) {
        if (tree.m_root) tree.collideTVNoStackAlloc(tree.m_root, volume, stack_, policy);
    }
    std::sort(near_.begin(), near_.end(), [](const Near& a, const Near& b) { return a.distance < b.distance; });
}

void SceneQueries::CastSphere(const btVector3& from, float radius, const btVector3& dir, float length, QueryFilter f,
                              bool all) {
    hits_.clear();
    CollectOverlaps(from, radius, f, false);  // what it starts in: skipped by the sweep
    Walk(from, dir, radius, length, f, all);
    if (!all) return;
    for (const Near& n : near_) hits_.push_back(Hit{0, from, -dir, n.collider, -1});
}

void SceneQueries::Fill(const Hit& h, RaycastHit& out) const {
    Collider* c = h.collider->collider;
    const BodySim* b = LiveBody(h.collider);
    Rigidbody* rb = b ? b->rb : nullptr;
    out.point = FromBt(h.point);
    out.normal = FromBt(h.normal);
    out.distance = h.distance;
    out.collider = c;
    out.rigidbody = rb;
    // A collider on a live body reports the body's transform, which may belong to a different
    // object than the collider.
    out.transform = rb ? rb->transform() : c->transform();
    out.triangleIndex = h.triangle;
}

// With 5 hits and room for 3 in out, the nearest 3 are written and 3 is returned, even if all
// receives the 5. With out empty and all given, 5 is returned.
int SceneQueries::Emit(std::span<RaycastHit> out, std::vector<RaycastHit>* all) {
    std::sort(hits_.begin(), hits_.end(), [](const Hit& a, const Hit& b) { return a.distance < b.distance; });
    const size_t n = std::min(out.size(), hits_.size());
    for (size_t i = 0; i < n; ++i) Fill(hits_[i], out[i]);
    if (all) {
        all->resize(hits_.size());
        for (size_t i = 0; i < hits_.size(); ++i) Fill(hits_[i], (*all)[i]);
        if (out.empty()) return int(hits_.size());
    }
    return int(n);
}

bool SceneQueries::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, QueryFilter f,
                           RaycastHit* hit) {
    // An infinite maxDistance is allowed and means an endless ray; only NaN is refused.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
        RefuseInput("Raycast");
        return false;
    }
    btVector3 from, dir;
    float length;
    if (!PrepareRay(origin, direction, maxDistance, 0, from, dir, length)) return false;
    CastRay(from, dir, length, f, false);
    if (hits_.empty()) return false;
    // hit may be null when the caller only wants to know whether something is in the way.
    if (hit) Fill(hits_[0], *hit);
    return true;
}

int SceneQueries::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, QueryFilter f,
                             std::span<RaycastHit> out, std::vector<RaycastHit>* all) {
    // Cleared before any early return, so a refused or empty cast leaves no results from an
    // earlier call.
    if (all) all->clear();
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
        RefuseInput("RaycastAll");
        return 0;
    }
    btVector3 from, dir;
    float length;
    if (!PrepareRay(origin, direction, maxDistance, 0, from, dir, length)) return 0;
    CastRay(from, dir, length, f, true);
    return Emit(out, all);
}

bool SceneQueries::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              QueryFilter f, RaycastHit* hit) {
    if (!Finite(origin) || !Finite(direction) || !Finite(radius) || radius < 0 || std::isnan(maxDistance)) {
        RefuseInput("SphereCast");
        return false;
    }
    btVector3 from, dir;
    float length;
    // The radius goes in as the inflation, so a sphere that only grazes the edge of the world is
    // not clipped away.
    if (!PrepareRay(origin, direction, maxDistance, radius, from, dir, length)) return false;
    CastSphere(from, radius, dir, length, f, false);
    if (hits_.empty()) return false;
    if (hit) Fill(hits_[0], *hit);
    return true;
}

int SceneQueries::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                                QueryFilter f, std::span<RaycastHit> out, std::vector<RaycastHit>* all) {
    if (all) all->clear();
    if (!Finite(origin) || !Finite(direction) || !Finite(radius) || radius < 0 || std::isnan(maxDistance)) {
        RefuseInput("SphereCastAll");
        return 0;
    }
    btVector3 from, dir;
    float length;
    if (!PrepareRay(origin, direction, maxDistance, radius, from, dir, length)) return 0;
    CastSphere(from, radius, dir, length, f, true);
    return Emit(out, all);
}

int SceneQueries::Overlap(const Vector3& center, float radius, QueryFilter f, std::span<Collider*> out,
                          std::vector<Collider*>* all) {
    if (all) all->clear();
    if (!Finite(center) || !Finite(radius) || radius < 0) {
        RefuseInput("OverlapSphere");
        return 0;
    }
    // near_ comes back sorted, so when out is too small it is the farthest colliders that are left
    // out.
    CollectOverlaps(ToBt(center), radius, f, false);
    const size_t n = std::min(out.size(), near_.size());
    for (size_t i = 0; i < n; ++i) out[i] = near_[i].collider->collider;
    if (all) {
        for (const Near& nr : near_) all->push_back(nr.collider->collider);
        if (out.empty()) return int(near_.size());
    }
    return int(n);
}

bool SceneQueries::CheckSphere(const Vector3& center, float radius, QueryFilter f) {
    if (!Finite(center) || !Finite(radius) || radius < 0) {
        RefuseInput("CheckSphere");
        return false;
    }
    // Only existence matters, so the search stops testing leaves after the first one that yields
    // an overlap.
    CollectOverlaps(ToBt(center), radius, f, true);
    return !near_.empty();
}

}  // namespace plat::phys
