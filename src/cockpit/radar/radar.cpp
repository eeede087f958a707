/*
 * Keeps a blip for each registered object and redraws the blips late in the frame. AddTracked and
 * RemoveTracked fill and empty slots in one vector; LateUpdate walks those slots and hands visible
 * items to Place, which draws either a marker inside the view cone or an arrow on its rim. Awake
 * must publish the radar before existing objects are called, and Start must work out the cone
 * angle before Place compares against it. The iconState kept on the item steers the drawing:
 * Unknown means hidden, and another value names the material its renderer was last given.
 */
#include "cockpit/radar/radar.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "cockpit/radar/TargetByGazing.h"
#include "core/MyUtils.h"
#include "flight/Enemy.h"
#include "flight/weapons/WeaponSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/Templates.h"
#include "platform/math/Mathf.h"
#include "platform/engine/Random.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

using namespace plat;
using IconState = radarTracked::IconState;

// The static pointers and thisTransform are set before the loop, so whatever OnRadarCreated
// triggers already finds a usable radar.
void radar::Awake() {
    instance = this;
    radarTracked::display = this;
    thisTransform = transform();
    // Objects that appeared before the radar get their slots now.
    for (radarTracked* t : FindObjectsOfType<radarTracked>()) {
        if (t->enabled()) t->OnRadarCreated();
    }
}

void radar::Start() {
    ws = GetComponentInParent<WeaponSystem>();
    // Half the cone's opening: with the default diameter 1 at distance 1 this is atan(0.5), about
    // 26.6 degrees, with a cosine near 0.894.
    angle_to_edge = std::atan(diameter * 0.5f / distanceToUI) * Mathf::Rad2Deg;
    angle_to_edge_cos = std::cos(angle_to_edge * Mathf::Deg2Rad);
}

void radar::OnDestroy() {
    // Taken out of the list first: each item that unregisters would otherwise search the whole
    // list for itself, which makes tearing down a big fight's radar quadratic.
    std::vector<BlipInfo> gone = std::move(blips);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. A RemoveTracked
    // call made during the loop then finds nothing, and the blip is destroyed here instead.
    blips.clear();
    for (BlipInfo& b : gone) {
        radarTracked* t = b.tracked.get();
        if (!t) continue;
        t->OnRadarDeleted();
        if (b.blip) Destroy(b.blip.get());
    }
    // The pointers are cleared only while they still name this radar, so one that has since taken
    // over keeps its place.
    if (instance == this) instance = nullptr;
    if (radarTracked::display == this) radarTracked::display = nullptr;
}

// Callers must register an item once: there is no check for duplicates, and RemoveTracked empties
// just the first matching slot.
void radar::AddTracked(radarTracked* t) {
    if (!t) return;
    Transform* parent = blipParent ? blipParent.get() : transform();
    GameObject* obj = icon ? Instantiate(icon, parent) : nullptr;
    if (!obj) {
        obj = GameObject::Create("Blip");
        obj->transform()->SetParent(parent, false);
        obj->AddComponent<MeshRenderer>();
    }
    obj->SetActive(true);
    Renderer* rend = obj->GetComponentInChildren<Renderer>();
    // Unknown with a disabled renderer makes LateUpdate treat the item as newly appeared once it
    // is visible.
    t->iconState = IconState::Unknown;
    if (rend) rend->set_enabled(false);
    // The random offset of up to 0.05 sets rim arrows at slightly different depths; markers inside
    // the cone don't use it.
    BlipInfo info{obj, obj->transform(), rend, t, Random::Range(0.0f, 0.05f)};
    for (auto& b : blips) {
        if (!b.tracked) {
            b = std::move(info);
            return;
        }
    }
    // Growing the vector may move its storage, so references taken from Blips() must not be held
    // across a registration.
    blips.push_back(std::move(info));
}

void radar::RemoveTracked(radarTracked* t) {
    for (auto& b : blips) {
        if (b.tracked.get() == t) {
            if (b.blip) Destroy(b.blip.get());
            // Resetting the slot instead of erasing it leaves the other items at their indices.
            b = BlipInfo{};
            return;
        }
    }
}

bool radar::IsLockOnTarget(const radarTracked* t) const {
    const WeaponSystem* w = ws.get();
    const TargetLock* gazer = w ? w->targetGazer.get() : nullptr;
    // The null check on t matters: without it a null item would equal the empty target of a gazer
    // that has none.
    return gazer && t && gazer->Target() == t;
}

// The colour is read only when the state changes, so a new blipColor shows at the next change of
// state. Unknown must not be passed in, as it has no material; LateUpdate sets it directly.
void radar::SetIconState(radarTracked& t, Renderer& renderer, IconState state) {
    if (t.iconState == state) return;
    t.iconState = state;
    // Also takes a Locking blip's own strip copy back to the shared material.
    renderer.set_sharedMaterial(GetCachedMaterial(state, t.blipColor));
}

std::shared_ptr<Material> radar::GetCachedMaterial(IconState state, Color colour) {
    // Colours must match exactly. Entries stay for the radar's lifetime, so each further colour
    // used in a state adds one more material.
    for (const CachedMateral& c : cachedMaterials) {
        if (c.icon == state && c.color == colour) return c.material;
    }
    const std::shared_ptr<Material>* source = nullptr;
    switch (state) {
        case IconState::Offscreen:
            source = &offscreen;
            break;
        case IconState::Onscreen:
            source = &onscreen;
            break;
        case IconState::Locking:
            source = &locking;
            break;
        case IconState::SelectedOffscreen:
            source = &selectedOffscreen;
            break;
        default:
            throw std::out_of_range("radar: no material for the Unknown icon state");
    }
    auto copy = *source ? std::make_shared<Material>(**source) : std::make_shared<Material>();
    copy->SetColor("_Color", colour);
    cachedMaterials.push_back(CachedMateral{state, colour, copy});
    return copy;
}

void radar::LateUpdate() {
    for (BlipInfo& b : blips) {
        radarTracked* t = b.tracked.get();
        if (!t) continue;
        Renderer* rend = b.rend.get();
        if (t->VisibleOnRadar()) {
            if (t->iconState == IconState::Unknown) {
                if (rend) rend->set_enabled(true);
                AudioSource* alarm = alarmAudioSource.get();
                const Enemy* e = t->enemy.get();
                // Sounds for an enemy that has just become visible. Those seen in the very first
                // update don't count as arrivals, and an alarm still playing is not restarted.
                if (!firstUpdate && alarm && !alarm->isPlaying() && e && e->team == Team::Enemy)
                    alarm->Play();
            }
            if (b.blipTranform && rend) Place(b, *t);
        } else if (t->iconState != IconState::Unknown) {
            if (rend) rend->set_enabled(false);
            // Going back to Unknown makes a reappearance count as new, and forces SetIconState to
            // assign the material again.
            t->iconState = IconState::Unknown;
        }
    }
    firstUpdate = false;
}

void radar::Place(BlipInfo& b, radarTracked& t) {
    Renderer& rend = *b.rend;
    Transform& bt = *b.blipTranform;
    const Vector3 local =
        thisTransform->InverseTransformVector(t.transform()->position() - thisTransform->position());
    const float dist = local.magnitude();
    // An item at the radar's origin has no direction: show it dead ahead.
    const Vector3 dir = dist > 0 ? local / dist : Vector3::forward();
    const Vector3 edge =
        Vector3::RotateTowards(Vector3::forward(), dir, angle_to_edge * Mathf::Deg2Rad, 0).normalized();
    // Both vectors have length 1, so this is the cosine of the angle off the axis, and a larger
    // value means closer to the centre. With the default cone an item 20 degrees off gives 0.940
    // and lies inside; one 30 degrees off gives 0.866 and goes to the rim.
    const float dot = Vector3::Dot(dir, Vector3::forward());

    if (dot > angle_to_edge_cos) {
        const bool target = IsLockOnTarget(&t);
        SetIconState(t, rend, target ? IconState::Locking : IconState::Onscreen);
        if (target) {
            // The dereference relies on IsLockOnTarget having just returned true, which needs both
            // ws and its gazer.
            const TargetLock& gazer = *ws->targetGazer;
            // The strip has eight steps of 0.125, the last for a finished lock. A lock at 0.5
            // gives trunc(3.5) = 3, so the offset is 0.375.
            const float x = gazer.isLocked ? 0.875f : std::trunc(gazer.lockingPercentage * 7) * 0.125f;
            if (auto m = rend.material()) m->set_mainTextureOffset(Vector2{x, 0});
        }
        // The direction stays true while the depth is limited: by default an item at 50 is drawn
        // at 200, one at 3000 at 800.
        const float shownAt = Mathf::Clamp(dist, minRenderDistance, maxRenderDistance);
        bt.set_localPosition(dir * shownAt);
        bt.set_localRotation(Quaternion::Euler(0, 0, onscreen_rotation));
        // Never narrower than kMinOnscreenDegrees: at the far clamp the plain size is under two
        // degrees, and on a flat screen its strokes thin below a pixel and the blip (a warp
        // destination, a far ship) disappears.
        const float s = std::max(defaultBlipScale * 120, shownAt * kMinOnscreenWidth);
        // With the defaults the plain size is 24 and the minimum width overtakes it beyond about
        // 344 units, reaching 55.84 at 800.
        bt.set_localScale(Vector3{s, s, s});
    } else {
        bt.set_localPosition(edge * (distanceToUI + b.randomAdjustment));
        SetIconState(t, rend, IsLockOnTarget(&t) ? IconState::SelectedOffscreen : IconState::Offscreen);
        // The angle from up is unsigned, 0 to 180, so the sign of dir.x has to tell left from
        // right. With offscreen_rotation at 90, an item straight up gives a roll of 90, left 180
        // and right 0.
        const float a = Vector3::Angle(Vector3::up(), Vector3{dir.x, dir.y, 0});
        const float roll = dir.x <= 0 ? offscreen_rotation + a : 180 - (offscreen_rotation + a);
        bt.set_localRotation(Quaternion::Euler(0, 0, roll));
        const float x = MyUtils::MapInterval(dist, minRenderDistance, maxRenderDistance, defaultBlipScale,
                                             defaultBlipScale * 0.5f);
        // The arrow shrinks with distance and flattens as the item moves behind. By default, at
        // 800 units and straight behind, x is 0.1 and y is 0.05.
        const float y = x * MyUtils::MapInterval(dot, angle_to_edge_cos, -1, 1, 0.5f);
        bt.set_localScale(Vector3{x, y, defaultBlipScale});
    }
}

void radar::Register(plat::TypeRegistry& types) {
    plat::Register<radar>(types, [](TypeBuilder<radar>& t) {
        t.Field("distanceToUI", &radar::distanceToUI);
        t.Field("diameter", &radar::diameter);
        t.Field("defaultBlipScale", &radar::defaultBlipScale);
        t.Field("minRenderDistance", &radar::minRenderDistance);
        t.Field("maxRenderDistance", &radar::maxRenderDistance);
        t.Field("blipParent", &radar::blipParent);
        t.Field("icon", &radar::icon);
        t.Field("onscreen", &radar::onscreen);
        t.Field("offscreen", &radar::offscreen);
        t.Field("selectedOffscreen", &radar::selectedOffscreen);
        t.Field("locking", &radar::locking);
        t.Field("onscreen_rotation", &radar::onscreen_rotation);
        t.Field("offscreen_rotation", &radar::offscreen_rotation);
        t.Field("alarmAudioSource", &radar::alarmAudioSource);
    });
}
