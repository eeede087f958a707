/*
 * Answers closest-point, ray, swept-sphere and bounds questions about collider shapes without
 * going through Bullet. ScaleShape first bakes the object's scale into a ScaledShape and PoseOf
 * gives its frame; the local queries expect points and unit directions already moved into that
 * frame, while WorldBounds takes the pose itself. Sweeps become ray tests against a shape grown by
 * the sphere's radius. Tests made of several parts keep the nearest hit in best and pass it on as
 * the next maxT, so a later part can only bring the hit nearer.
 */
#include "platform/physics/detail/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/CollisionMesh.h"

namespace plat::phys {
namespace {

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Relies on a default Vector3 being zero, since only the chosen component is written.
Vector3 AxisVector(int axis, float length) {
    Vector3 v;
    v[axis] = length;
    return v;
}

Vector3 MeshVertex(const ScaledShape& s, int index) {
    return Vector3::Scale(s.mesh->vertices()[size_t(index)], s.meshScale);
}

Vector3 ClosestOnMesh(const ScaledShape& s, const Vector3& p) {
    const auto& tris = s.mesh->triangles();
    // Only a convex mesh can count as solid. It is taken as inside until one triangle has p in
    // front of it, which needs triangles wound so that Cross(b - a, c - a) points outward. A
    // hollow mesh gives its nearest surface point even for a p it encloses.
    bool inside = s.convex;
    float best = Mathf::Infinity;
    Vector3 bestPoint = p;
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const Vector3 a = MeshVertex(s, tris[t]), b = MeshVertex(s, tris[t + 1]), c = MeshVertex(s, tris[t + 2]);
        if (inside && Vector3::Dot(Vector3::Cross(b - a, c - a), p - a) > 0) inside = false;
        const Vector3 q = ClosestPointOnTriangle(p, a, b, c);
        const float d = (q - p).sqrMagnitude();
        if (d < best) {
            best = d;
            bestPoint = q;
        }
    }
    return inside ? p : bestPoint;
}

}  // namespace

ScaledShape ScaleShape(const ColliderShape& shape, const Vector3& scale, Vector3& center) {
    const Vector3 s = Abs(scale);
    ScaledShape out;
    out.kind = shape.kind;
    center = Vector3::Scale(shape.center, s);
    switch (shape.kind) {
        case ColliderShape::Kind::Sphere:
            // A sphere cannot turn into an ellipsoid, so the largest scale wins: radius 0.5 at
            // scale (1, -2, 3) gives 1.5.
            out.radius = std::fabs(shape.radius) * std::max({s.x, s.y, s.z});
            break;
        case ColliderShape::Kind::Box:
            out.halfExtents = Abs(Vector3::Scale(shape.size, s)) * 0.5f;
            break;
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(shape.direction, 0, 2);
            // The larger of the two scales across the axis sets the one radius. With height 2,
            // radius 0.5, direction 1 and scale (1, 3, 2), across is 2, the radius 1 and half 3,
            // which leaves a halfHeight of 2.
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            out.axis = axis;
            out.radius = std::fabs(shape.radius) * across;
            const float half = std::fabs(shape.height) * s[axis] * 0.5f;
            // height includes the round ends. When they use up all of it, the inner segment
            // shrinks to nothing and the capsule acts as a sphere.
            out.halfHeight = std::max(0.0f, half - out.radius);
            break;
        }
        case ColliderShape::Kind::Mesh:
            out.mesh = shape.mesh.get();
            out.meshScale = s;
            out.convex = shape.convex;
            // Mesh vertices are scaled about the object's own origin, so shape.center plays no
            // part.
            center = Vector3::zero();
            break;
    }
    return out;
}

// Expects the centre that ScaleShape wrote out. It is only rotated here; scaling it again would
// apply the scale twice.
ShapePose PoseOf(const Vector3& position, const Quaternion& rotation, const Vector3& scaledCenter) {
    return ShapePose{position + rotation * scaledCenter, rotation};
}

Vector3 ClosestPointOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    // A segment of no length would divide by zero below; its two ends coincide, so a is the
    // answer. Capsules shrunk to spheres come through here.
    if (len2 <= 0) return a;
    const float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Region tests on the triangle's Voronoi regions.
Vector3 ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    // d1 to d6 are the dot products of ab and ac with the vectors from each corner to p. Their
    // signs sort out the corner and edge regions first, so the last lines only deal with a p over
    // the inside of the face.
    const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // vc is the unscaled weight of corner c. When it is not positive, p lies on the outer side of
    // ab, and d1 / (d1 - d3) is how far along ab it projects. vb and va do the same for ac and bc.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float sum = va + vb + vc;
    if (sum == 0) return a;  // degenerate triangle
    // The three weights are scaled to add up to 1. For a = (0,0,0), b = (4,0,0), c = (0,4,0) and p
    // = (1,1,5), va is 128 and vb and vc are 64, so v = w = 0.25 and the result is (1,1,0).
    const float v = vb / sum, w = vc / sum;
    return a + ab * v + ac * w;
}

Vector3 ClosestPointLocal(const ScaledShape& s, const Vector3& p) {
    switch (s.kind) {
        case ColliderShape::Kind::Sphere: {
            const float d = p.magnitude();
            // ScaleShape never gives a negative radius, so the test also catches p at the very
            // centre, where radius / d would divide by zero.
            return d <= s.radius ? p : p * (s.radius / d);
        }
        case ColliderShape::Kind::Box:
            return {std::clamp(p.x, -s.halfExtents.x, s.halfExtents.x), std::clamp(p.y, -s.halfExtents.y, s.halfExtents.y),
                    std::clamp(p.z, -s.halfExtents.z, s.halfExtents.z)};
        case ColliderShape::Kind::Capsule: {
            const Vector3 axis = AxisVector(s.axis, s.halfHeight);
            // The nearest point of the inner segment reduces the capsule to a sphere about q.
            const Vector3 q = ClosestPointOnSegment(p, -axis, axis);
            const Vector3 d = p - q;
            const float len = d.magnitude();
            return len <= s.radius ? p : q + d * (s.radius / len);
        }
        case ColliderShape::Kind::Mesh:
            return s.mesh ? ClosestOnMesh(s, p) : p;
    }
    return p;
}

bool RaySphere(const Vector3& center, float radius, const Vector3& origin, const Vector3& dir, float maxT, float& t,
               Vector3& normal) {
    const Vector3 o = origin - center;
    // c is the start's squared distance from the surface sphere's centre, less the squared radius.
    // For a unit sphere at the origin and a ray from (0,0,-5) along +z, c = 24, b = -5 and disc =
    // 1, so hit is 4.
    const float c = o.sqrMagnitude() - radius * radius;
    if (c <= 0) return false;  // starts inside
    const float b = Vector3::Dot(o, dir);
    if (b >= 0) return false;  // moving away
    // The quadratic has no leading factor because dir has unit length; another length would give a
    // wrong t.
    const float disc = b * b - c;
    if (disc < 0) return false;
    const float hit = -b - std::sqrt(disc);
    if (hit > maxT) return false;
    // Rounding can put the hit of a ray that starts just outside the surface slightly below zero.
    t = std::max(0.0f, hit);
    normal = (o + dir * t).normalized();
    return true;
}

namespace {

bool RayBox(const Vector3& he, const Vector3& o, const Vector3& d, float maxT, float& t, Vector3& normal) {
    if (std::fabs(o.x) <= he.x && std::fabs(o.y) <= he.y && std::fabs(o.z) <= he.z) return false;
    // Each axis cuts the ray to the stretch between two faces, and the box is hit where all three
    // stretches overlap. Starting exit at maxT rejects hits that are too far. With half extents 1,
    // a ray from (-3,0,0) along +x has a = 2 and b = 4, so it enters at 2.
    float enter = 0, exit = maxT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces the division below would blow up. The ray then either
        // stays between them all the way or misses.
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > he[i]) return false;
            continue;
        }
        float a = (-he[i] - o[i]) / d[i], b = (he[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        if (a > enter) {
            enter = a;
            axis = i;
        }
        exit = std::min(exit, b);
        if (enter > exit) return false;
    }
    if (axis < 0) return false;
    t = enter;
    normal = Vector3::zero();
    // The face that was entered last is the one hit, and its normal opposes the ray along that
    // axis.
    normal[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    return true;
}

// A capsule round the segment a-b.
bool RaySegmentCapsule(const Vector3& a, const Vector3& b, float r, const Vector3& o, const Vector3& d, float maxT, float& t,
                       Vector3& normal) {
    // A start inside or on the surface is no hit. Testing the whole capsule here matters, as a
    // start inside the side could still run into an end sphere below.
    if ((o - ClosestPointOnSegment(o, a, b)).sqrMagnitude() <= r * r) return false;
    bool found = false;
    float best = maxT;
    const Vector3 ab = b - a;
    const float len = ab.magnitude();
    if (len > 1e-12f) {
        // The side: a cylinder about the segment, between its ends.
        const Vector3 ax = ab / len;
        const Vector3 oa = o - a;
        // Removing the parts along the axis leaves a ray against a circle. dp is no longer of unit
        // length, so the quadratic needs its leading factor qa.
        const Vector3 dp = d - ax * Vector3::Dot(d, ax);
        const Vector3 op = oa - ax * Vector3::Dot(oa, ax);
        const float qa = dp.sqrMagnitude();
        // A ray along the axis cannot enter through the side, so only the ends are left to test.
        if (qa > 1e-12f) {
            const float qb = Vector3::Dot(op, dp), qc = op.sqrMagnitude() - r * r;
            const float disc = qb * qb - qa * qc;
            if (disc >= 0) {
                const float hit = (-qb - std::sqrt(disc)) / qa;
                // The cylinder in the quadratic is endless; y is the distance from a along the
                // axis and drops hits beyond either end.
                const float y = Vector3::Dot(oa + d * hit, ax);
                if (hit >= 0 && hit <= best && y >= 0 && y <= len) {
                    best = hit;
                    normal = (op + dp * hit).normalized();
                    found = true;
                }
            }
        }
    }
    // The round ends.
    for (const Vector3& end : {a, b}) {
        float te;
        Vector3 ne;
        // The first hit may lie exactly at maxT, but after that only a strictly nearer one
        // replaces it.
        if (RaySphere(end, r, o, d, best, te, ne) && (!found || te < best)) {
            best = te;
            normal = ne;
            found = true;
        }
    }
    if (found) t = best;
    return found;
}

bool RayCapsule(int axisIndex, float h, float r, const Vector3& o, const Vector3& d, float maxT, float& t, Vector3& normal) {
    const Vector3 ax = AxisVector(axisIndex, h);
    return RaySegmentCapsule(-ax, ax, r, o, d, maxT, t, normal);
}

// A box grown by r all round: three boxes each grown along one axis, and a capsule on each edge.
bool RayRoundedBox(const Vector3& he, float r, const Vector3& o, const Vector3& d, float maxT, float& t, Vector3& normal) {
    bool found = false;
    float best = maxT;
    float th = 0;
    Vector3 nh;
    // The test in the argument runs before this body does, so th and nh already hold that test's
    // result.
    auto take = [&](bool hit) {
        if (hit && (!found || th < best)) {
            best = th;
            normal = nh;
            found = true;
        }
    };
    for (int i = 0; i < 3; ++i) {
        // Growing all three axes at once would give square corners that reach too far. One axis at
        // a time covers the flat faces only.
        Vector3 grown = he;
        grown[i] += r;
        take(RayBox(grown, o, d, best, th, nh));
    }
    for (int k = 0; k < 3; ++k) {
        // For k = 2 the four edges run along z at (±he.x, ±he.y). The capsules' round ends also
        // cover the corners.
        const int i = (k + 1) % 3, j = (k + 2) % 3;
        for (float si : {-1.0f, 1.0f}) {
            for (float sj : {-1.0f, 1.0f}) {
                Vector3 a, b;
                a[i] = b[i] = si * he[i];
                a[j] = b[j] = sj * he[j];
                a[k] = -he[k];
                b[k] = he[k];
                take(RaySegmentCapsule(a, b, r, o, d, best, th, nh));
            }
        }
    }
    if (found) t = best;
    return found;
}

}  // namespace

bool SweepSpherePrimitive(const ScaledShape& s, float radius, const Vector3& origin, const Vector3& dir, float maxT,
                          float& t, Vector3& normal) {
    // A sphere or capsule grown by radius keeps its kind, but a box gets rounded edges and needs
    // its own test.
    switch (s.kind) {
        case ColliderShape::Kind::Sphere: return RaySphere(Vector3::zero(), s.radius + radius, origin, dir, maxT, t, normal);
        case ColliderShape::Kind::Box: return RayRoundedBox(s.halfExtents, radius, origin, dir, maxT, t, normal);
        case ColliderShape::Kind::Capsule: return RayCapsule(s.axis, s.halfHeight, s.radius + radius, origin, dir, maxT, t, normal);
        case ColliderShape::Kind::Mesh: return false;
    }
    return false;
}

bool SweepSphereTriangle(const Vector3& a, const Vector3& b, const Vector3& c, float r, const Vector3& o, const Vector3& d,
                         float maxT, float& t, Vector3& normal) {
    bool found = false;
    float best = maxT;
    Vector3 n = Vector3::Cross(b - a, c - a);
    const float area = n.magnitude();
    // n is still unscaled, so a triangle with no area has no plane to divide out and is tested by
    // its edges alone.
    if (area > 1e-12f) {
        // The face: where the centre comes within r of the plane, inside the triangle.
        n = n / area;
        const float dist = Vector3::Dot(o - a, n), dn = Vector3::Dot(d, n);
        // The face counts only when the centre starts more than r from the plane and moves toward
        // it. Either side will do, as side turns the normal toward the start.
        if (std::fabs(dist) > r && dist * dn < 0) {
            const float side = dist > 0 ? 1.0f : -1.0f;
            // With the centre 3 above the plane, r = 0.5 and d straight down, th is 2.5 and p is
            // the touching point on the plane.
            const float th = (dist - side * r) / -dn;
            const Vector3 p = o + d * th - n * (side * r);
            // p lies inside the triangle when its closest point is p itself. The tolerance grows
            // with the coordinates, as their rounding error does.
            if (th <= best && (ClosestPointOnTriangle(p, a, b, c) - p).sqrMagnitude() < 1e-10f * (1 + p.sqrMagnitude())) {
                best = th;
                normal = n * side;
                found = true;
            }
        }
    }
    // The edges and corners.
    const Vector3* v[3] = {&a, &b, &c};
    // Each edge is a capsule of radius r, whose ends take care of the corners.
    for (int e = 0; e < 3; ++e) {
        float th;
        Vector3 nh;
        if (RaySegmentCapsule(*v[e], *v[(e + 1) % 3], r, o, d, best, th, nh) && (!found || th < best)) {
            best = th;
            normal = nh;
            found = true;
        }
    }
    if (found) t = best;
    return found;
}

bool RayPrimitive(const ScaledShape& s, const Vector3& origin, const Vector3& dir, float maxT, float& t, Vector3& normal) {
    switch (s.kind) {
        case ColliderShape::Kind::Sphere: return RaySphere(Vector3::zero(), s.radius, origin, dir, maxT, t, normal);
        case ColliderShape::Kind::Box: return RayBox(s.halfExtents, origin, dir, maxT, t, normal);
        case ColliderShape::Kind::Capsule: return RayCapsule(s.axis, s.halfHeight, s.radius, origin, dir, maxT, t, normal);
        case ColliderShape::Kind::Mesh: return false;
    }
    return false;
}

Bounds WorldBounds(const ScaledShape& s, const ShapePose& pose) {
    Bounds b;
    switch (s.kind) {
        case ColliderShape::Kind::Sphere:
            b.center = pose.position;
            b.extents = Vector3{s.radius, s.radius, s.radius};
            return b;
        case ColliderShape::Kind::Capsule: {
            // The bounds of the two end spheres enclose the whole capsule.
            const Vector3 axis = pose.rotation * AxisVector(s.axis, s.halfHeight);
            const Vector3 r{s.radius, s.radius, s.radius};
            b.SetMinMax(Vector3::Min(pose.position - axis, pose.position + axis) - r,
                        Vector3::Max(pose.position - axis, pose.position + axis) + r);
            return b;
        }
        case ColliderShape::Kind::Box:
        case ColliderShape::Kind::Mesh: {
            Vector3 localCenter, localExtents = s.halfExtents;
            if (s.kind == ColliderShape::Kind::Mesh) {
                // Without mesh data the bounds shrink to a point at the pose.
                if (!s.mesh) return Bounds(pose.position, Vector3::zero());
                localCenter = Vector3::Scale(s.mesh->localBounds().center, s.meshScale);
                localExtents = Vector3::Scale(s.mesh->localBounds().extents, s.meshScale);
            }
            // The box's axes in world space, each contributing its absolute projection.
            const Vector3 ax = Abs(pose.rotation * Vector3::right()), ay = Abs(pose.rotation * Vector3::up()),
                          az = Abs(pose.rotation * Vector3::forward());
            b.center = pose.position + pose.rotation * localCenter;
            // A box with half extents 1 turned 45 degrees about y reaches about 1.414 along x and
            // z. For a mesh this encloses its turned local box, which can be larger than the
            // turned mesh itself.
            b.extents = ax * localExtents.x + ay * localExtents.y + az * localExtents.z;
            return b;
        }
    }
    return b;
}

}  // namespace plat::phys
