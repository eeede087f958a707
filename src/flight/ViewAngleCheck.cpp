/*
 * Reads the angle checks from content, records each group's renderers once the set-up delay has
 * passed, then compares the camera's forward with the reference's on each update. SetUp turns the
 * angles that apply into cosines in advance, so Update needs one dot product for all checks. Until
 * SetUp has run, Update does nothing.
 */
#include "flight/ViewAngleCheck.h"

#include <cmath>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

#include <nlohmann/json.hpp>

using namespace plat;

bool plat::FieldCodec<ViewAngleCheck::Check>::Read(const Json& j, ViewAngleCheck::Check& v, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("go")) return false;
    // Starts from a fresh Check, so leaving out `degrees` gives the default 45 rather than
    // whatever v held.
    v = ViewAngleCheck::Check{};
    if (!FieldCodec<Ref<GameObject>>::Read(j.at("go"), v.go, ctx)) return false;
    return !j.contains("degrees") || FieldCodec<float>::Read(j.at("degrees"), v.degrees, ctx);
}

void ViewAngleCheck::Register(TypeRegistry& types) {
    plat::Register<ViewAngleCheck>(types, [](TypeBuilder<ViewAngleCheck>& t) {
        t.Field("referenceTransform", &ViewAngleCheck::referenceTransform);
        t.Field("checks", &ViewAngleCheck::checks);
        t.Bind("SetUp", &ViewAngleCheck::SetUp);
    });
}

void ViewAngleCheck::Start() {
    camera_ = GetComponent<Camera>();
    Invoke("SetUp", setUpDelay);
}

void ViewAngleCheck::SetUp() {
    if (!camera_) camera_ = GetComponent<Camera>();
    const float half = camera_ ? camera_->fieldOfView * 0.5f : 0;
    constexpr float toRadians = 3.14159265358979f / 180.0f;
    for (Check& c : checks) {
        c.meshes.clear();
        c.enableMesh.clear();
        GameObject* go = c.go.get();
        if (!go || c.degrees < half) continue;  // never applied: such meshes can always be in view
        // With a 90 degree field of view, half is 45, so a check of 105 hides within 60 degrees
        // and stores a cosine of 0.5.
        c.cos = std::cos((c.degrees - half) * toRadians);
        for (MeshRenderer* m : go->GetComponentsInChildren<MeshRenderer>(true)) {
            c.meshes.emplace_back(m);
            c.enableMesh.push_back(m->enabled());
        }
        c.state = ShowMeshState::Uninitalised;
    }
    ready_ = true;
}

void ViewAngleCheck::Update() {
    const Transform* ref = referenceTransform.get();
    if (!ready_ || !ref) return;
    const float c = Vector3::Dot(transform()->forward(), ref->forward());
    for (Check& check : checks) {
        if (check.meshes.empty()) continue;
        // A larger dot product means a smaller angle: against a stored 0.5, 0.9 hides and 0.3
        // shows.
        const ShowMeshState want = c > check.cos ? ShowMeshState::Hidden : ShowMeshState::Showing;
        if (want == check.state) continue;
        check.state = want;
        // The recorded flag keeps a renderer that was off at set-up off when its group is shown.
        for (size_t i = 0; i < check.meshes.size(); ++i)
            if (MeshRenderer* m = check.meshes[i].get())
                m->set_enabled(want == ShowMeshState::Showing && check.enableMesh[i]);
    }
}
