// Sprites turned to the viewer through the round-robin list, and decals lifted with distance: both
// follow the viewpoint holder's camera once the viewpoint manager names one.
#include <gtest/gtest.h>

#include "cockpit/camera/BillboardChildren.h"
#include "cockpit/camera/DisplaceDecal.h"
#include "cockpit/camera/ViewpointHolder.h"
#include "cockpit/camera/ViewpointManager.h"
#include "core/RoundRobin.h"
#include "platform/engine/core/Transform.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

using namespace plat;
using Viewpoint::Location;

namespace {

class BillboardChildrenTest : public test::WorldTest {
protected:
    Camera* AddCamera(const char* name, Vector3 at, bool main) {
        GameObject* go = GameObject::Create(name);
        if (main) go->set_tag("MainCamera");
        go->transform()->set_position(at);
        return go->AddComponent<Camera>();
    }
    Viewpoint::Holder* AddHolder(const char* name, Location where, Camera* cam) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        auto* h = go->AddComponent<Viewpoint::Holder>();
        h->location = where;
        h->cam = cam;
        h->viewpoint = GameObject::Create(std::string(name) + " Anchor");
        go->SetActive(true);
        return h;
    }
    // How far the child's forward axis is from pointing at `eye`, in degrees.
    static float OffAim(const Transform* child, Vector3 eye) {
        return Vector3::Angle(child->forward(), eye - child->position());
    }
};

TEST_F(BillboardChildrenTest, FarChildrenCopyTheFirstNearOnesAimEachAndTheHolderChangesTheCamera) {
    Camera* main = AddCamera("Main", {0, 0, -1000}, true);
    GameObject* cloud = GameObject::Create("Cloud");
    auto* b = cloud->AddComponent<BillboardChildren>();
    b->safeDistance = 100;
    Transform* puffs[3];
    for (int i = 0; i < 3; ++i) {
        puffs[i] = GameObject::Create("Puff")->transform();
        puffs[i]->SetParent(cloud->transform(), false);
        puffs[i]->set_localPosition({float(i) * 30 - 30, 0, 0});
    }
    Frames(3);
    EXPECT_FALSE(b->joined());  // no scheduler yet: it waits for one
    GameObject::Create("Effects")->AddComponent<RoundRobin>();
    Seconds(1.5f);
    ASSERT_TRUE(b->joined());
    EXPECT_EQ(RoundRobin::instance.get()->billboardChildren.Count(), 1);
    EXPECT_EQ(b->camera(), main);
    EXPECT_LT(OffAim(puffs[0], {0, 0, -1000}), 0.1f);
    // Far off the others copy the first: they look parallel, slightly past the eye.
    for (int i = 1; i < 3; ++i) {
        EXPECT_LT(Quaternion::Angle(puffs[i]->rotation(), puffs[0]->rotation()), 0.01f);
    }
    EXPECT_GT(OffAim(puffs[2], {0, 0, -1000}), 1.0f);

    // Within safeDistance every puff is aimed on its own.
    main->transform()->set_position({0, 0, -50});
    Frames(8);
    for (Transform* p : puffs) EXPECT_LT(OffAim(p, {0, 0, -50}), 0.1f);

    // The viewpoint holder's camera, from the side, takes over.
    Camera* cockpit = AddCamera("Cockpit Cam", {-60, 0, 0}, false);
    auto* vm = GameObject::Create("Viewpoints")->AddComponent<Viewpoint::Manager>();
    AddHolder("Pilot", Location::Pilot, cockpit);
    Frames(2);
    vm->Set(Location::Pilot);
    Frames(8);
    EXPECT_EQ(b->camera(), cockpit);
    for (Transform* p : puffs) EXPECT_LT(OffAim(p, {-60, 0, 0}), 0.1f);

    Destroy(cloud);
    Frames(1);
    EXPECT_EQ(RoundRobin::instance.get()->billboardChildren.Count(), 0);
}

TEST_F(BillboardChildrenTest, DisplaceDecalLiftsWithDistanceOnceASecond) {
    Camera* main = AddCamera("Main", {0, 0, 0}, true);
    GameObject* hull = GameObject::Create("Hull");
    hull->transform()->set_rotation(Quaternion::Euler({0, 0, 90}));  // the decal's Y is the world's -X
    GameObject* decal = GameObject::Create("Decal");
    decal->transform()->SetParent(hull->transform(), false);
    decal->transform()->set_localPosition({0, 0, 0});
    auto* d = decal->AddComponent<DisplaceDecal>();
    d->maxDisplacement = 2;
    d->atRange = 1000;
    struct Case {
        float cameraAt, lift;
    } cases[] = {{0, 0}, {250, 0.5f}, {500, 1}, {1000, 2}, {4000, 2}};
    Seconds(0.5f, 0.05f);  // half way to the first check
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cameraAt);
        main->transform()->set_position({0, 0, c.cameraAt});
        Seconds(1, 0.05f);
        EXPECT_NEAR(decal->transform()->position().x, -c.lift, 0.01f);
        EXPECT_NEAR(decal->transform()->position().y, 0, 0.01f);
    }
    // Disabled, it stays where it was.
    main->transform()->set_position({0, 0, 500});
    d->set_enabled(false);
    Seconds(2, 0.05f);
    EXPECT_NEAR(decal->transform()->position().x, -2, 0.01f);
}

}  // namespace
