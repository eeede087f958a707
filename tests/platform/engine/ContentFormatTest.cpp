// The content format: ids, paths, overrides of a template's children, value ranges, comments and
// parse errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/data/TypeRegistry.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

enum class Mood { Calm, Alert, Hostile };
// Names stand in the order of the enumerators, because content may give either form: "Hostile" and
// 2 mean the same value. 3 is past the end and is refused with the list of names.
KORVANE_ENUM_NAMES(Mood, "Calm", "Alert", "Hostile")

class Tagged : public Behaviour {
public:
    KORVANE_COMPONENT(Tagged)
    Ref<GameObject> target;
    Mood mood = Mood::Calm;
    // The integer fields differ in width on purpose: the loader's accepted range follows the
    // member's type, and the tests below probe the limits of each.
    int small = 0;
    int64_t big = 0;
    uint8_t byte = 0;
    float speed = 0;
    Vector3 offset;
};

// The registered name, not the class name, is what a scene writes as "type", and the field names
// are the keys it may set beside it.
RegisterType<Tagged> reg("FormatTagged", [](TypeBuilder<Tagged>& t) {
    t.Field("target", &Tagged::target);
    t.Field("mood", &Tagged::mood);
    t.Field("small", &Tagged::small);
    t.Field("big", &Tagged::big);
    t.Field("byte", &Tagged::byte);
    t.Field("speed", &Tagged::speed);
    t.Field("offset", &Tagged::offset);
});

// Behaviours picked by reference, as switch lists name them.
class Picker : public Behaviour {
public:
    KORVANE_COMPONENT(Picker)
    std::vector<Ref<Behaviour>> picks;
};

RegisterType<Picker> regPicker("FormatPicker", [](TypeBuilder<Picker>& t) { t.Field("picks", &Picker::picks); });

// Each test writes its own scenes and templates, loads them by name and inspects the world that
// results.
class ContentFormatTest : public test::WorldTest {
protected:
    // Loads a scene that must fail and returns the first error it logged. When nothing was logged
    // the result is empty, which no expected text matches, so the caller's check fails too.
    std::string LoadError(const std::string& sceneJson) {
        content.Write("scenes/Bad.json", sceneJson);
        // Without this an error from the previous case would still be the first one found.
        log.Clear();
        EXPECT_FALSE(LoadScene("Bad")) << sceneJson;
        for (auto& l : log.lines()) {
            if (l.level == LogLevel::Error) return l.message;
        }
        return "";
    }
    // Null when the path finds no object or when the object has no Tagged.
    Tagged* TaggedOn(const char* path) {
        GameObject* go = GameObject::Find(path);
        return go ? go->GetComponent<Tagged>() : nullptr;
    }
    // Shared by all loads of one test: Bad.json is overwritten by each failing case, while a
    // template written at the start stays there for the later scenes.
    test::TempContent content;
};

// Relative paths start at the object that carries the component. From Dock, "../Tower" goes up to
// Base and down to Tower; from Nose, "./.." ends at Ship. "#home" starts at the object with that
// id instead, so Ship can reach into a tree it is not part of.
TEST_F(ContentFormatTest, IdsAndRelativePathsResolve) {
    content.Write("scenes/S.json", R"({
        // Comments are allowed anywhere.
        "objects": [
            {"name": "Base", "id": "home", "children": [
                {"name": "Dock", "components": [
                    {"type": "FormatTagged", "target": "../Tower"},  /* a sibling */
                    {"type": "FormatTagged", "target": "."}
                ]},
                {"name": "Tower", "children": [{"name": "Light"}]}
            ]},
            {"name": "Ship", "components": [{"type": "FormatTagged", "target": "#home/Tower/Light"}],
             "children": [{"name": "Nose", "components": [{"type": "FormatTagged", "target": "./.."}]}]}
        ]})");
    // The last log line is printed on failure to show why; the check for an empty log is needed
    // because back() on an empty list is undefined.
    ASSERT_TRUE(LoadScene("S")) << (log.lines().empty() ? "" : log.lines().back().message);
    GameObject* dock = GameObject::Find("Base/Dock");
    ASSERT_NE(dock, nullptr);
    auto tags = dock->GetComponents<Tagged>();
    // Components keep the order of the file, so index 0 is the one that points to the sibling and
    // index 1 the one that points to its own object.
    EXPECT_EQ(tags[0]->target->name(), "Tower");
    EXPECT_EQ(tags[1]->target.get(), dock);
    EXPECT_EQ(TaggedOn("Ship")->target->name(), "Light");
    EXPECT_EQ(TaggedOn("Ship/Nose")->target->name(), "Ship");
}

TEST_F(ContentFormatTest, TemplateInstanceOverridesChildPropertiesByPath) {
    content.Write("templates/Turret.json", R"({"name": "Turret", "children": [
        {"name": "Barrel", "components": [{"type": "FormatTagged", "small": 1}]},
        {"name": "Light"}]})");
    // One override can rename, move and set a component's fields together. Its path uses the
    // template's name, "Barrel", while lookups after the load need the new one, "Gun".
    content.Write("scenes/S.json", R"({"objects": [{"name": "T1", "template": "Turret", "overrides": [
        {"path": "Barrel", "name": "Gun", "position": [0, 0, 2], "type": "FormatTagged", "fields": {"small": 5}},
        {"path": "Light", "active": false}
    ]}]})");
    ASSERT_TRUE(LoadScene("S"));
    GameObject* gun = GameObject::Find("T1/Gun");
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->transform()->localPosition(), (Vector3{0, 0, 2}));
    EXPECT_EQ(gun->GetComponent<Tagged>()->small, 5);
    // Looked up through the parent's transform, which finds the child although it is inactive.
    GameObject* light = GameObject::Find("T1")->transform()->Find("Light")->gameObject();
    EXPECT_FALSE(light->activeSelf());
    // The prototype is untouched by an instance's overrides.
    EXPECT_NE(Templates::Prototype("Turret")->transform()->Find("Barrel"), nullptr);
}

// A scene that shares a template of top-level objects unpacks it: its children become the
// scene's own roots, as if written there. The scene takes parts out and adds components: the parts
// taken out never wake, the added components resolve their paths once the instance is unpacked.
TEST_F(ContentFormatTest, TemplateInstanceUnpacksRemovesPartsAndAddsComponents) {
    // Services carries two components of one type with different numbers, so the test can tell
    // which of them a removal by type takes.
    content.Write("templates/Rig.json", R"({"name": "Rig", "children": [
        {"name": "Services", "components": [{"type": "FormatTagged", "small": 1}, {"type": "FormatTagged", "small": 2}]},
        {"name": "Radio"},
        {"name": "Impacts", "components": [{"type": "FormatTagged", "small": 3}], "children": [{"name": "Dust"}]}]})");
    content.Write("scenes/S.json", R"({"objects": [{"template": "Rig", "unpack": true, "overrides": [
        {"path": "Impacts", "remove": true},
        {"path": "Services", "type": "FormatTagged", "remove": true},
        {"path": "Services", "components": [{"type": "FormatTagged", "small": 7, "target": "Radio"}]}
    ]}, {"name": "Ship"}]})");
    ASSERT_TRUE(LoadScene("S")) << (log.lines().empty() ? "" : log.lines().back().message);
    GameObject* services = GameObject::Find("/Services");
    ASSERT_NE(services, nullptr);
    EXPECT_NE(GameObject::Find("/Radio"), nullptr);
    // Only the children move to the top of the scene; the template's own root does not join it.
    EXPECT_EQ(GameObject::Find("Rig"), nullptr);
    EXPECT_EQ(GameObject::Find("Impacts"), nullptr);
    EXPECT_EQ(GameObject::Find("Dust"), nullptr);
    std::vector<int> left;
    for (Tagged* t : FindObjectsOfType<Tagged>(true)) left.push_back(t->small);
    // The first FormatTagged went, the second stayed, the added one came last.
    EXPECT_EQ(left, (std::vector<int>{2, 7}));
    // Radio is not below Services but beside it, so this path resolves only against the top level
    // of the unpacked scene.
    EXPECT_EQ(services->GetComponents<Tagged>().back()->target.get(), GameObject::Find("/Radio"));
    // Services, Radio and Ship. Rig went with the unpacking, and Impacts took its child Dust
    // along.
    EXPECT_EQ(world().objectCount(), 3u);
    // The template keeps its parts for the next instance.
    EXPECT_NE(Templates::Prototype("Rig")->transform()->Find("Impacts"), nullptr);

    // Wraps the given overrides in a scene with an ordinary, still packed instance of Rig. The
    // scene adds the child "Mine" itself, so one case can try to remove something that is not from
    // the template.
    const auto instance = [](const char* overrides) {
        return std::string(R"({"objects": [{"name": "R", "template": "Rig", "children": [{"name": "Mine"}], "overrides": [)") +
               overrides + "]}]}";
    };
    // Each pair is a scene and a part of the error it must give. The scenes use the Rig template
    // written above.
    const std::string bad[][2] = {
        {instance(R"({"remove": true})"), "the instance's root cannot be removed"},
        {instance(R"({"path": "Radio", "remove": false})"), "'remove' must be true"},
        {instance(R"({"path": "Radio", "remove": true, "active": false})"),
         "'remove' takes only a path and a type, not 'active'"},
        {instance(R"({"path": "Radio", "type": "FormatTagged", "remove": true})"), "'Radio' has no FormatTagged"},
        {instance(R"({"path": "Nothing", "remove": true})"), "override of 'Nothing'"},
        {instance(R"({"path": "Radio", "components": [{"type": "NoSuchType"}]})"), "unknown component type 'NoSuchType'"},
        // What the file adds itself is not the template's to take back.
        {instance(R"({"path": "Mine", "remove": true})"), "override of 'Mine'"},
        {R"({"objects": [{"name": "A", "children": [{"template": "Rig", "unpack": true}]}]})",
         "'unpack' is for a template instance at the top of a scene"},
        {R"({"objects": [{"name": "A", "unpack": true}]})", "'unpack' is for a template instance at the top of a scene"},
        {R"({"objects": [{"template": "Rig", "unpack": true, "position": [1, 0, 0]}]})",
         "an unpacked template's root must stay at the origin"},
        {R"({"objects": [{"template": "Rig", "unpack": true, "components": [{"type": "FormatTagged"}]}]})",
         "an unpacked template's root must carry no components"},
    };
    // A failed load leaves the scene before it as it was: nothing half-built joins it.
    for (const auto& [scene, expected] : bad) {
        // Loaded over the good scene from above, whose three objects are counted again after each
        // failure.
        std::string err = LoadError(scene);
        EXPECT_NE(err.find(expected), std::string::npos) << "got: " << err << "\nwanted: " << expected;
        EXPECT_EQ(world().objectCount(), 3u);
    }
}

TEST_F(ContentFormatTest, BadIdentityPathsAndValuesAreLoadErrors) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // The numbers sit where a careless conversion would go unnoticed. 9223372036854775808 is one
    // more than a signed 64-bit integer holds; 256 would wrap to 0 in a byte, and layer 4294967296
    // would wrap to 0 in 32 bits. 1e300 is finite as a double but not as a float, while 1e999 is
    // too large even for a double, so the parser itself refuses it. In the last case column 16 is
    // the second comma.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
         "object 'B': duplicate id 'x'"},
        {R"({"objects": [{"name": "A"}, {"name": "A"},
             {"name": "P", "components": [{"type": "FormatTagged", "target": "A"}]}]})",
         "object 'P': reference 'A': matches 2 objects"},
        {R"({"objects": [{"name": "P", "components": [{"type": "FormatTagged", "target": "#nobody"}]}]})",
         "reference '#nobody': no object has the id 'nobody'"},
        {R"({"objects": [{"name": "P", "components": [{"type": "FormatTagged", "target": ".."}]}]})",
         "reference '..': '..' goes above the top of the tree"},
        {R"({"objects": [{"name": "P", "components": [{"type": "FormatTagged", "mood": "Sleepy"}]}]})",
         "field 'mood': expected one of Calm, Alert, Hostile"},
        {R"({"objects": [{"name": "P", "components": [{"type": "FormatTagged", "mood": 3}]}]})",
         "field 'mood': expected one of Calm, Alert, Hostile"},
        {R"({"objects": [{"name": "P", "components": [{"type": "FormatTagged", "small": 9223372036854775808}]}]})",
         "field 'small': expected an integer from -2147483648 to 2147483647"},
        {R"({"objects": [{"name": "P", "components": [{"type": "FormatTagged", "small": 1e300}]}]})",
         "field 'small': expected an integer"},
        {R"({"objects": [{"name": "P", "components": [{"type": "FormatTagged", "big": 9.3e18}]}]})",
         "field 'big': expected an integer"},
        {R"({"objects": [{"name": "P", "components": [{"type": "FormatTagged", "byte": 256}]}]})",
         "field 'byte': expected an integer from 0 to 255"},
        {R"({"objects": [{"name": "P", "components": [{"type": "FormatTagged", "speed": 1e300}]}]})",
         "field 'speed': expected a finite number"},
        {R"({"objects": [{"name": "P", "components": [{"type": "FormatTagged", "offset": {"x": 1e300, "y": 0, "z": 0}}]}]})",
         "field 'offset': expected [x, y, z]"},
        {R"({"objects": [{"name": "P", "components": [{"type": "FormatTagged", "speed": 1e999}]}]})",
         "not valid JSON: [json.exception.out_of_range.406] number overflow"},
        {R"({"objects": [{"name": "P", "layer": 4294967296}]})", "object 'P': unknown layer"},
        {R"({"objects": [{"name": "P", "layer": 32}]})", "object 'P': unknown layer"},
        {R"({"objects": [{"name": "P", "template": "Missing"}]})", "template 'Missing' does not load"},
        {"{\"objects\": [\n  {\"name\": \"P\",,}\n]}", "scenes/Bad.json: not valid JSON: line 2, column 16"},
    };
    for (const Case& c : cases) {
        std::string err = LoadError(c.json);
        // A search and not a comparison, since many of the expected texts leave out the file and
        // object that the full message may name.
        EXPECT_NE(err.find(c.expected), std::string::npos) << "got: " << err << "\nwanted: " << c.expected;
        // Nothing was loaded before these cases, so any object found here would be left over from
        // a failed load.
        EXPECT_EQ(world().objectCount(), 0u);
    }
}

// A reference can name which of an object's components it means; an instance's references point
// into the instance.
TEST_F(ContentFormatTest, ComponentReferencesNameTheirTypeAndPointIntoEachCopy) {
    // The three picks use the forms a reference can take: a path with a type, a bare path, and a
    // path to a child with a type. The picker stands before the Tagged component, so a bare "."
    // finds the picker itself, and only the typed form can reach the other.
    content.Write("templates/Craft.json", R"({"name": "Craft", "components": [
        {"type": "FormatPicker", "picks": [{"path": ".", "type": "FormatTagged"}, ".", {"path": "Gun", "type": "FormatPicker"}]},
        {"type": "FormatTagged", "small": 4}],
        "children": [{"name": "Gun", "components": [{"type": "FormatTagged"}, {"type": "FormatPicker"}]}]})");
    // Two instances of one template, so that a reference shared between the copies would show.
    content.Write("scenes/S.json", R"({"objects": [{"name": "A", "template": "Craft"}, {"name": "B", "template": "Craft"}]})");
    ASSERT_TRUE(LoadScene("S")) << (log.lines().empty() ? "" : log.lines().back().message);
    for (const char* name : {"A", "B"}) {
        GameObject* craft = GameObject::Find(name);
        ASSERT_NE(craft, nullptr);
        const auto& picks = craft->GetComponent<Picker>()->picks;
        ASSERT_EQ(picks.size(), 3u);
        // Compared with the component of this very copy; a reference left on the prototype or on
        // the other instance would be a different pointer.
        EXPECT_EQ(picks[0].get(), craft->GetComponent<Tagged>()) << name;
        EXPECT_EQ(picks[1].get(), craft->GetComponent<Picker>()) << "a bare path takes the first behaviour";
        EXPECT_EQ(picks[2].get(), craft->transform()->Find("Gun")->gameObject()->GetComponent<Picker>()) << name;
    }

    // Puts one pick into a scene whose object carries a Tagged and a Picker, so "." has two
    // behaviours to choose from.
    const auto picking = [](const char* pick) {
        return std::string(R"({"objects": [{"name": "P", "components": [{"type": "FormatTagged"}, {"type": "FormatPicker", "picks": [)") +
               pick + "]}]}]}";
    };
    // Two kinds of failure. A well-formed reference whose type is unknown, or is not a Behaviour
    // as with Transform, says that no such component was found. An extra key, a missing type or an
    // empty one is refused by its shape before that. The last case shows that a reference to a
    // GameObject does not take the form with a type at all.
    const std::string bad[][2] = {
        {picking(R"({"path": ".", "type": "NoSuchType"})"), "reference '.' has no component of the wanted type 'NoSuchType'"},
        {picking(R"({"path": ".", "type": "Transform"})"), "reference '.' has no component of the wanted type 'Transform'"},
        {picking(R"({"path": ".", "type": "FormatTagged", "index": 1})"), "field 'picks': expected"},
        {picking(R"({"path": "."})"), "field 'picks': expected"},
        {picking(R"({"path": ".", "type": ""})"), "field 'picks': expected"},
        {R"({"objects": [{"name": "P", "components": [{"type": "FormatTagged", "target": {"path": ".", "type": "FormatTagged"}}]}]})",
         "field 'target': expected"},
    };
    for (const auto& [scene, expected] : bad) {
        std::string err = LoadError(scene);
        EXPECT_NE(err.find(expected), std::string::npos) << "got: " << err << "\nwanted: " << expected;
    }
}

// The counterpart of the range errors above: the largest or smallest value of each field must load
// unchanged. Layer 31 is the last one accepted, as 32 is refused, and mood 2 is the last
// enumerator given by number.
TEST_F(ContentFormatTest, IntegersAtTheEdgesOfTheirFieldLoad) {
    content.Write("scenes/S.json", R"({"objects": [{"name": "P", "layer": 31, "components": [
        {"type": "FormatTagged", "small": -2147483648, "big": 9223372036854775807, "byte": 255, "mood": 2}]}]})");
    ASSERT_TRUE(LoadScene("S"));
    auto* t = TaggedOn("P");
    EXPECT_EQ(t->small, INT32_MIN);
    EXPECT_EQ(t->big, INT64_MAX);
    EXPECT_EQ(t->byte, 255);
    EXPECT_EQ(t->mood, Mood::Hostile);
    EXPECT_EQ(GameObject::Find("P")->layer(), 31);
}

}  // namespace
