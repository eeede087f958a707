// Hostile content ends in a load error naming the file and the object; the game goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/engine/data/TypeRegistry.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"
#include <nlohmann/json.hpp>

using namespace plat;

namespace {

class Thrower : public Component {
public:
    KORVANE_COMPONENT(Thrower)
};

// Asking the JSON library for a string where the file has a number throws a type_error. The
// exception leaves this loader, so the scene load has to catch it and turn it into an ordinary
// error.
RegisterType<Thrower> reg("LimitsThrower", [](TypeBuilder<Thrower>& t) {
    t.Custom("name", [](Thrower&, const Json& j, LoadContext&) { return j.get<std::string>().empty(); });
});

// Repeats whole opening and closing pieces around an optional core: Nested(2, "[", "]") gives
// "[[]]".
std::string Nested(int depth, const std::string& open, const std::string& close,
                   const std::string& inner = "") {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

class ContentLimitsTest : public test::WorldTest {
protected:
    // Only writes the good scene; a test has to load it before it calls LoadOver, which expects it
    // to be active.
    ContentLimitsTest() { content.Write("scenes/Good.json", R"({"objects": [{"name": "Keep"}]})"); }
    // Loads the bad scene over a good one; the error line, and the good scene must stay.
    std::string LoadOver(const std::string& sceneJson) {
        content.Write("scenes/Bad.json", sceneJson);
        // Leaves only this load's messages, so the first error found below belongs to it.
        log.Clear();
        EXPECT_FALSE(LoadScene("Bad"));
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Good");
        EXPECT_NE(GameObject::Find("Keep"), nullptr);
        for (auto& l : log.lines()) {
            if (l.level == LogLevel::Error) return l.message;
        }
        return "";
    }
    test::TempContent content;
};

TEST_F(ContentLimitsTest, DeepNestingAndThrowingLoadersFailTheirSceneOnly) {
    ASSERT_TRUE(LoadScene("Good"));
    struct Case {
        std::string json;
        const char* expected;
    };
    // Each child adds two levels of JSON, an object and an array. Sixty children with the scene
    // around them and the leaf inside make 123 levels, below the limit of 128, so it is the limit
    // of 48 on children that must stop this one.
    const std::string deepChild = Nested(60, R"({"name": "N", "children": [)", "]}", R"({"name": "Leaf"})");
    const Case cases[] = {
        {R"({"objects": [)" + Nested(20000, R"({"children": [)", "]}") + "]}",
         "scenes/Bad.json: not valid JSON: line 1, column "},
        {R"({"objects": [{"name": "P", "layer": )" + Nested(100000, "[", "]") + "}]}",
         "nested deeper than 128 levels"},
        {R"({"objects": [], "settings": )" + Nested(100000, "[", "]") + "}", "nested deeper than 128 levels"},
        {R"({"objects": [)" + deepChild + "]}", "children nested deeper than 48 levels"},
        {R"({"objects": [], "settings": 3})", "'settings' must be an object"},
        {R"({"objects": [{"name": "P", "components": [{"type": "LimitsThrower", "name": 0}]}]})",
         "scenes/Bad.json: object 'P': field 'name': [json.exception.type_error"},
    };
    for (const Case& c : cases) {
        std::string err = LoadOver(c.json);
        // The message is cut to 300 characters so that a failure does not flood the output.
        EXPECT_NE(err.find(c.expected), std::string::npos)
            << "got: " << err.substr(0, 300) << "\nwanted: " << c.expected;
    }
}

TEST_F(ContentLimitsTest, TemplateReaderTakesOnlyRegularFiles) {
    // The folder has to exist first, since mkfifo does not create parent directories.
    std::filesystem::create_directories(content.dir() + "/templates");
    // Opening a pipe that nobody writes to blocks, and reading /dev/zero never reaches an end. A
    // reader that took either for a file would hang the test, so both must be refused by their
    // kind.
    ASSERT_EQ(mkfifo((content.dir() + "/templates/Fifo.json").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", content.dir() + "/templates/Zero.json");
    for (const char* name : {"Fifo", "Zero"}) {
        log.Clear();
        EXPECT_EQ(Instantiate(name), nullptr) << name;
        EXPECT_TRUE(
            log.Contains(std::string("templates/") + name + ".json: not found, or not a readable file"))
            << name;
    }
}

}  // namespace
