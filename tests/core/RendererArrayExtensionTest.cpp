/*
 * Checks that ComputeBounds merges the world-space boxes of a list of renderers, and returns a
 * zero box at the origin for an empty list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/RendererArrayExtension.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

class ComputeBoundsTest : public test::WorldTest {
protected:
    Renderer* MakeBox(Vector3 position, Vector3 size) {
        GameObject* go = GameObject::Create("box");
        go->transform()->set_position(position);
        auto* r = go->AddComponent<MeshRenderer>();
        r->localBounds = Bounds({}, size);
        return r;
    }
};

TEST_F(ComputeBoundsTest, EnclosesEveryRendererInWorldSpace) {
    EXPECT_EQ(RendererArrayExtension::ComputeBounds({}).center, Vector3::zero());
    EXPECT_EQ(RendererArrayExtension::ComputeBounds({}).size(), Vector3::zero());

    // One box away from the origin shows that the merge does not start from a zero box, which
    // would stretch the minimum x from 9 to 0.
    Renderer* a = MakeBox({10, 0, 0}, {2, 2, 2});
    const Bounds one = RendererArrayExtension::ComputeBounds(std::vector<Renderer*>{a});
    EXPECT_EQ(one.center, (Vector3{10, 0, 0}));
    EXPECT_EQ(one.size(), (Vector3{2, 2, 2}));

    Renderer* b = MakeBox({-4, 6, 0}, {2, 4, 2});
    const Bounds both = RendererArrayExtension::ComputeBounds(std::vector<Renderer*>{a, b});
    // In x, a spans 9 to 11 and b -5 to -3; in y, -1 to 1 and 4 to 8. Together that gives -5 to 11
    // and -1 to 8.
    EXPECT_EQ(both.min(), (Vector3{-5, -1, -1}));
    EXPECT_EQ(both.max(), (Vector3{11, 8, 1}));
}

}  // namespace
