// Static parts merged into one mesh per material: drawn where the parts were, facing the way they
// faced (a mirrored part too), and the parts' own renderers off.
#include <gtest/gtest.h>

#include <cmath>

#include "flight/scenery/BatchChildMeshes.h"
#include "platform/engine/core/Transform.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

class BatchChildMeshesTest : public test::WorldTest {};

TEST_F(BatchChildMeshesTest, PartsOfOneMaterialMergeInPlaceAndTheRestStay) {
    auto plate = std::make_shared<Material>();
    plate->name = "Plate";
    auto glass = std::make_shared<Material>();
    glass->name = "Glass";
    GameObject* group = GameObject::Create("Wreck");
    group->transform()->SetPositionAndRotation({100, 0, 0}, Quaternion::Euler({0, 30, 0}));
    group->SetActive(false);
    struct Part {
        Vector3 at, euler, scale;
        std::shared_ptr<Material> material;
        const char* mesh;
    } parts[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, plate, "Cube"},
        {{5, 0, 0}, {0, 45, 10}, {2, 1, 3}, plate, "Cube"},
        {{-5, 2, 0}, {20, 0, 0}, {-1, 1, 1}, plate, "Sphere"},  // mirrored
        {{0, 6, 0}, {0, 0, 0}, {1, 1, 1}, glass, "Cube"},       // alone in its material
        {{0, -6, 0}, {0, 0, 0}, {1, 1, 1}, plate, ""},          // no mesh: its bounds box
    };
    std::vector<MeshRenderer*> renderers;
    Bounds plateWorld;
    size_t plateVertices = 0;
    for (const Part& p : parts) {
        GameObject* go = GameObject::Create("Part");
        go->transform()->SetParent(group->transform(), false);
        go->transform()->set_localPosition(p.at);
        go->transform()->set_localRotation(Quaternion::Euler(p.euler));
        go->transform()->set_localScale(p.scale);
        auto* r = go->AddComponent<MeshRenderer>();
        if (*p.mesh) r->set_mesh(std::string(p.mesh));
        else r->localBounds = Bounds({0, 0, 0}, {1, 1, 1});
        r->set_sharedMaterial(p.material);
        renderers.push_back(r);
    }
    auto* batcher = group->AddComponent<BatchChildMeshes>();
    group->SetActive(true);
    // The parts' drawn vertices in the world, as the renderer places a mesh in its bounds.
    bool first = true;
    auto take = [&first](Bounds& b, Vector3 p) {
        if (first) b = Bounds(p, {0, 0, 0});
        else b.Encapsulate(p);
        first = false;
    };
    for (int i = 0; i < 3; ++i) {
        const MeshRenderer* r = renderers[size_t(i)];
        plateVertices += r->mesh()->vertices().size();
        const Matrix4x4 drawn = r->transform()->localToWorldMatrix() *
                                MeshRenderer::MeshToBounds(r->mesh()->bounds(), r->localBounds);
        for (const Mesh::Vertex& v : r->mesh()->vertices()) take(plateWorld, drawn.MultiplyPoint3x4(v.position));
    }
    Frames(1);

    ASSERT_EQ(batcher->batches().size(), 1u);
    auto* batch = batcher->batches()[0]->GetComponent<MeshRenderer>();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->sharedMaterial(), plate);
    EXPECT_TRUE(batch->enabled());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(renderers[size_t(i)]->enabled()) << i;
    EXPECT_TRUE(renderers[3]->enabled());  // one glass part: nothing to merge it with
    EXPECT_TRUE(renderers[4]->enabled());  // a bounds box is not a mesh
    const Mesh& m = *batch->mesh();
    EXPECT_EQ(m.vertices().size(), plateVertices);
    // Where the parts were drawn: the batch's vertices span the parts' in the world.
    Bounds got;
    first = true;
    const Matrix4x4 batchDrawn =
        batch->transform()->localToWorldMatrix() * MeshRenderer::MeshToBounds(m.bounds(), batch->localBounds);
    for (const Mesh::Vertex& v : m.vertices()) take(got, batchDrawn.MultiplyPoint3x4(v.position));
    EXPECT_LT((got.min() - plateWorld.min()).magnitude(), 0.05f);
    EXPECT_LT((got.max() - plateWorld.max()).magnitude(), 0.05f);
    // Every triangle still winds as the source meshes do about their normals, the mirrored
    // sphere's too.
    auto winding = [](const Mesh& mesh, size_t i) {
        const auto& v = mesh.vertices();
        const auto& idx = mesh.indices();
        const Vector3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        return Vector3::Dot(Vector3::Cross(b - a, c - a), v[idx[i]].normal + v[idx[i + 1]].normal + v[idx[i + 2]].normal);
    };
    const bool front = winding(*Mesh::Load("Cube"), 0) > 0;
    int against = 0;
    for (size_t i = 0; i + 2 < m.indices().size(); i += 3) {
        const float w = winding(m, i);
        if (std::fabs(w) > 1e-6f && (w > 0) != front) ++against;
    }
    EXPECT_EQ(against, 0);
}

// The station's bay lamps, lit for a docking: one draw for the 21 of them.
TEST_F(BatchChildMeshesTest, TheBaysDockingLightsDrawAsOneMesh) {
    ASSERT_TRUE(LoadScene("Base"));
    GameObject* station = GameObject::Find("Station");
    ASSERT_NE(station, nullptr);
    Transform* found = station->transform()->Find("Hangar 1/Docking Lights");  // off until a docking
    ASSERT_NE(found, nullptr);
    GameObject* lights = found->gameObject();
    const int lamps = lights->transform()->childCount();
    lights->SetActive(true);
    Frames(1);
    auto* batcher = lights->GetComponent<BatchChildMeshes>();
    ASSERT_NE(batcher, nullptr);
    ASSERT_EQ(batcher->batches().size(), 1u);
    int drawn = 0;
    for (MeshRenderer* r : lights->GetComponentsInChildren<MeshRenderer>()) drawn += r->enabled();
    EXPECT_EQ(lamps, 21);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(batcher->batches()[0]->GetComponent<MeshRenderer>()->mesh()->vertices().size(),
              size_t(lamps) * Mesh::Load("Cube")->vertices().size());
}

}  // namespace
