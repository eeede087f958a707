#pragma once
// On a camera: hides groups of meshes that cannot be in view while the camera looks close to a
// reference direction (the ship's forward), so the cockpit's far side costs nothing when the pilot
// looks ahead. A check of `degrees` off the reference hides its meshes while the camera is within
// `degrees` minus half its field of view of the reference; checks narrower than half the field
// of view never apply. Renderers are only touched when a check's state changes.
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/data/FieldCodec.h"

namespace plat {
class Camera;
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace plat

class ViewAngleCheck : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ViewAngleCheck)

    enum class ShowMeshState { Uninitalised = 0, Hidden = 1, Showing = 2 };

    struct Check {
        plat::Ref<plat::GameObject> go;
        float degrees = 45;
        std::vector<plat::Ref<plat::MeshRenderer>> meshes;  // collected at the set-up
        std::vector<bool> enableMesh;                        // their enabled flags then
        float cos = 1;
        ShowMeshState state = ShowMeshState::Uninitalised;
    };

    static constexpr float setUpDelay = 0.23f;  // lets the rig place the camera first

    plat::Ref<plat::Transform> referenceTransform;
    std::vector<Check> checks;

    void SetUp();
    bool ready() const { return ready_; }

    void Start() override;
    void Update() override;

private:
    plat::Camera* camera_ = nullptr;
    bool ready_ = false;
};

// In content: {"go": path, "degrees": number}.
template <>
struct plat::FieldCodec<ViewAngleCheck::Check> {
    static bool Read(const plat::Json& j, ViewAngleCheck::Check& v, plat::LoadContext& ctx);
    static const char* Expected() { return "{\"go\": path, \"degrees\": number}"; }
};
