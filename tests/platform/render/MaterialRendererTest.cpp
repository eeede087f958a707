/*
 * Checks how materials are loaded and shared, how renderers hold them, and how the render system
 * lists the renderers. The fixture writes a small set of material files into temporary content,
 * and the tests reach them by name through Material::Find, Material::Load or scene JSON. Materials
 * are shared assets until a renderer is asked for its own copy, so several checks compare pointers
 * as well as values. Draw order is checked apart from that, by switching renderers off and on and
 * destroying some of them.
 */
#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TrailRenderer.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"
#include <nlohmann/json.hpp>

using namespace plat;

namespace {

class MaterialRendererTest : public test::WorldTest {
protected:
    MaterialRendererTest() {
        // The files are written in the constructor, so they are in place before a test body asks
        // for a material.
        content.Write("resources/Textures/beam.png", rendertest::PngHeader(256, 64));
        content.Write("resources/Materials/Hull.json", R"({
          "shader": "Standard",
          "colors": {"_Color": [0.5, 0.5, 1], "_EmissionColor": "#FF000080"},
          "floats": {"_Glossiness": 0.25},
          "vectors": {"_Wind": [1, 2, 3, 4]},
          "textures": {"_MainTex": {"texture": "Textures/beam", "offset": [0.5, 0], "scale": [0.2, 0.2]}}
        })");
        content.Write("resources/Materials/Hull_PC.json", R"({"colors": {"_Color": [1, 1, 1]}})");
        // The texture named here is not written, so loading this material has to fail.
        content.Write("resources/Materials/Broken.json", R"({"textures": {"_MainTex": "Textures/none"}})");
    }
    test::TempContent content;
};

TEST_F(MaterialRendererTest, MaterialPropertiesFromContent) {
    // Find takes the bare name and Load the path under resources; both must lead to the same
    // object.
    auto hull = Material::Find("Hull");
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull, Material::Load("Materials/Hull"));  // one shared asset
    EXPECT_EQ(hull->name, "Hull");
    // _Color gives three components, so alpha defaults to 1.
    EXPECT_EQ(hull->color(), (Color{0.5f, 0.5f, 1, 1}));
    // The last two hex digits are the alpha: 80 is 128, so 128 / 255.
    EXPECT_EQ(hull->GetColor("_EmissionColor"), (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_FLOAT_EQ(hull->GetFloat("_Glossiness"), 0.25f);
    EXPECT_FLOAT_EQ(hull->GetVector("_Wind").w, 4);
    ASSERT_NE(hull->mainTexture(), nullptr);
    EXPECT_EQ(hull->mainTexture()->width(), 256);
    EXPECT_EQ(hull->mainTexture()->height(), 64);
    EXPECT_FLOAT_EQ(hull->mainTextureOffset().x, 0.5f);
    EXPECT_FLOAT_EQ(hull->GetTextureScale("_MainTex").y, 0.2f);
    EXPECT_FALSE(hull->HasProperty("_TintColor"));
    EXPECT_EQ(hull->GetTextureScale("_DetailTex").x, 1);  // unset textures are unscaled

    // This must come before Broken is looked up, because that lookup logs an error and the count
    // would no longer be 0.
    EXPECT_EQ(Material::Find("Missing"), nullptr);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);  // probing for a variant is quiet
    EXPECT_EQ(Material::Find("Broken"), nullptr);
    EXPECT_TRUE(log.Contains("unknown texture 'Textures/none'"));
}

TEST_F(MaterialRendererTest, InstanceMaterialIsTheRenderersOwnCopy) {
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    auto hull = Material::Find("Hull");
    a->set_sharedMaterial(hull);
    b->set_sharedMaterial(hull);
    // The first call makes the copy and puts it in the renderer's slot, which is why
    // sharedMaterial returns it too from then on.
    auto mine = a->material();
    EXPECT_NE(mine, hull);
    EXPECT_EQ(mine->name, "Hull (Instance)");
    EXPECT_EQ(a->material(), mine);  // made once
    EXPECT_EQ(a->sharedMaterial(), mine);
    mine->SetColor("_Color", Color::red());
    mine->set_mainTextureOffset({0.875f, 0});
    // Both edits went to the copy, so the shared asset, and with it renderer B, keeps its values.
    EXPECT_EQ(hull->color(), (Color{0.5f, 0.5f, 1, 1}));
    EXPECT_FLOAT_EQ(hull->mainTextureOffset().x, 0.5f);
    EXPECT_EQ(b->sharedMaterial(), hull);
    // Swapping in another shared material drops the copy.
    a->set_sharedMaterials({Material::Find("Hull_PC"), hull});
    EXPECT_EQ(a->sharedMaterial()->name, "Hull_PC");
    // materials() makes copies as material() does: slot 1 was just given the shared Hull and comes
    // back as an instance. The check on slot 0 reads sharedMaterial, before this call has touched
    // the slots.
    EXPECT_EQ(a->materials()[1]->name, "Hull (Instance)");
}

TEST_F(MaterialRendererTest, SceneRenderersAndWorldBounds) {
    ASSERT_EQ(rendertest::Activate(R"({"objects": [
        {"name": "Ship", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "MeshRenderer", "material": "Hull", "bounds": {"center": [0, 0, 1], "size": [1, 2, 4]}}]},
        {"name": "Beam", "components": [{"type": "LineRenderer", "materials": ["Hull", "Materials/Hull_PC"], "enabled": false,
                                         "positions": [[0, 0, 0], [0, 0, 5], [0, 1, 9]], "startWidth": 0.5, "endColor": "#00FF00"}]}]})"),
              "");
    auto* ship = GameObject::Find("Ship")->GetComponent<MeshRenderer>();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->sharedMaterial(), Material::Find("Hull"));
    // Turned 90 degrees about y and doubled: local z becomes world x.
    Bounds b = ship->bounds();
    // The centre (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0) and moves by the ship's
    // position to (12, 0, 0). The size (1, 2, 4) doubles to (2, 4, 8), and the turn swaps x and z.
    EXPECT_EQ(b.center, (Vector3{12, 0, 0}));
    EXPECT_EQ(b.size(), (Vector3{8, 4, 2}));

    auto* beam = GameObject::Find("Beam")->GetComponent<LineRenderer>();
    ASSERT_NE(beam, nullptr);
    EXPECT_FALSE(beam->enabled());
    EXPECT_EQ(beam->positionCount(), 3);
    EXPECT_EQ(beam->GetPosition(2), (Vector3{0, 1, 9}));
    // A material may be given by name or by path; this list mixes the two.
    EXPECT_EQ(beam->sharedMaterials().size(), 2u);
    EXPECT_FLOAT_EQ(beam->startWidth, 0.5f);
    EXPECT_EQ(beam->endColor, Color::green());
    // Three positions make 0 to 2 the valid indices. Index 3 is logged and does not grow the line.
    beam->SetPosition(3, Vector3::one());  // out of range: refused
    EXPECT_TRUE(log.Contains("out of bounds"));
    EXPECT_EQ(beam->positionCount(), 3);

    std::string errors = rendertest::Activate(R"({"objects": [{"name": "X", "components": [
        {"type": "MeshRenderer", "material": "Nope"}, {"type": "LineRenderer", "bounds": {"centre": [0, 0, 0]}}]}]})");
    // Both components are wrong in one scene, and both reasons must be in the text: loading does
    // not end at the first error. The second one has a misspelt key, "centre", which is reported
    // under its field instead of being ignored.
    EXPECT_NE(errors.find("unknown material 'Nope'"), std::string::npos) << errors;
    EXPECT_NE(errors.find("field 'bounds'"), std::string::npos) << errors;
}

TEST_F(MaterialRendererTest, RenderListKeepsTheOrderEnabledAsRenderersLeaveAndReturn) {
    // Draw order follows the order renderers were enabled; leaving and coming back puts one last.
    std::vector<Renderer*> made;
    for (int i = 0; i < 5; ++i) {
        GameObject* go = GameObject::Create("R" + std::to_string(i));
        // One of the five is a trail, since trails are kept on a second list as well. The casts
        // are needed because the two branches of ?: have unrelated pointer types.
        made.push_back(i == 2 ? static_cast<Renderer*>(go->AddComponent<TrailRenderer>())
                              : static_cast<Renderer*>(go->AddComponent<MeshRenderer>()));
    }
    // Held by reference, so later calls see the list as it then stands.
    const RenderSystem& frame = world().System<RenderSystem>();
    EXPECT_EQ(frame.renderers(), made);
    made[1]->set_enabled(false);
    made[3]->gameObject()->SetActive(false);
    made[1]->set_enabled(true);
    made[1]->set_enabled(true);  // once on the list, however often enabled
    // R1 left and came back, so it moved behind R4; R3 is still inactive and absent.
    EXPECT_EQ(frame.renderers(), (std::vector<Renderer*>{made[0], made[2], made[4], made[1]}));
    // The trail goes with its object, off both lists; the frame that follows walks what is left.
    DestroyImmediate(made[2]->gameObject());
    // From here on made[0] and made[2] point at destroyed renderers and must not be used.
    DestroyImmediate(made[0]->gameObject());
    world().Step(1.0f / 72);
    EXPECT_EQ(frame.renderers(), (std::vector<Renderer*>{made[4], made[1]}));
    // Activating the object counts as enabling its renderer, so R3 goes to the end and does not
    // get its old place back.
    made[3]->gameObject()->SetActive(true);
    EXPECT_EQ(frame.renderers(), (std::vector<Renderer*>{made[4], made[1], made[3]}));
}

}  // namespace
