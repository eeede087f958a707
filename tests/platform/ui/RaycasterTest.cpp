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
