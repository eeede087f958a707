/*
 * Checks that sky and ambient light go with the loaded scene, that quality values are brought to a
 * supported step, and that a camera raises onPostRender once per frame while enabled. The scene
 * test writes JSON to temporary content, loads scenes by name and reads the outcome through static
 * getters, so the order of the loads matters: each one replaces what the one before had set.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

class SettingsTest : public test::WorldTest {};

TEST_F(SettingsTest, EachSceneStartsWithItsOwnSkyAndAmbientLight) {
    test::TempContent content;
    content.Write("resources/SkyBoxes/Vespera.json", R"({"shader": "Skybox/Cubemap"})");
    content.Write("resources/SkyBoxes/Menu.json", R"({"shader": "Skybox/Cubemap"})");
    content.Write(
        "scenes/Deep.json",
        R"({"objects": [], "settings": {"render": {"skybox": "SkyBoxes/Vespera", "ambientLight": [0.1, 0.2, 0.3]}}})");
    content.Write("scenes/Plain.json", R"({"objects": []})");
    content.Write("scenes/Bad.json",
                  R"({"objects": [], "settings": {"render": {"skybox": "SkyBoxes/Gone"}}})");

    ASSERT_TRUE(LoadScene("Deep"));
    ASSERT_NE(RenderSettings::skybox(), nullptr);
    EXPECT_EQ(RenderSettings::skybox()->name, "Vespera");
    EXPECT_EQ(RenderSettings::ambientLight(), (Color{0.1f, 0.2f, 0.3f, 1}));
    RenderSettings::set_skybox(Material::Find("SkyBoxes/Menu"));
    EXPECT_EQ(RenderSettings::skybox()->name, "Menu");

    ASSERT_TRUE(LoadScene("Plain"));
    EXPECT_EQ(RenderSettings::skybox(), nullptr);  // the change went with its scene
    // A skybox that names no material does not stop the load: the scene starts without a sky and
    // the log names the missing path.
    ASSERT_TRUE(LoadScene("Bad"));
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
    EXPECT_TRUE(log.Contains("unknown skybox material \"SkyBoxes/Gone\""));
}

TEST_F(SettingsTest, QualityValuesAreKeptInRange) {
    struct Case {
        // Values drop to the nearest of 0, 2, 4 and 8 below them: 3 gives 2, 6 gives 4, 16 stops
        // at 8, and -1 ends at 0.
        int set, aa;
    } aa[] = {{0, 0}, {1, 0}, {2, 2}, {3, 2}, {4, 4}, {6, 4}, {8, 8}, {16, 8}, {-1, 0}};
    for (auto c : aa) {
        QualitySettings::set_antiAliasing(c.set);
        EXPECT_EQ(QualitySettings::antiAliasing(), c.aa) << c.set;
    }
    QualitySettings::set_masterTextureLimit(1);
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 1);
    QualitySettings::set_masterTextureLimit(9);
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 3);
}

TEST_F(SettingsTest, EnabledCamerasRaisePostRenderEachFrame) {
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    int rendered = 0;
    auto listening = cam->onPostRender.Add([&](Camera* c) {
        EXPECT_EQ(c, cam);
        ++rendered;
    });
    Frames(3);
    cam->set_enabled(false);
    Frames(2);
    // Three frames enabled count three, and the two after set_enabled(false) add none.
    EXPECT_EQ(rendered, 3);
}

}  // namespace
