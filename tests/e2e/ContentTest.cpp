// Every scene and template the game ships builds without an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Content.h"
#include "platform/engine/SceneBuilder.h"
#include "platform/engine/Templates.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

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
        Json doc = Json::parse(text, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << name << " is not valid JSON";
        LoadContext ctx("scenes/" + name + ".json");
        std::vector<std::unique_ptr<GameObject>> roots;
        EXPECT_TRUE(SceneBuilder::BuildScene(doc, ctx, roots, nullptr)) << ctx.AllErrors();
        SceneBuilder::DeleteTrees(roots);
    }
}

TEST_F(ContentTest, EveryShippedTemplateBuilds) {
    for (const std::string& name : Stems("templates")) {
        const Json* tj = Templates::Get(name);
        ASSERT_NE(tj, nullptr) << name;
        LoadContext ctx("templates/" + name + ".json");
        auto root = SceneBuilder::BuildObject(*tj, ctx, "", true);
        if (root && ctx.ok()) ctx.RunDeferred();
        EXPECT_TRUE(root && ctx.ok()) << ctx.AllErrors();
        SceneBuilder::DeleteTree(std::move(root));
    }
}

}  // namespace
