#pragma once
// Switches an object's meshes off while the player sits inside a cone around one of its
// directions (inside a station, under a hull that hides them anyway), and far away swaps them
// for an optional billboard. One check a frame across all of them, through the round-robin list.
#include <vector>

#include "core/IRoundRobin.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/data/EnumNames.h"
#include "platform/engine/scene/TemplateRef.h"
#include "platform/math/Vector3.h"

namespace plat {
class Renderer;
}

class MeshOcclusionCheck : public plat::Behaviour, public IRoundRobin {
public:
    KORVANE_COMPONENT(MeshOcclusionCheck)

    enum class ShowMeshState : int { Uninitalised = 0, Hidden = 1, Showing = 2 };

    plat::Vector3 direction{0, -1, 0};  // normalised at start
    float angleInDegrees = 45;
    float minDistance = 0;  // nearer than this the meshes always show
    float maxDistance = 0;  // 0: no limit
    bool isStatic = false;  // the object never moves: its world pose is taken once
    float billboardDistance = 0;
    plat::TemplateRef billboardTemplate;

    ShowMeshState state = ShowMeshState::Uninitalised;
    plat::Ref<plat::GameObject> billboard;
    bool showingBillboard = false;

    void UpdateRR() override;

    void Start() override;
    void OnDestroy() override;

private:
    plat::Routine StartCheck();
    void Apply(ShowMeshState wanted, bool wantBillboard);

    float angleCos = 0;
    plat::Transform* thisTransform = nullptr;
    plat::Vector3 worldPosition, worldDirection;
    std::vector<plat::Ref<plat::Renderer>> meshes;
    std::vector<bool> enableMesh;  // the renderers' enabled states when they were collected
};
KORVANE_ENUM_NAMES(MeshOcclusionCheck::ShowMeshState, "Uninitalised", "Hidden", "Showing")
