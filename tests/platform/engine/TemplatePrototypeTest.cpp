// Templates compile once per world into inert prototypes; instances and copies of live objects
// are made from them field by field.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/engine/data/TypeRegistry.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"
#include <nlohmann/json.hpp>

using namespace plat;

namespace {

// Count constructions and Awake calls over the whole process, so each test must begin from zero.
// Comparing the two tells a component that was merely built, as in a prototype, from one that came
// alive.
int g_made = 0;
int g_woken = 0;

class Probe : public Behaviour {
public:
    KORVANE_COMPONENT(Probe)
    Probe() { ++g_made; }
    void Awake() override { ++g_woken; }
    int count = 0;
    Ref<GameObject> target;
    std::vector<Ref<Probe>> peers;
    float gain() const { return gain_; }
    void set_gain(float g) { gain_ = g * 2; }  // a setter with an effect: only the loaded value reads back

private:
    float gain_ = 0;
};

RegisterType<Probe> reg("ProtoProbe", [](TypeBuilder<Probe>& t) {
    t.Field("count", &Probe::count);
    t.Field("target", &Probe::target);
    t.Field("peers", &Probe::peers);
    // Reads a value that has no plain member to bind to. Returning false for anything but a number
    // rejects the field, and going through the setter means a loaded 1.5 is stored as 3.
    t.Custom("gain", [](Probe& p, const Json& j, LoadContext&) {
        if (!j.is_number()) return false;
        p.set_gain(j.get<float>());
        return true;
    });
});

class TemplatePrototypeTest : public test::WorldTest {
protected:
    // The constructor clears both counters because they outlive each fixture. In the template the
    // gun is inactive, so one instance constructs two probes but wakes only one.
    TemplatePrototypeTest() {
        g_made = g_woken = 0;
        content.Write("templates/Ship.json", R"({
            "name": "Ship", "scale": [2, 2, 2],
            "components": [{"type": "ProtoProbe", "count": 1, "target": "Gun", "peers": ["Gun"], "gain": 1.5}],
            "children": [{"name": "Gun", "active": false, "components": [{"type": "ProtoProbe", "target": ".."}]}]
        })");
    }
    test::TempContent content;
};

// Asking for a prototype gives a tree that can be read like any object, yet it does not count
// among the world's objects and none of its hooks run.
TEST_F(TemplatePrototypeTest, PrototypeIsInspectedWithoutBuildingOrWaking) {
    const GameObject* proto = Templates::Prototype("Ship");
    ASSERT_NE(proto, nullptr);
    EXPECT_NE(proto->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(proto->transform()->localScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(world().objectCount(), 0u);
    EXPECT_EQ(g_woken, 0);
    // Compiled once: asking again, or instantiating, reads no file and builds no second prototype.
    std::filesystem::remove(content.dir() + "/templates/Ship.json");
    EXPECT_EQ(Templates::Prototype("Ship"), proto);
    // One probe on the ship and one on the gun, both made by the first request. The instance below
    // adds two more, giving 4; a second compilation would push the total higher.
    EXPECT_EQ(g_made, 2);
    ASSERT_NE(Instantiate("Ship"), nullptr);
    EXPECT_EQ(g_made, 4);

    // The cache is the world's: a fresh world compiles its own, and here the file is gone.
    world_.reset();
    // The old world was reset first, so the two never exist together. A plain assignment would
    // construct the new one while the old was still alive.
    world_ = std::make_unique<World>();
    log.Clear();
    EXPECT_EQ(Templates::Prototype("Ship"), nullptr);
    EXPECT_TRUE(log.Contains("Template 'Ship' couldn't be loaded"));
}

// Makes two instances of one template and checks that each one's references lead to its own
// objects, not to the prototype's or the other instance's.
TEST_F(TemplatePrototypeTest, InstancesAreIndependentCopiesWithReferencesIntoThemselves) {
    GameObject* a = Instantiate("Ship");
    GameObject* b = Instantiate("Ship");
    ASSERT_TRUE(a && b);
    auto* pa = a->GetComponent<Probe>();
    GameObject* gunA = a->transform()->Find("Gun")->gameObject();
    EXPECT_EQ(pa->count, 1);
    // The template's 1.5 goes once through the doubling setter. Feeding the prototype's stored 3
    // through it again would give 6.
    EXPECT_FLOAT_EQ(pa->gain(), 3.0f);  // read again through the setter, not doubled twice
    EXPECT_EQ(pa->target.get(), gunA);
    ASSERT_EQ(pa->peers.size(), 1u);
    EXPECT_EQ(pa->peers[0].get(), gunA->GetComponent<Probe>());
    EXPECT_EQ(gunA->GetComponent<Probe>()->target.get(), a);
    EXPECT_FALSE(gunA->activeSelf());
    EXPECT_EQ(a->transform()->localScale(), (Vector3{2, 2, 2}));
    // Changing one instance must reach neither its twin nor the prototype, or later instances
    // would start from the altered value.
    pa->count = 7;
    EXPECT_EQ(b->GetComponent<Probe>()->count, 1);
    EXPECT_EQ(Templates::Prototype("Ship")->GetComponent<Probe>()->count, 1);
}

// Copies an object whose position, count and one reference have changed since it was instantiated,
// so a copy taken from the template instead of the live object would fail.
TEST_F(TemplatePrototypeTest, LiveObjectCopyTakesCurrentValues) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* a = Instantiate("Ship");
    ASSERT_NE(a, nullptr);
    a->transform()->set_position(Vector3{5, 0, 0});
    auto* pa = a->GetComponent<Probe>();
    pa->count = 9;
    GameObject* gunA = a->transform()->Find("Gun")->gameObject();
    gunA->GetComponent<Probe>()->target = outside;
    // Making the original already woke one probe, so the counter is cleared to measure the copy
    // alone.
    g_woken = 0;
    GameObject* c = Instantiate(a);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(g_woken, 1);  // the inactive gun does not wake
    auto* pc = c->GetComponent<Probe>();
    GameObject* gunC = c->transform()->Find("Gun")->gameObject();
    EXPECT_NE(gunC, gunA);
    EXPECT_EQ(pc->count, 9);
    EXPECT_FLOAT_EQ(pc->gain(), 3.0f);
    // This reference points inside the copied tree, so it must be redirected to the copy's own
    // gun.
    EXPECT_EQ(pc->target.get(), gunC);
    EXPECT_EQ(gunC->GetComponent<Probe>()->target.get(), outside);  // outside the tree: kept
    EXPECT_EQ(c->transform()->position(), (Vector3{5, 0, 0}));

    // A component type that was never registered cannot be copied: nothing half-made appears.
    struct Unlisted : Component {
        KORVANE_COMPONENT(Unlisted)
    };
    // Added only after the copy above succeeded, so this one component accounts for the failure
    // that follows.
    a->AddComponent<Unlisted>();
    size_t before = world().objectCount();
    log.Clear();
    EXPECT_EQ(Instantiate(a), nullptr);
    EXPECT_EQ(world().objectCount(), before);
    EXPECT_TRUE(log.Contains("not registered"));
}

// A template may reach itself directly, through a child, or by way of a second template. Each
// route must end in a load error that spells out the chain, not in endless recursion.
TEST_F(TemplatePrototypeTest, TemplateCyclesAreLoadErrors) {
    struct Case {
        const char* name;
        // Up to two pairs of template name and JSON text; a null name marks an unused slot, which
        // the loop skips.
        const char* files[2][2];
        const char* expected;
    };
    const Case cases[] = {
        {"Self", {{"Self", R"({"template": "Self"})"}, {nullptr, nullptr}}, "template cycle: Self -> Self"},
        {"Child",
         {{"Child", R"({"name": "C", "children": [{"template": "Child"}]})"}, {nullptr, nullptr}},
         "template cycle: Child -> Child"},
        {"A",
         {{"A", R"({"name": "A", "children": [{"template": "B"}]})"},
          {"B", R"({"name": "B", "children": [{"template": "A"}]})"}},
         "template cycle: A -> B -> A"},
    };
    // One world serves all the rows, so each uses its own template names and cannot meet a
    // template from an earlier row.
    for (const Case& c : cases) {
        for (auto& f : c.files) {
            if (f[0]) content.Write(std::string("templates/") + f[0] + ".json", f[1]);
        }
        log.Clear();
        EXPECT_EQ(Instantiate(c.name), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(c.expected)) << c.name;
        EXPECT_TRUE(log.Contains(std::string("templates/") + c.name + ".json")) << c.name;
    }
    EXPECT_EQ(world().objectCount(), 0u);
}

}  // namespace
