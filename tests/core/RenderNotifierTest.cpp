/*
 * Checks that a single RenderNotifier stays registered as the instance, calls its subscribers once
 * per rendered frame and clears the instance when it is destroyed.
 */
#include <gtest/gtest.h>

#include "core/RenderNotifier.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

class RenderNotifierTest : public test::WorldTest {};

TEST_F(RenderNotifierTest, OneNotifierCallsItsSubscribersAfterEachRender) {
    GameObject* cam = GameObject::Create("cam");
    cam->AddComponent<Camera>();
    auto* first = cam->AddComponent<RenderNotifier>();
    EXPECT_EQ(RenderNotifier::instance, first);

    GameObject* other = GameObject::Create("other");
    other->AddComponent<Camera>();
    // A Ref reads as null once its component is destroyed, where a raw pointer would dangle.
    Ref<RenderNotifier> second = other->AddComponent<RenderNotifier>();
    Frames(1);
    EXPECT_FALSE(second);                        // the duplicate removed itself ...
    EXPECT_EQ(RenderNotifier::instance, first);  // ... and left the first registered

    Frames(1);  // rendered with nobody listening: nothing to do
    int calls = 0;
    plat::Subscription token = first->postRenderNotification.Add([&] { ++calls; });
    Frames(2);
    EXPECT_EQ(calls, 2);
    // Resetting the token ends the subscription, so the third frame leaves the count at 2.
    token.Reset();
    Frames(1);
    EXPECT_EQ(calls, 2);

    Destroy(cam);
    Frames(1);
    EXPECT_EQ(RenderNotifier::instance, nullptr);
}

}  // namespace
