// Every scene and template the game ships builds without an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/scene/Content.h"
#include "platform/engine/scene/SceneBuilder.h"
#include "platform/engine/scene/Templates.h"
#include "support/TestWorld.h"
#include <nlohmann/json.hpp>

using namespace plat;

namespace {

// Collects the stems of the .json files in a content folder, and the tests then build each one by
// name, scenes through SceneBuilder and templates through Templates and Instantiate. A file added
// to either folder is covered without a change here. A folder that can't be opened gives an empty
// list, not an exception, so both tests assert first that they have something to build.
std::vector<std::string> Stems(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(Content::Dir() + "/" + folder, ec)) {
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    }
    return out;
}

using ContentTest = test::WorldTest;

TEST_F(ContentTest, EveryShippedSceneBuilds) {
    const auto scenes = Stems("scenes");
    ASSERT_FALSE(scenes.empty());
    for (const std::string& name : scenes) {
        std::string text;
        ASSERT_TRUE(Content::ReadFile(Content::Dir() + "/scenes/" + name + ".json", text)) << name;
        Json doc = Json::parse(text, nullptr, false, /*ignore_comments=*/true);
        ASSERT_FALSE(doc.is_discarded()) << name << " is not valid JSON";
        LoadContext ctx("scenes/" + name + ".json");
        std::vector<std::unique_ptr<GameObject>> roots;
        // An EXPECT, so a scene that fails is reported with its context's errors and the loop
        // still frees its roots and goes on to the next scene.
        EXPECT_TRUE(SceneBuilder::BuildScene(doc, ctx, roots, nullptr)) << ctx.AllErrors();
        SceneBuilder::DeleteTrees(roots);
    }
}

TEST_F(ContentTest, EveryShippedTemplateBuilds) {
    const auto templates = Stems("templates");
    ASSERT_FALSE(templates.empty()) << "no templates under " << Content::Dir() << "/templates";
    for (const std::string& name : templates) {
        // Emptied for each template, so that a line found below belongs to this name. Whatever its
        // level, a line logged while loading the prototype fails the test.
        log.Clear();
        EXPECT_NE(Templates::Prototype(name), nullptr) << name;
        for (auto& l : log.lines()) ADD_FAILURE() << l.message;
        GameObject* go = Instantiate(name);
        EXPECT_NE(go, nullptr) << name;
        if (go) DestroyImmediate(go);
    }
}

}  // namespace
