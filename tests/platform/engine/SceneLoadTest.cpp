/*
 * Loads scenes and templates from JSON written to a temporary content folder and checks the
 * objects, fields, references, lifecycle calls and error texts that come out. The fixture writes
 * one template and two scenes before each test body. A test component registered under a JSON type
 * name receives the field values, and its hooks append to an event list that the fixture owns and
 * reaches through a global pointer. Failing content goes through one helper that returns the
 * logged error, so the tests can compare messages and confirm that the world stays empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/data/TypeRegistry.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

// Points at the running fixture's list and is null otherwise. The component is built by the
// loader, which has no way to hand it the list, so each hook goes through this global and tests it
// for null first.
std::vector<std::string>* g_events = nullptr;

class Marker : public Behaviour {
public:
    KORVANE_COMPONENT(Marker)
    std::string label;
    float speed = 0;
    int count = 0;
    bool flag = false;
    Vector3 offset;
    Ref<GameObject> target;
    Ref<Marker> peer;
    TemplateRef spawn;
    // The starting value -1 cannot be confused with a count copied by Start, which is 0 by
    // default, so a component that never started is recognisable.
    int seenAtStart = -1;
    void Awake() override {
        if (g_events) g_events->push_back(label + ".Awake");
    }
    void OnEnable() override {
        if (g_events) g_events->push_back(label + ".OnEnable");
    }
    // Takes a snapshot of count at the moment Start runs, which lets a test prove that a change
    // made between Awake and the first frame was visible here.
    void Start() override {
        seenAtStart = count;
        if (g_events) g_events->push_back(label + ".Start");
    }
    void OnDestroy() override {
        if (g_events) g_events->push_back(label + ".OnDestroy");
    }
};

// Constructed with the file's other globals, before the tests run. The string is the name that
// JSON uses in "type", not the class name. A JSON key with no entry here is a load error, as the
// 'sped' case below shows, so a new field needs a line here before content may set it.
RegisterType<Marker> reg("TestMarker", [](TypeBuilder<Marker>& t) {
    t.Field("label", &Marker::label);
    t.Field("speed", &Marker::speed);
    t.Field("count", &Marker::count);
    t.Field("flag", &Marker::flag);
    t.Field("offset", &Marker::offset);
    t.Field("target", &Marker::target);
    t.Field("peer", &Marker::peer);
    t.Field("spawn", &Marker::spawn);
});

class SceneLoadTest : public test::WorldTest {
protected:
    // The event list is hooked up before any content is loaded, so no lifecycle call goes
    // unrecorded. Writing the files here builds nothing; a test has to load or instantiate them.
    SceneLoadTest() {
        g_events = &events;
        // Holds references in both directions: the root's peer names the child's component by the
        // path "Gun", and the gun's target ".." leads back to the root. Neither resolves unless
        // the whole tree exists by then.
        content.Write("templates/Drone.json", R"({
            "name": "Drone", "layer": "Enemies",
            "components": [{"type": "TestMarker", "label": "drone", "peer": "Gun"}],
            "children": [{"name": "Gun", "components": [{"type": "TestMarker", "label": "gun", "target": ".."}]}]
        })");
        // Ship refers to Station/Dock, which comes later in the file and is inactive, so
        // references must resolve after all objects are made and must find inactive ones too. Wing
        // takes its content from the template and patches only the gun's count.
        content.Write("scenes/A.json", R"({"objects": [
            {"name": "Ship", "tag": "Player", "layer": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
             "components": [{"type": "TestMarker", "label": "ship", "speed": 2.5, "count": 3, "flag": true,
                             "offset": [0, 1, 0], "target": "Station/Dock", "spawn": "Drone"}]},
            {"name": "Station", "children": [{"name": "Dock", "active": false,
                                               "components": [{"type": "TestMarker", "label": "dock"}]}]},
            {"name": "Wing", "template": "Drone", "position": [0, 0, 50],
             "overrides": [{"path": "Gun", "type": "TestMarker", "fields": {"count": 9}}]}
        ]})");
        content.Write("scenes/B.json", R"({"objects": [{"name": "Other"}]})");
    }
    // Runs before the events member and the base class are destroyed, so a hook called during the
    // rest of the teardown finds null instead of a dead vector.
    ~SceneLoadTest() override { g_events = nullptr; }

    // Overwrites the same scene file on each call and clears the log first, so the result belongs
    // to this load alone. Returns the first line at error level, or an empty string if none was
    // logged. The check inside does not abort, because gtest's fatal assertions cannot be used in
    // a function that returns a value.
    std::string LoadError(const std::string& sceneJson) {
        content.Write("scenes/Bad.json", sceneJson);
        log.Clear();
        EXPECT_FALSE(LoadScene("Bad"));
        for (auto& l : log.lines()) {
            if (l.level == LogLevel::Error) return l.message;
        }
        return "";
    }

    test::TempContent content;
    std::vector<std::string> events;
};

TEST_F(SceneLoadTest, ObjectsFieldsReferencesAndTemplatesLoad) {
    ASSERT_TRUE(LoadScene("A"));
    GameObject* ship = GameObject::Find("Ship");
    ASSERT_NE(ship, nullptr);
    auto* m = ship->GetComponent<Marker>();
    EXPECT_EQ(ship->tag(), "Player");
    EXPECT_EQ(ship->layer(), Layers::NameToLayer("Player"));
    EXPECT_EQ(ship->transform()->position(), (Vector3{1, 2, 3}));
    // A turn of 90 degrees about y takes the forward axis from +z to +x, which is Vector3::right.
    EXPECT_EQ(ship->transform()->forward(), Vector3::right());
    EXPECT_FLOAT_EQ(m->speed, 2.5f);
    EXPECT_EQ(m->count, 3);
    EXPECT_TRUE(m->flag);
    EXPECT_EQ(m->offset, Vector3::up());
    ASSERT_TRUE(m->target);
    EXPECT_EQ(m->target->name(), "Dock");
    EXPECT_FALSE(m->target->activeInHierarchy());
    EXPECT_EQ(m->spawn.name, "Drone");

    GameObject* wing = GameObject::Find("Wing");
    ASSERT_NE(wing, nullptr);
    // The scene's entry for Wing sets no layer, so this value can only have come from the
    // template.
    EXPECT_EQ(wing->layer(), Layers::NameToLayer("Enemies"));
    auto* drone = wing->GetComponent<Marker>();
    ASSERT_TRUE(drone->peer);
    // The template leaves the gun's count at its default 0. The override finds the component by
    // the path "Gun", relative to the instance's root, together with its type.
    EXPECT_EQ(drone->peer->count, 9);            // override applied
    EXPECT_EQ(drone->peer->target.get(), wing);  // ".." from the gun is the instance's root
    // The inactive dock never woke.
    EXPECT_EQ(std::count(events.begin(), events.end(), "dock.Awake"), 0);
}

// Starts with scene A active and one object marked to outlive it, then holds the load of B by
// refusing activation. While it is held, the old scene must remain intact; once allowed, the swap,
// the callback and the destruction of A's objects must all have happened within two frames.
TEST_F(SceneLoadTest, ProgressHoldsAtNinetyPercentUntilActivationAllowed) {
    ASSERT_TRUE(LoadScene("A"));
    GameObject* kept = GameObject::Create("Kept");
    DontDestroyOnLoad(kept);
    int loaded = 0;
    auto listening = world().sceneLoaded.Add([&](Scene* s) {
        ++loaded;
        EXPECT_EQ(s->name(), "B");
    });
    auto op = SceneManager::LoadSceneAsync("B");
    op->allowSceneActivation = false;
    // Lower than any real progress, so the first comparison passes and the later ones check that
    // progress never moves backwards.
    float last = -1;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(GameObject::Find("Ship"), nullptr);
    op->allowSceneActivation = true;
    Frames(2);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
    EXPECT_EQ(GameObject::Find("Ship"), nullptr);
    EXPECT_NE(GameObject::Find("Other"), nullptr);
    EXPECT_NE(GameObject::Find("Kept"), nullptr);
    // Shows that the old scene's components got their OnDestroy call and did not just vanish from
    // lookup.
    EXPECT_GT(std::count(events.begin(), events.end(), "ship.OnDestroy"), 0);
}

TEST_F(SceneLoadTest, MissingSceneLogsAndKeepsTheCurrentOne) {
    ASSERT_TRUE(LoadScene("A"));
    EXPECT_FALSE(LoadScene("Nowhere"));
    // Seen from the scenes folder, this path leads to a file that exists, so the refusal is about
    // the form of the name and not about an absent file.
    EXPECT_FALSE(LoadScene("../scenes/A"));
    EXPECT_TRUE(log.Contains("Scene 'Nowhere' couldn't be loaded"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
    EXPECT_NE(GameObject::Find("Ship"), nullptr);
}

// Each row pairs one broken scene with the text its error must contain: the file, the object's
// path from the scene root joined with '/', and the reason. The nested row therefore expects
// 'P/C', not just 'C'.
TEST_F(SceneLoadTest, BadContentFailsWithFileAndObjectPath) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"objects": [{"name": "P", "children": [{"name": "C", "components": [{"type": "Nope"}]}]}]})",
         "scenes/Bad.json: object 'P/C': unknown component type 'Nope'"},
        {R"({"objects": [{"name": "P", "components": [{"type": "TestMarker", "sped": 1}]}]})",
         "scenes/Bad.json: object 'P': unknown field 'sped' of TestMarker"},
        {R"({"objects": [{"name": "P", "components": [{"type": "TestMarker", "speed": "fast"}]}]})",
         "scenes/Bad.json: object 'P': field 'speed': expected a finite number"},
        {R"({"objects": [{"name": "P", "components": [{"type": "TestMarker", "target": "Q/R"}]}]})",
         "scenes/Bad.json: object 'P': reference 'Q/R': no object at this path"},
        {R"({"objects": [{"name": "P", "components": [{"type": "TestMarker", "spawn": "NoSuchTemplate"}]}]})",
         "scenes/Bad.json: object 'P': unknown template 'NoSuchTemplate'"},
        {R"({"objects": [{"name": "P", "layer": "Nebula"}]})", "scenes/Bad.json: object 'P': unknown layer"},
        {R"({"objects": [{"name": "P", "colour": 1}]})", "scenes/Bad.json: object 'P': unknown key 'colour'"},
        {R"({"objects": [{"name": "P", "position": [1, 2]}]})",
         "scenes/Bad.json: object 'P': 'position' must be"},
        {R"({"objects": [ {"name": )", "scenes/Bad.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string err = LoadError(c.json);
        // Looks for a substring, so a message may carry more detail after the expected part, as
        // with the 'position' row, which stops at "must be".
        EXPECT_NE(err.find(c.expected), std::string::npos) << "got: " << err << "\nwanted: " << c.expected;
        // A failed load must leave nothing behind, not even the objects that were built before the
        // error was met.
        EXPECT_EQ(world().objectCount(), 0u);
    }
}

// An object freed because it, or a sibling in its tree, failed to build takes its id with it:
// a later "#id" override is an error, not a write into freed memory (ASan saw one before).
TEST_F(SceneLoadTest, IdOfAnObjectFreedAfterAnErrorNoLongerResolves) {
    // Both scenes use the id x only after its object is gone. In the second, D fails, so A is
    // freed along with C, and W, the next sibling, then asks for "#x/..", the parent of C.
    const char* scenes[] = {
        // The id'd child itself fails.
        R"({"objects": [{"name": "W", "template": "Drone",
            "children": [{"name": "C", "id": "x", "components": [{"type": "Nope"}]}],
            "overrides": [{"path": "#x", "name": "Renamed", "position": [1, 2, 3]}]}]})",
        // The id'd object is freed with its parent after a sibling below it fails.
        R"({"objects": [{"name": "R", "children": [
            {"name": "A", "children": [{"name": "C", "id": "x"}, {"name": "D", "components": [{"type": "Nope"}]}]},
            {"name": "W", "template": "Drone", "overrides": [{"path": "#x/..", "active": false}]}]}]})",
    };
    for (const char* json : scenes) {
        // The helper returns a single log line, yet both errors are looked for in it: loading has
        // to carry on after the first problem and report them together.
        std::string err = LoadError(json);
        EXPECT_NE(err.find("unknown component type 'Nope'"), std::string::npos) << err;
        EXPECT_NE(err.find("no object has the id 'x'"), std::string::npos) << err;
        EXPECT_EQ(world().objectCount(), 0u);
    }
}

// Instantiating outside a scene load runs Awake and OnEnable before the call returns, and leaves
// Start for the next frame.
TEST_F(SceneLoadTest, InstantiatedTemplateWakesAtOnceAndStartsNextFrame) {
    GameObject* go = Instantiate("Drone", Vector3{0, 0, 10}, Quaternion::identity());
    ASSERT_NE(go, nullptr);
    // The root finishes both of its hooks before the child begins. The exact comparison also
    // proves that no Start has run yet.
    EXPECT_EQ(events,
              (std::vector<std::string>{"drone.Awake", "drone.OnEnable", "gun.Awake", "gun.OnEnable"}));
    go->GetComponent<Marker>()->count = 4;  // before the first frame: Start sees it
    Frames(1);
    EXPECT_EQ(go->GetComponent<Marker>()->seenAtStart, 4);
    EXPECT_EQ(go->transform()->position(), (Vector3{0, 0, 10}));
    content.Write("templates/Broken.json",
                  R"({"name": "X", "components": [{"type": "TestMarker", "peer": "Missing"}]})");
    // An unresolved reference fails the whole call with null, and the log names the template's
    // file in the same form used for scenes.
    EXPECT_EQ(Instantiate("Broken"), nullptr);
    EXPECT_TRUE(
        log.Contains("templates/Broken.json: object 'X': reference 'Missing': no object at this path"));
    EXPECT_EQ(Instantiate("../scenes/A"), nullptr);
}

}  // namespace
