/*
 * Fills five random tables in one go, 0.1 s after Awake. The first instance in a world serves, and
 * a later one removes itself.
 */
#include "core/CachedRandom.h"

#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void CachedRandom::Awake() {
    if (instance && instance != this) {
        Destroy(this);
        return;
    }
    instance = this;
    Invoke("Generate", 0.1f);
}

void CachedRandom::OnDestroy() {
    // A duplicate is destroyed too, and must not clear the pointer to the instance in use.
    if (instance == this) instance = nullptr;
}

void CachedRandom::Generate() {
    for (int i = 0; i < MAX_CACHED; ++i) {
        circles.array[size_t(i)] = Random::insideUnitCircle();
        inSpheres.array[size_t(i)] = Random::insideUnitSphere();
        onSpheres.array[size_t(i)] = Random::onUnitSphere();
        rots.array[size_t(i)] = Random::rotationUniform();
        rotsAboutZ.array[size_t(i)] = Quaternion::Euler(0, 0, float(Random::Range(0, 360)));
    }
    initialised = true;
    circles.ResetNext();
    inSpheres.ResetNext();
    onSpheres.ResetNext();
    rots.ResetNext();
    rotsAboutZ.ResetNext();
}

// Invoke finds Generate by this bound name, so both strings must match.
void CachedRandom::Register(plat::TypeRegistry& types) {
    plat::Register<CachedRandom>(
        types, [](TypeBuilder<CachedRandom>& t) { t.Bind("Generate", &CachedRandom::Generate); });
}
