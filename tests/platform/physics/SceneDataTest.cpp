/*
 * Checks that colliders and rigidbodies written in scene JSON come out as working components. Load
 * parses the text, has SceneBuilder create the objects and activates the scene. After that the
 * tests read the fields back and also cast rays and run steps, which shows that the values reached
 * the simulation. The failure tests look for the offending field in the collected load errors.
 */
#include <gtest/gtest.h>

#include "platform/engine/scene/SceneBuilder.h"
#include "platform/physics/PhysicsFixture.h"
#include "support/TempContent.h"
#include <nlohmann/json.hpp>

using namespace phystest;

namespace {

class SceneDataTest : public PhysicsTest {
protected:
    // Builds the scene and makes it the active one; false with the load errors otherwise.
    bool Load(const char* text, std::string* errors = nullptr) {
        LoadContext ctx("scenes/Test.json");
        std::vector<std::unique_ptr<GameObject>> roots;
        // On failure the function returns before ActivateScene, so the scene that was active stays
        // in place.
        if (!SceneBuilder::BuildScene(Json::parse(text), ctx, roots, nullptr)) {
            if (errors) *errors = ctx.AllErrors();
            return false;
        }
        // The world takes over the scene and its root objects; pointers to them come from
        // GameObject::Find afterwards.
        world().ActivateScene(std::make_unique<Scene>("Test"), std::move(roots));
        return true;
    }
};

TEST_F(SceneDataTest, CollidersAndBodiesAreDeclaredWithTheirFields) {
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Ship", "layer": "Player", "position": [0, 0, -20], "components": [
         {"type": "Rigidbody", "mass": 5, "drag": 0.5, "angularDrag": 0.2, "useGravity": false,
          "isKinematic": false, "velocity": [0, 0, 3], "angularVelocity": [0, 0.5, 0]}],
       "children": [
         {"name": "Hull", "layer": "Player", "components": [
            {"type": "CapsuleCollider", "radius": 1, "height": 6, "direction": 2, "center": [0, 0, 1]}]}]},
      {"name": "Rock", "layer": "BigMass", "position": [0, 0, 10], "components": [
         {"type": "MeshCollider", "convex": true,
          "vertices": [[-2, -2, -1], [2, -2, -1], [0, 2, -1], [0, 0, 1]], "triangles": [0, 2, 1, 0, 1, 3, 1, 2, 3, 2, 0, 3]}]},
      {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [10, 10, 10], "center": [0, 5, 0]}]},
      {"name": "Ball", "position": [30, 0, 0], "components": [{"type": "SphereCollider", "radius": 2, "center": [1, 0, 0]}]}
    ]})"));

    auto* rb = GameObject::Find("Ship")->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass(), 5);
    EXPECT_EQ(rb->drag(), 0.5f);
    EXPECT_EQ(rb->angularDrag(), 0.2f);
    EXPECT_FALSE(rb->useGravity());
    EXPECT_EQ(rb->velocity(), (Vector3{0, 0, 3}));
    EXPECT_EQ(rb->angularVelocity(), (Vector3{0, 0.5f, 0}));

    auto* hull = GameObject::Find("Ship/Hull")->GetComponent<CapsuleCollider>();
    ASSERT_NE(hull, nullptr);
    // The body sits on the parent, so the child's collider must find it up the hierarchy.
    EXPECT_EQ(hull->attachedRigidbody(), rb);
    EXPECT_EQ(hull->direction(), 2);
    // Along z: from -20 + 1 - 3 to -20 + 1 + 3, one unit round.
    const Bounds b = hull->bounds();
    EXPECT_EQ(b.min(), (Vector3{-1, -1, -22}));
    EXPECT_EQ(b.max(), (Vector3{1, 1, -16}));

    auto* rock = GameObject::Find("Rock")->GetComponent<MeshCollider>();
    ASSERT_NE(rock->sharedMesh(), nullptr);
    EXPECT_EQ(rock->sharedMesh()->triangleCount(), 4);
    EXPECT_TRUE(rock->convex());
    EXPECT_TRUE(GameObject::Find("Zone")->GetComponent<BoxCollider>()->isTrigger());
    // Position 30 plus centre 1 puts the sphere at x = 31, and radius 2 makes 33 its nearest point
    // to 40.
    EXPECT_EQ(GameObject::Find("Ball")->GetComponent<SphereCollider>()->ClosestPoint({40, 0, 0}), (Vector3{33, 0, 0}));

    // All of it is in the simulation: the ship's hull and the rock answer rays.
    RaycastHit hit;
    // The ray starts at -40 and the hull begins at -22, a distance of 18.
    ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, -40}, Vector3{0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.get(), hull);
    EXPECT_NEAR(hit.distance, 18, 1e-3);
    // Zone covers the start of this ray, so triggers are ignored. The rock's base lies at 10 - 1 =
    // 9.
    ASSERT_TRUE(Physics::Raycast(Vector3{0.5f, 0, 0}, Vector3{0, 0, 1}, hit, 100, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider.get(), rock);
    EXPECT_NEAR(hit.distance, 9, 1e-3);
    // Drag 0.5 takes 1% of the speed each 0.02 s step.
    float z = -20, v = 3;
    // The damped speed is what moves the body, so the order counts: the first step gives v = 2.97
    // and then z = -20 + 2.97 * 0.02 = -19.9406.
    for (int i = 0; i < 50; ++i) z += (v *= 0.99f) * 0.02f;
    Steps(50);
    EXPECT_NEAR(GameObject::Find("Ship")->transform()->position().z, z, 1e-3);
}

TEST_F(SceneDataTest, MeshesCanBeSharedResources) {
    test::TempContent content;
    // A flat square with its front toward -z, the side the ray below comes from.
    content.Write("resources/Rocks/Slab.json",
                  R"({"vertices": [[-1, -1, 0], [-1, 1, 0], [1, 1, 0], [1, -1, 0]], "triangles": [0, 1, 2, 0, 2, 3]})");
    // Valid JSON but without triangles, so the file is found and it is the mesh that must be
    // refused.
    content.Write("resources/Rocks/Broken.json", R"({"vertices": [[0, 0, 0]]})");
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "A", "position": [0, 0, 10], "components": [{"type": "MeshCollider", "mesh": "Rocks/Slab"}]},
      {"name": "B", "position": [0, 0, 20], "components": [{"type": "MeshCollider", "mesh": "Rocks/Slab"}]}]})"));
    auto* a = GameObject::Find("A")->GetComponent<MeshCollider>();
    auto* b = GameObject::Find("B")->GetComponent<MeshCollider>();
    // The same pointer, not just equal contents: two references to one path share a single mesh.
    EXPECT_EQ(a->sharedMesh(), b->sharedMesh());
    EXPECT_EQ(Physics::RaycastAll(Vector3{0, 0, 0}, Vector3{0, 0, 1}).size(), 2u);

    std::string errors;
    EXPECT_FALSE(Load(R"({"objects": [{"name": "C", "components": [{"type": "MeshCollider", "mesh": "Rocks/Broken"}]}]})", &errors));
    // The load error points at the field in the scene, while the log names the resource that was
    // at fault.
    EXPECT_NE(errors.find("mesh"), std::string::npos) << errors;
    EXPECT_TRUE(log.Contains("Rocks/Broken"));
}

TEST_F(SceneDataTest, BadFieldsFailTheLoad) {
    struct Case {
        const char* component;
        // A piece of text that must occur in the errors, so a load that fails for another reason
        // does not pass.
        const char* expect;
    };
    // The values sit just outside what is accepted: zero mass, direction 3 where 2 is used for z,
    // two numbers for a size, and triangle corners 1 and 2 with a single vertex. The last row
    // shows that an unknown field is an error and is not skipped.
    const Case cases[] = {
        {R"({"type": "SphereCollider", "radius": -1})", "radius"},
        {R"({"type": "Rigidbody", "mass": 0})", "mass"},
        {R"({"type": "CapsuleCollider", "direction": 3})", "direction"},
        {R"({"type": "BoxCollider", "size": [1, 2]})", "size"},
        {R"({"type": "MeshCollider", "vertices": [[0, 0, 0]], "triangles": [0, 1, 2]})", "outside the vertex list"},
        {R"({"type": "SphereCollider", "radius": 1, "bounciness": 2})", "bounciness"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        std::string errors;
        // Wraps the component in the smallest scene that can hold it, so nothing else in the text
        // can cause the failure.
        const std::string scene = std::string(R"({"objects": [{"name": "A", "components": [)") + c.component + "]}]}";
        EXPECT_FALSE(Load(scene.c_str(), &errors));
        EXPECT_NE(errors.find(c.expect), std::string::npos) << errors;
    }
}

}  // namespace
