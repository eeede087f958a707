// The lifecycle rules that later systems lean on: what survives a scene unload, when a new
// component starts, how often a hook runs per pass, handles and names.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/data/TypeRegistry.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

// On destroy: makes a new object and lets its children go (as a gaze pointer is kept).
class Untidy : public Behaviour {
public:
    KORVANE_COMPONENT(Untidy)
    void OnDestroy() override {
        GameObject::Create("made during teardown");
        transform()->DetachChildren();
    }
};
RegisterType<Untidy> regUntidy("Untidy");

class Toggler : public Behaviour {
public:
    KORVANE_COMPONENT(Toggler)
    Behaviour* other = nullptr;
    int updates = 0;
    void Update() override {
        ++updates;
        if (other) {
            other->set_enabled(false);
            other->set_enabled(true);
        }
    }
};

class Shield : public Behaviour {
public:
    KORVANE_COMPONENT(Shield)
};
class Hull : public Behaviour {
public:
    KORVANE_COMPONENT(Hull)
};

using LifecycleRulesTest = test::WorldTest;

}  // namespace

TEST_F(LifecycleRulesTest, AnUnloadTakesEveryObjectOfTheOldSceneAlsoThoseItsHooksMadeOrLetGo) {
    test::TempContent content;
    content.Write("scenes/Old.json", R"({"objects": [
        {"name": "Rig", "components": [{"type": "Untidy"}], "children": [{"name": "Pointer"}]}]})");
    content.Write("scenes/New.json", R"({"objects": [{"name": "Fresh"}]})");
    ASSERT_TRUE(LoadScene("Old"));
    GameObject* kept = GameObject::Create("Kept");
    DontDestroyOnLoad(kept);
    GameObject* keptChild = GameObject::Create("KeptChild");
    keptChild->transform()->SetParent(kept->transform());
    keptChild->transform()->SetParent(nullptr);  // still kept once it is a root of its own

    ASSERT_TRUE(LoadScene("New"));
    std::vector<std::string> left;
    for (auto& go : world().objects()) {
        left.push_back(go->name());
        // Under ASan a stale scene pointer would be a use after free here.
        EXPECT_TRUE(go->scene() == world().keptScene() || go->scene() == world().activeScene()) << go->name();
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Fresh", "Kept", "KeptChild"}));
}

TEST_F(LifecycleRulesTest, AComponentReenabledDuringTheUpdatePassRunsOncePerPass) {
    auto* a = GameObject::Create("a")->AddComponent<Toggler>();
    auto* b = GameObject::Create("b")->AddComponent<Toggler>();
    a->other = b;  // b is earlier in the list than its re-enable puts it
    Frames(1);
    b->updates = a->updates = 0;
    Frames(5);
    EXPECT_EQ(a->updates, 5);
    EXPECT_EQ(b->updates, 5);
}

TEST_F(LifecycleRulesTest, HandlesConvertOnlyTowardsABaseAndCheckedCastsCheck) {
    static_assert(std::is_constructible_v<Ref<Behaviour>, Ref<Shield>>);
    static_assert(!std::is_constructible_v<Ref<Hull>, Ref<Behaviour>>);
    static_assert(!std::is_constructible_v<Ref<Hull>, Ref<Shield>>);
    GameObject* ship = GameObject::Create("ship");
    Ref<Behaviour> any(ship->AddComponent<Shield>());
    EXPECT_FALSE(RefCast<Hull>(any));
    EXPECT_TRUE(RefCast<Shield>(any));
    Destroy(ship);
    Frames(1);
    EXPECT_FALSE(RefCast<Shield>(any));
}

TEST_F(LifecycleRulesTest, AComponentIsNamedAfterItsObject) {
    GameObject* go = GameObject::Create("Turret 3");
    Component* c = go->AddComponent<Shield>();
    EXPECT_EQ(c->name(), "Turret 3");
    const Object* asObject = c;
    EXPECT_EQ(asObject->name(), "Turret 3");
    c->set_name("Turret 4");
    EXPECT_EQ(go->name(), "Turret 4");
}
