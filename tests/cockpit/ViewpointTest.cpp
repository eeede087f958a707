#include <gtest/gtest.h>

#include "cockpit/ViewpointAdjuster.h"
#include "cockpit/ViewpointHolder.h"
#include "cockpit/ViewpointManager.h"
#include "core/Config.h"
#include "platform/render/Camera.h"
#include "platform/xr/Headset.h"
#include "support/StartupFixture.h"

using namespace plat;
using Viewpoint::Location;

namespace {

class ViewpointTest : public test::StartupTest {
protected:
    Viewpoint::Holder* AddHolder(const char* name, Location where) {
        auto* go = GameObject::Create(name);
        auto* anchor = GameObject::Create(std::string(name) + "Anchor");
        anchor->transform()->SetParent(go->transform(), false);
        anchor->SetActive(false);
        // Its fields are set before it wakes, as a scene load does.
        go->SetActive(false);
        auto* h = go->AddComponent<Viewpoint::Holder>();
        h->location = where;
        h->viewpoint = anchor;
        go->SetActive(true);
        return h;
    }
    Viewpoint::Manager* AddManager() {
        auto* m = GameObject::Create("Viewpoints")->AddComponent<Viewpoint::Manager>();
        listening = m->OnHolderChanged.Add([this](Viewpoint::Holder* h) { changes.push_back(h); });
        return m;
    }
    std::vector<Viewpoint::Holder*> changes;
    Subscription listening;
};

TEST_F(ViewpointTest, RequestBeforeTheManagerWaitsForItsStart) {
    Viewpoint::Manager::SetViewpointLocation(Location::Pilot);
    EXPECT_EQ(Viewpoint::Manager::GetViewpointLocation(), Location::Pilot);
    auto* pilot = AddHolder("Pilot", Location::Pilot);
    auto* m = AddManager();
    NextFrame();
    EXPECT_EQ(m->current, Location::Pilot);
    EXPECT_EQ(m->CurrentHolder(), pilot);
    EXPECT_TRUE(pilot->viewpoint->activeSelf());
    EXPECT_EQ(Viewpoint::Manager::startLocation.get(), Location::None);
    EXPECT_EQ(changes, std::vector<Viewpoint::Holder*>{pilot});
}

TEST_F(ViewpointTest, MissingHolderKindWaitsAndIsTakenUpWhenOneRegisters) {
    auto* pilot = AddHolder("Pilot", Location::Pilot);
    auto* m = AddManager();
    NextFrame();
    m->Set(Location::Pilot);
    m->Set(Location::Spectator);
    EXPECT_TRUE(log.Contains("Could not move viewpoint to Spectator"));
    EXPECT_FALSE(pilot->viewpoint->activeSelf());
    EXPECT_EQ(m->CurrentHolder(), nullptr);
    EXPECT_EQ(m->current, Location::Pilot);  // unchanged by the failed request
    auto* spectator = AddHolder("Spectator", Location::Spectator);
    EXPECT_EQ(m->current, Location::Spectator);
    EXPECT_TRUE(spectator->viewpoint->activeSelf());
    EXPECT_EQ(changes.back(), spectator);
}

TEST_F(ViewpointTest, DisablingTheActiveHolderLosesItAndReenablingTakesItBack) {
    auto* pilot = AddHolder("Pilot", Location::Pilot);
    auto* m = AddManager();
    NextFrame();
    m->Set(Location::Pilot);
    pilot->set_enabled(false);
    EXPECT_EQ(m->current, Location::Unknown);
    pilot->set_enabled(true);
    EXPECT_EQ(m->current, Location::Pilot);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(ViewpointTest, HolderWithoutAViewpointIsReportedAndSkipped) {
    auto* broken = AddHolder("Broken", Location::Pilot);
    broken->viewpoint = nullptr;
    auto* m = AddManager();
    NextFrame();
    m->Set(Location::Pilot);
    EXPECT_TRUE(log.Contains("No viewpoint on holder for Pilot on Broken"));
    EXPECT_TRUE(log.Contains("Could not move viewpoint to Pilot"));
}

TEST_F(ViewpointTest, AdjusterAppliesScaleHeightAndFlatScreenFov) {
    Headset::Get().SimulateHeadset(false);
    NextFrame();
    Config::Init();
    Config::scale = 1.2f;
    Config::height = 0.3f;
    Config::fov = 75;
    auto* rig = GameObject::Create("Rig");
    auto* cam = GameObject::Create("Near");
    cam->transform()->SetParent(rig->transform(), false);
    cam->transform()->set_localPosition({0, 1, 0});
    auto* near = cam->AddComponent<Camera>();
    auto* far = GameObject::Create("Far");
    far->transform()->SetParent(rig->transform(), false);
    far->set_tag("KeepFov");
    auto* farCam = far->AddComponent<Camera>();
    farCam->fieldOfView = 40;
    auto* adjuster = rig->AddComponent<ViewpointAdjuster>();
    adjuster->cam = cam;
    adjuster->farCam = far;
    NextFrame();
    EXPECT_NEAR(cam->transform()->position().y, 1.3f, 1e-5f);
    EXPECT_NEAR(far->transform()->position().y, 0.3f, 1e-5f);
    EXPECT_NEAR(cam->transform()->localScale().x, 1.2f, 1e-5f);
    EXPECT_EQ(near->fieldOfView, 75);
    EXPECT_EQ(farCam->fieldOfView, 40);
}

}  // namespace
