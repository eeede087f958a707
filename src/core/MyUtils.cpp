/*
 * Implements the shared helpers as stateless functions: number mapping, geometry, walks over the
 * transform tree, delayed calls, random integers and label texts. The tree walks recurse or loop
 * through children and parents and accept a null start. The templates in the header lean on two
 * functions here, RandomInclusive for enum ranges and ReportPropertyType for mismatched network
 * properties.
 */
#include "core/MyUtils.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/World.h"
#include "platform/physics/Physics.h"

using plat::GameObject;
using plat::Transform;
using plat::Vector3;

float MyUtils::MapInterval(float val, float srcMin, float srcMax, float dstMin, float dstMax) {
    if (srcMin > srcMax) {
        // Both pairs swap together, so the mapping itself is unchanged: 2 from 10..0 to 0..1
        // becomes 2 from 0..10 to 1..0, which gives 1 + 0.2 * -1 = 0.8.
        std::swap(srcMin, srcMax);
        std::swap(dstMin, dstMax);
    }
    // The end checks come before the division, so equal source bounds return an end value and
    // never divide by zero.
    if (val >= srcMax) return dstMax;
    if (val <= srcMin) return dstMin;
    return dstMin + (val - srcMin) / (srcMax - srcMin) * (dstMax - dstMin);
}

float MyUtils::RestrictValue(float val, float srcMin, float srcMax) {
    if (srcMin > srcMax) std::swap(srcMin, srcMax);
    if (val < srcMin) return srcMin;
    if (val > srcMax) return srcMax;
    return val;
}

float MyUtils::AngleToTarget(Vector3 targetWorldPosition, const Transform& me) {
    return Vector3::Angle(me.forward(), targetWorldPosition - me.position());
}

Vector3 MyUtils::NearestPointOnLineSegment(Vector3 lineStart, Vector3 lineEnd, Vector3 pnt) {
    const Vector3 line = lineEnd - lineStart;
    const float length = line.magnitude();
    // A segment of no length has no direction to divide out; its start is the answer.
    if (length <= 0) return lineStart;
    const Vector3 dir = line / length;
    // Signed distance along the segment of the point's projection. From (0,0,0) to (10,0,0), the
    // point (3,4,0) gives d = 3 and the result (3,0,0); values outside 0..length fall back to an
    // end.
    const float d = Vector3::Dot(pnt - lineStart, dir);
    if (d < 0) return lineStart;
    if (d > length) return lineEnd;
    return lineStart + dir * d;
}

namespace {
template <class Range>
GameObject* Nearest(const Range& objects, Vector3 position) {
    GameObject* best = nullptr;
    float bestSq = 0;
    for (const auto& entry : objects) {
        GameObject* go = entry;
        if (!go) continue;
        const float sq = (go->transform()->position() - position).sqrMagnitude();
        // The null test lets the first usable entry in at any distance, so the initial bestSq of 0
        // is never compared.
        if (!best || sq < bestSq) {
            best = go;
            bestSq = sq;
        }
    }
    return best;
}
}  // namespace

GameObject* MyUtils::GetNearest(std::span<GameObject* const> aObjects, Vector3 position) {
    return Nearest(aObjects, position);
}

GameObject* MyUtils::GetNearest(std::span<const plat::Ref<GameObject>> aObjects, Vector3 position) {
    return Nearest(aObjects, position);
}

void MyUtils::SetLayerRecursively(GameObject* obj, int newLayer, bool skipIfRootMatches) {
    if (!obj) return;
    // Only the root is tested: when it already has the layer, the whole subtree is left as it is,
    // including children on other layers. The recursion passes false, so a matching child does not
    // stop the walk.
    if (skipIfRootMatches && obj->layer() == newLayer) return;
    obj->set_layer(newLayer);
    for (Transform* child : obj->transform()->children())
        SetLayerRecursively(child->gameObject(), newLayer, false);
}

int MyUtils::GetCollideMask(int myLayer) {
    return plat::Physics::GetLayerCollisionMask(myLayer);
}

void MyUtils::DestroyChildren(Transform* transform) {
    if (!transform) return;
    // The children are gathered first, so the destroying loop does not depend on what Destroy does
    // to the transform's child list.
    std::vector<GameObject*> children;
    children.reserve(transform->children().size());
    for (Transform* child : transform->children()) children.push_back(child->gameObject());
    for (GameObject* go : children) plat::Destroy(go);
}

void MyUtils::SetEmissionRate(plat::ParticleSystem* particleSystem, float emissionRate) {
    if (particleSystem) particleSystem->emissionRate = emissionRate;
}

std::string MyUtils::GetPath(const Transform* current) {
    if (!current || !current->gameObject()) return {};
    std::vector<const std::string*> names;
    // Collected from the object up to its root, then joined in reverse, giving "/Ship/Wing/Gun"
    // with a leading slash. The pointers refer to the objects' own names, which nothing here
    // changes meanwhile.
    for (const Transform* t = current; t; t = t->parent()) names.push_back(&t->gameObject()->name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        path += '/';
        path += **it;
    }
    return path;
}

std::string MyUtils::GetPath(const plat::Component* component) {
    if (!component || !component->gameObject()) return {};
    return GetPath(component->transform()) + "/" + component->TypeName();
}

namespace {
// The function is taken by value so that the coroutine owns it through the wait, after Invoke has
// returned.
plat::Routine CallAfter(std::function<void()> f, float delay) {
    co_await plat::Wait::Seconds(delay);
    f();
}
}  // namespace

void MyUtils::Invoke(plat::Component* component, std::function<void()> f, float delay) {
    if (!component || !f) return;
    component->StartCoroutine(CallAfter(std::move(f), delay));
}

int MyUtils::RandomInclusive(int a, int b) {
    if (a > b) std::swap(a, b);
    // Range excludes its upper bound, hence b + 1, which would overflow at INT_MAX. The next line
    // then draws one lower and adds 1 back: 5..INT_MAX is drawn as 4..INT_MAX-1.
    if (b < INT_MAX) return plat::Random::Range(a, b + 1);
    if (a > INT_MIN) return plat::Random::Range(a - 1, b) + 1;
    // Reached only for the full int range, whose size no int can hold: the top 32 random bits, 0
    // to 2^32-1, are shifted down by INT_MIN in 64-bit arithmetic.
    return int(int64_t(plat::Random::generator().NextU64() >> 32) + INT_MIN);
}

std::chrono::sys_seconds MyUtils::FromUnixTime(int64_t unixTime) {
    return std::chrono::sys_seconds(std::chrono::seconds(unixTime));
}

namespace {
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsCapital(char c) {
    return c >= 'A' && c <= 'Z';
}
}  // namespace

std::string MyUtils::ToLabelFormat(std::string_view s) {
    // First split letters from what follows them, then put a space before each capital that
    // does not follow another capital.
    std::string split;
    split.reserve(s.size() * 2);
    for (size_t i = 0; i < s.size(); ++i) {
        split += s[i];
        // "Level2Boss" becomes "Level 2Boss" here, and the second pass makes it "Level 2 Boss". A
        // run of capitals stays whole, so "HPMax" is unchanged.
        if (i + 1 < s.size() && IsLetter(s[i]) && !IsLetter(s[i + 1])) split += ' ';
    }
    std::string out;
    out.reserve(split.size() * 2);
    for (size_t i = 0; i < split.size(); ++i) {
        if (i > 0 && IsCapital(split[i]) && !IsCapital(split[i - 1])) out += ' ';
        out += split[i];
    }
    return out;
}

void MyUtils::ReportPropertyType(std::string_view key, const plat::PropertyValue& stored) {
    // Indexed by the variant's active alternative: the names must keep the order of
    // PropertyValue's types, with one entry for each.
    static constexpr const char* kTypeNames[] = {"int", "long", "float", "bool", "string"};
    plat::Log::ErrorFormat("Property \"{0}\" holds a value of type {1}, not the type it is read as; ignored",
                           key, kTypeNames[stored.index()]);
}

plat::Transform* MyUtils::FindDeep(plat::Transform* t, std::string_view name) {
    if (!t) return nullptr;
    for (plat::Transform* c : t->children()) {
        if (!c) continue;
        if (c->gameObject()->name() == name) return c;
        // A child's whole subtree is searched before its next sibling, so a deep match under the
        // first child wins over a direct second child. The starting transform itself is not
        // tested.
        if (plat::Transform* f = FindDeep(c, name)) return f;
    }
    return nullptr;
}
