// The pool learns a template's scale and kind from the world's prototype, without building trees.
#include <gtest/gtest.h>

#include "flight/pool/PoolObjects.h"
#include "flight/projectiles/Projectile.h"
#include "platform/engine/data/TypeRegistry.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

// Global, so the test resets it before counting constructions.
int g_made = 0;
class MadeCounter : public Component {
public:
    KORVANE_COMPONENT(MadeCounter)
    MadeCounter() { ++g_made; }
};
RegisterType<MadeCounter> reg("PoolMadeCounter");

using PoolTemplateTest = test::WorldTest;

// A registered component that counts its constructions shows how often the template is really
// built. The facts come from a prototype the world keeps, so reading them three times leaves the
// counter at 1, not 3.
TEST_F(PoolTemplateTest, FactsComeFromThePrototypeBuiltOnce) {
    test::TempContent content;
    content.Write("templates/Shot.json", R"({"name": "Shot", "scale": [3, 3, 3],
        "components": [{"type": "Projectile"}, {"type": "PoolMadeCounter"}]})");
    g_made = 0;
    for (int i = 0; i < 3; ++i) {
        PoolTemplateFacts facts = ReadPoolTemplate("Shot");
        EXPECT_TRUE(facts.found);
        EXPECT_TRUE(facts.carriesProjectile);
        EXPECT_EQ(facts.localScale, (Vector3{3, 3, 3}));
    }
    EXPECT_EQ(g_made, 1);
    // A name with no template file is reported through the found flag.
    EXPECT_FALSE(ReadPoolTemplate("Nothing").found);
}

}  // namespace
