#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "UiTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRaycaster.h"

using namespace plat;

namespace {

class Extra : public Behaviour {};

class RaycasterTest : public uitest::UiTest {
protected:
    GameObject* Node(Component* parent, const char* name, Vector2 at = {}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        RectTransform* rt = RectTransform::Of(go);
        rt->set_sizeDelta({100, 40});
        rt->set_anchoredPosition(at);
        return go;
    }
    GameObject* Hit(Canvas* c, float x = 0, float y = 0) {
        UiHit hit;
        const PointerSource p = PointerSource::FromRay(Ray({x, y, 0}, Vector3::forward()));
        return UiRaycaster::Cast({c}, p, 100, 0.1f, hit) ? hit.object : nullptr;
    }
};

// What the walk looked up about an object is kept between casts; it must follow the object.
TEST_F(RaycasterTest, KeptLookupsFollowComponentsAddedRemovedAndSwitched) {
    Canvas* c = MakeCanvas("C", {0, 0, 2});
    GameObject* panel = Node(c, "Panel");
    GameObject* inner = Node(panel->transform()->GetComponent<RectTransform>(), "Inner");
    EXPECT_EQ(Hit(c), nullptr);  // rectangles alone take no rays

    Image* image = panel->AddComponent<Image>();
    EXPECT_EQ(Hit(c), panel);
    image->raycastTarget = false;
    EXPECT_EQ(Hit(c), nullptr);

    Button* button = inner->AddComponent<Button>();
    EXPECT_EQ(Hit(c), inner);
    button->set_enabled(false);
    EXPECT_EQ(Hit(c), nullptr);
    button->set_enabled(true);
    Destroy(button);
    Frames(1);
    EXPECT_EQ(Hit(c), nullptr);  // the removed button is not read again

    // A canvas added below and switched off hides its subtree.
    inner->AddComponent<Button>();
    Canvas* nested = panel->AddComponent<Canvas>();
    EXPECT_EQ(Hit(c), inner);
    nested->set_enabled(false);
    EXPECT_EQ(Hit(c), nullptr);
}

// A node carrying many components costs about what a bare one costs: the per-node lookups
// are not repeated for every pointer.
TEST_F(RaycasterTest, NodesWithManyComponentsCostAboutWhatBareOnesCost) {
    Canvas* busy = MakeCanvas("Busy", {0, 0, 2});
    Canvas* bare = MakeCanvas("Bare", {0, 0, 2});
    for (int i = 0; i < 300; ++i) {
        GameObject* a = Node(busy, "a", {0, 500});  // off the ray: walked, not hit
        GameObject* b = Node(bare, "b", {0, 500});
        for (int k = 0; k < 12; ++k) a->AddComponent<Extra>();
        a->AddComponent<Image>();
        b->AddComponent<Image>();
    }
    auto casts = [&](Canvas* c) {
        for (int i = 0; i < 20; ++i) EXPECT_EQ(Hit(c), nullptr);
    };
    casts(busy);
    casts(bare);
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    for (int round = 0; round < 15; ++round) {
        const auto t0 = Clock::now();
        casts(busy);
        const auto t1 = Clock::now();
        casts(bare);
        const auto t2 = Clock::now();
        ratios.push_back(std::chrono::duration<double>(t1 - t0).count() /
                         std::chrono::duration<double>(t2 - t1).count());
    }
    std::sort(ratios.begin(), ratios.end());
    EXPECT_LT(ratios[ratios.size() / 2], 2.0) << "13 extra components per node vs none";
}

}  // namespace

// A cockpit panel a few kilometres out and twenty: world positions there carry float errors larger
// than the gap between a button and the panel it lies on, so each ray at the button must find the
// button, not the panel under it (the nav computer's Warp tab was missed 3 km out). Further out a
// world-space ray's own error (6 cm at 1,000 km) outgrows a 3 cm button.
TEST_F(RaycasterTest, AButtonOnAPanelIsHitFarFromTheOrigin) {
    for (const Vector3 shipAt : {Vector3{2163.3f, -1671.5f, 1696.2f}, Vector3{-1.3e4f, 0.9e4f, 1.2e4f}}) {
        SCOPED_TRACE(shipAt.magnitude());
        GameObject* ship = GameObject::Create("Ship");
        ship->transform()->set_position(shipAt);
        ship->transform()->set_rotation(Quaternion::Euler(-20, 133, 7));
        Canvas* c = MakeCanvas("Screen", {}, {600, 400});
        c->transform()->SetParent(ship->transform(), false);
        c->transform()->set_localPosition({0.05f, -0.3f, 0.45f});
        c->transform()->set_localRotation(Quaternion::Euler(55, 0, 0));
        c->transform()->set_localScale({0.0007f, 0.0007f, 0.0007f});
        c->gameObject()->AddComponent<Image>();
        Button* tab = Make<Button>(c, "Tab", {-150, 150}, {120, 40});
        tab->gameObject()->AddComponent<Image>();
        RectTransform* rt = tab->GetComponent<RectTransform>();
        int missed = 0;
        for (float x = -55; x <= 55; x += 10) {
            for (float y = -16; y <= 16; y += 8) {
                const Vector3 at = rt->LocalToWorld({x, y});
                const Vector3 into = rt->transform()->forward();
                UiHit hit;
                const bool met = UiRaycaster::Cast({c}, PointerSource::FromRay(Ray(at - into, into)), 10, 0.1f, hit);
                missed += !met || hit.object != tab->gameObject();
            }
        }
        EXPECT_EQ(missed, 0) << "of 60 points on the tab";
        Destroy(ship);
        Frames(1);
    }
}
