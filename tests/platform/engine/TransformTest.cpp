#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "support/TestWorld.h"

using namespace plat;

namespace {

class TransformTest : public test::WorldTest {
protected:
    Transform* Make(const std::string& name, Transform* parent = nullptr) {
        Transform* t = GameObject::Create(name)->transform();
        if (parent) t->SetParent(parent, false);
        return t;
    }
    static std::vector<std::string> Names(const Transform* t) {
        std::vector<std::string> out;
        for (Transform* c : t->children()) out.push_back(c->gameObject()->name());
        return out;
    }
};

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Median over paired runs of how much slower `slow` is than `fast`.
template <class A, class B>
double MedianRatio(A&& slow, B&& fast) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    for (int i = 0; i < 15; ++i) {
        auto t0 = Clock::now();
        slow();
        auto t1 = Clock::now();
        fast();
        auto t2 = Clock::now();
        ratios.push_back(std::chrono::duration<double>(t1 - t0).count() /
                         std::max(1e-9, std::chrono::duration<double>(t2 - t1).count()));
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

TEST_F(TransformTest, SiblingOrderSurvivesRemovalsFromTheMiddle) {
    Transform* p = Make("p");
    Transform* elsewhere = Make("elsewhere");
    for (const char* n : {"a", "b", "c", "d", "e", "f"}) Make(n, p);
    Transform* b = p->GetChild(1);
    Transform* d = p->GetChild(3);
    b->SetParent(elsewhere);
    d->SetParent(elsewhere);
    EXPECT_EQ(p->childCount(), 4);
    EXPECT_EQ(p->GetChild(1)->gameObject()->name(), "c");
    EXPECT_EQ(p->GetChild(3)->gameObject()->name(), "f");
    EXPECT_EQ(p->GetChild(4), nullptr);
    EXPECT_EQ(p->Find("e")->GetSiblingIndex(), 2);
    EXPECT_EQ(p->Find("d"), nullptr);
    d->SetParent(p);  // back at the end
    EXPECT_EQ(Names(p), (std::vector<std::string>{"a", "c", "e", "f", "d"}));
    Transform* a = p->GetChild(0);
    a->SetParent(elsewhere);
    p->Find("f")->SetAsFirstSibling();
    EXPECT_EQ(Names(p), (std::vector<std::string>{"f", "c", "e", "d"}));
    p->Find("c")->SetSiblingIndex(2);
    EXPECT_EQ(Names(p), (std::vector<std::string>{"f", "e", "c", "d"}));
    for (int i = 0; i < p->childCount(); ++i) EXPECT_EQ(p->GetChild(i)->GetSiblingIndex(), i);
    EXPECT_EQ(Names(elsewhere), (std::vector<std::string>{"b", "a"}));

    // A child destroyed out of the middle leaves no gap either.
    Destroy(p->Find("e")->gameObject());
    Frames(1);
    EXPECT_EQ(Names(p), (std::vector<std::string>{"f", "c", "d"}));
}

TEST_F(TransformTest, CachedWorldPosesFollowChangesAnywhereUpTheChain) {
    Transform* root = Make("root");
    Transform* mid = Make("mid", root);
    Transform* leaf = Make("leaf", mid);
    root->set_localPosition({10, 0, 0});
    mid->set_localPosition({0, 5, 0});
    mid->set_localScale({2, 1, 1});
    leaf->set_localPosition({1, 0, 0});
    ExpectNear(leaf->position(), {12, 5, 0});
    const unsigned long long before = leaf->version();

    root->set_localRotation(Quaternion::Euler(0, 90, 0));  // +x turns to -z
    ExpectNear(leaf->position(), {10, 5, -2});
    EXPECT_GT(leaf->version(), before);
    ExpectNear(leaf->forward(), {1, 0, 0});
    ExpectNear(leaf->lossyScale(), {2, 1, 1});

    // Each level reads its own cache: a read in the middle must not leave the leaf stale.
    ExpectNear(mid->position(), {10, 5, 0});
    root->set_position({0, 0, 0});
    ExpectNear(leaf->position(), {0, 5, -2});
    ExpectNear(leaf->InverseTransformPoint({0, 5, -2}), {0, 0, 0});
    ExpectNear(mid->InverseTransformPoint(leaf->position()), {1, 0, 0});
    leaf->set_position({3, 3, 3});
    ExpectNear(leaf->position(), {3, 3, 3});
    ExpectNear(mid->TransformPoint(leaf->localPosition()), {3, 3, 3});

    // Reparenting keeps the world pose and adds the new chain's versions.
    leaf->SetParent(nullptr);
    ExpectNear(leaf->position(), {3, 3, 3});
    const unsigned long long alone = leaf->version();
    leaf->SetParent(root);
    ExpectNear(leaf->position(), {3, 3, 3});
    EXPECT_EQ(leaf->version(), root->version() + alone + 1);
}

// Taking a child out of a long sibling list costs about what it costs from a short one. Both
// sides move as many distinct transforms out of as many in all, so caches treat them alike and
// only the length of the sibling list differs.
TEST_F(TransformTest, ReparentingIsIndependentOfTheSiblingCount) {
    Transform* big = Make("big");
    Transform* out = Make("out");
    std::vector<Transform*> many, few;
    for (int i = 0; i < 20000; ++i) many.push_back(Make("m", big));
    for (int f = 0; f < 2000; ++f) {
        Transform* small = Make("small");
        for (int i = 0; i < 10; ++i) few.push_back(Make("f", small));
    }
    constexpr int kMoves = 200;
    size_t next = 0;
    auto moveFrom = [&](std::vector<Transform*>& list, size_t at) {
        for (int i = 0; i < kMoves; ++i) {
            Transform* t = list[(at + size_t(i) * 37) % list.size()];
            Transform* home = t->parent();
            t->SetParent(out, false);
            t->SetParent(home, false);
        }
    };
    const double ratio = MedianRatio([&] { moveFrom(many, next += 101); }, [&] { moveFrom(few, next += 101); });
    EXPECT_LT(ratio, 10.0) << "out of 20000 siblings vs out of 10";
    EXPECT_EQ(big->childCount(), 20000);
}

// Reading the pose of a deep leaf costs about what reading a root's does.
TEST_F(TransformTest, WorldPoseReadsDoNotWalkToTheRoot) {
    Transform* t = Make("top");
    Transform* top = t;
    for (int i = 0; i < 300; ++i) {
        t = Make("n", t);
        t->set_localPosition({0, 1, 0});
    }
    Transform* leaf = t;
    volatile float sink = 0;
    auto reads = [&sink](Transform* x) {
        for (int i = 0; i < 2000; ++i) sink = sink + x->position().y + x->rotation().w;
    };
    ExpectNear(leaf->position(), {0, 300, 0});
    const double ratio = MedianRatio([&] { reads(leaf); }, [&] { reads(top); });
    EXPECT_LT(ratio, 10.0) << "300 levels deep vs a root";
}

}  // namespace
