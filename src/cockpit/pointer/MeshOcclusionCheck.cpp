/*
 * Decides from the player's position whether the object's renderers draw, and whether a billboard
 * stands in for them. Start launches a coroutine that joins the round-robin list, prepares the
 * cone and, half a second later, collects the renderers. From then on UpdateRR measures the vector
 * to the player, picks one outcome, and Apply writes it to the scene only where it differs from
 * the last one.
 */
#include "cockpit/pointer/MeshOcclusionCheck.h"

#include <cmath>

#include "core/RoundRobin.h"
#include "flight/PlayerSingleton.h"
#include "platform/engine/Routine.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/Templates.h"
#include "platform/render/Renderer.h"

using namespace plat;

void MeshOcclusionCheck::Register(plat::TypeRegistry& types) {
    plat::Register<MeshOcclusionCheck>(types, [](TypeBuilder<MeshOcclusionCheck>& t) {
        t.Field("direction", &MeshOcclusionCheck::direction);
        t.Field("angleInDegrees", &MeshOcclusionCheck::angleInDegrees);
        t.Field("minDistance", &MeshOcclusionCheck::minDistance);
        t.Field("maxDistance", &MeshOcclusionCheck::maxDistance);
        t.Field("isStatic", &MeshOcclusionCheck::isStatic);
        t.Field("billboardDistance", &MeshOcclusionCheck::billboardDistance);
        t.Field("billboardTemplate", &MeshOcclusionCheck::billboardTemplate);
    });
}

void MeshOcclusionCheck::Start() {
    StartCoroutine(StartCheck());
}

Routine MeshOcclusionCheck::StartCheck() {
    // Joining before the renderers are collected does no harm: UpdateRR returns while meshes is
    // empty.
    if (RoundRobin* rr = RoundRobin::instance) rr->meshOcclusionChecks.Add(this);
    thisTransform = transform();
    direction = direction.normalized();
    // The angle is measured from the axis, so 45 gives a cone 90 degrees wide and a cosine of
    // about 0.707. Comparing cosines later saves an arccosine in each check.
    angleCos = std::cos(angleInDegrees * 3.14159265f / 180);
    if (isStatic) {
        worldPosition = thisTransform->position();
        worldDirection = thisTransform->TransformDirection(direction);
    }
    co_await Wait::Seconds(0.5);
    // Renderers switched off in the scene stay off whatever the check decides.
    for (Renderer* r : GetComponentsInChildren<Renderer>(true)) {
        // The two lists grow together, as Apply pairs them by index.
        meshes.emplace_back(r);
        enableMesh.push_back(r->enabled());
    }
    // The billboard becomes a child of this object, so it is made after the renderers are
    // collected. Made earlier, its own renderers would be in meshes and go dark along with them.
    if (billboardTemplate && billboardDistance > 0) {
        if (GameObject* b = Instantiate(billboardTemplate, thisTransform)) {
            b->SetActive(false);
            billboard = b;
        }
    }
}

void MeshOcclusionCheck::OnDestroy() {
    if (RoundRobin* rr = RoundRobin::instance) rr->meshOcclusionChecks.Remove(this);
}

void MeshOcclusionCheck::UpdateRR() {
    Transform* player = PlayerSingleton::playerTransform.get().get();
    if (!player || meshes.empty() || !thisTransform) return;
    if (!isStatic) {
        worldPosition = thisTransform->position();
        worldDirection = thisTransform->TransformDirection(direction);
    }
    const Vector3 toPlayer = player->position() - worldPosition;
    const float d = toPlayer.magnitude();
    // The order sets the priority. With billboardDistance 500 and maxDistance 2000, a player at
    // 1000 sees the billboard and one at 2500 sees nothing. The cone counts only when no distance
    // rule has decided.
    if (maxDistance > 0 && d > maxDistance) {
        Apply(ShowMeshState::Hidden, false);
    } else if (billboard && d > billboardDistance) {
        Apply(ShowMeshState::Hidden, true);
    } else if (d < minDistance) {
        Apply(ShowMeshState::Showing, false);
    } else {
        // Inside the cone around the direction the meshes cannot be seen.
        const bool inCone = d > 0 && Vector3::Dot(worldDirection, toPlayer / d) > angleCos;
        // The cosine falls as the angle grows: with a 45 degree cone, a player 30 degrees off the
        // axis gives 0.866 and hides the meshes, one at 60 degrees gives 0.5 and shows them. At
        // zero distance the division is skipped and they show.
        Apply(inCone ? ShowMeshState::Hidden : ShowMeshState::Showing, false);
    }
}

void MeshOcclusionCheck::Apply(ShowMeshState wanted, bool wantBillboard) {
    // The state starts as Uninitialised, so the first call writes to every renderer still alive.
    if (wanted != state) {
        state = wanted;
        for (size_t i = 0; i < meshes.size(); ++i)
            if (Renderer* r = meshes[i].get())
                r->set_enabled(wanted == ShowMeshState::Showing && enableMesh[i]);
    }
    // Tracked apart from the mesh state, because moving from the cone out to billboard range
    // leaves the meshes Hidden while the billboard must still appear.
    if (GameObject* b = billboard.get(); b && wantBillboard != showingBillboard) {
        showingBillboard = wantBillboard;
        b->SetActive(wantBillboard);
    }
}
