#include "flight/scenery/AsteroidField.h"

#include "platform/engine/Essentials.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/Templates.h"
#include "platform/math/Rng.h"

namespace {

// A field packed too tight for a free spot takes the last one tried, so `count` always holds;
// a handful of tries finds room in any field that looks like one.
constexpr int kTries = 24;
// More rocks than this is a typo, not a field: each is a live object with a collider.
constexpr int kMaxRocks = 5000;

}  // namespace

void AsteroidField::Register(plat::TypeRegistry& types) {
    plat::Register<AsteroidField>(types, [](plat::TypeBuilder<AsteroidField>& t) {
        t.Field("seed", &AsteroidField::seed);
        t.Field("count", &AsteroidField::count);
        t.Field("radius", &AsteroidField::radius);
        t.Field("minSize", &AsteroidField::minSize);
        t.Field("maxSize", &AsteroidField::maxSize);
        t.Field("rocks", &AsteroidField::rocks);
    });
}

std::vector<AsteroidField::Rock> AsteroidField::Plan(std::string* why) const {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return std::vector<Rock>{};
    };
    if (count < 0 || count > kMaxRocks) return fail("count must be from 0 to 5000");
    if (!(minSize > 0) || !(maxSize >= minSize)) return fail("sizes must be 0 < minSize <= maxSize");
    if (!(radius >= maxSize)) return fail("radius must be at least maxSize, so every rock fits inside");
    if (rocks.empty() && count > 0) return fail("no rock templates");
    plat::Rng rng{static_cast<uint64_t>(seed)};
    std::vector<Rock> out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        Rock r;
        r.size = rng.Range(minSize, maxSize);
        // The centre inside the sphere shrunk by the rock's size, so all of the rock is in the field.
        for (int t = 0; t < kTries; ++t) {
            r.position = rng.insideUnitSphere() * (radius - r.size);
            bool clear = true;
            for (const Rock& o : out) {
                const float apart = r.size + o.size;
                if ((r.position - o.position).sqrMagnitude() < apart * apart) {
                    clear = false;
                    break;
                }
            }
            if (clear) break;
        }
        r.rotation = rng.rotationUniform();
        r.kind = rng.Range(0, int(rocks.size()));
        out.push_back(r);
    }
    return out;
}

void AsteroidField::Awake() {
    std::string why;
    const std::vector<Rock> plan = Plan(&why);
    if (!why.empty()) {
        plat::Log::ErrorFormat("AsteroidField on {0}: {1}", gameObject()->name(), why);
        return;
    }
    for (const Rock& r : plan) {
        plat::GameObject* go = plat::Instantiate(rocks[size_t(r.kind)], transform());
        if (!go) continue;  // logged by Instantiate
        plat::Transform* t = go->transform();
        t->set_localPosition(r.position);
        t->set_localRotation(r.rotation);
        t->set_localScale(plat::Vector3{r.size, r.size, r.size});
    }
}
