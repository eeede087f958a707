/*
 * Checks the shapes a tween can follow: point routes walked by length, splines with direction
 * points, and keyed curves. The first three tests compare the maths with values that can be worked
 * out by hand, and one of them also places a GameObject on a route. The last test sends curves
 * through JSON: SceneBuilder fills a registered component by field name, the scene is activated,
 * and the loaded curves are evaluated. Malformed fields then take the same way in, and their
 * messages are looked up in the LoadContext.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/scene/SceneBuilder.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Path.h"
#include "platform/tween/Spline.h"
#include "platform/tween/Tween.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"
#include <nlohmann/json.hpp>

using namespace plat;

namespace {

// Takes one curve written inline in the JSON and one named by a resource path, so the load test
// covers both forms.
class CurveHolder : public Behaviour {
public:
    KORVANE_COMPONENT(CurveHolder)
    AnimationCurve turnResponse;
    AnimationCurve bigAvoidResponse;
};
// A namespace-scope object, so the type is registered before the tests run and the loader can
// resolve "CurveHolder". The strings passed to Field are the JSON keys used in the test data.
RegisterType<CurveHolder> reg("CurveHolder", [](TypeBuilder<CurveHolder>& t) {
    t.Field("turnResponse", &CurveHolder::turnResponse);
    t.Field("bigAvoidResponse", &CurveHolder::bigAvoidResponse);
});

class PathCurveTest : public test::WorldTest {};

TEST_F(PathCurveTest, PathPlacesByLengthThroughEveryPoint) {
    const std::vector<Vector3> route = {{0, 0, 0}, {10, 0, 0}, {10, 0, 40}, {60, 20, 40}};
    EXPECT_EQ(Tween::PointOnPath(route, 0), route.front());
    EXPECT_EQ(Tween::PointOnPath(route, 1), route.back());
    // A fraction past 1 holds at the last point. An empty route gives the zero vector, and a
    // single point gives itself.
    EXPECT_EQ(Tween::PointOnPath(route, 7), route.back());
    EXPECT_EQ(Tween::PointOnPath({}, 0.5f), Vector3::zero());
    EXPECT_EQ(Tween::PointOnPath({{3, 4, 5}}, 0.5f), (Vector3{3, 4, 5}));

    // Equal fractions are equal distances along the curve, however unevenly the points lie.
    const float length = Path::Length(route);
    // The straight legs measure 10, 40 and sqrt(50² + 20²) ≈ 53.85. A curve that bends through the
    // same points has to be longer than their sum.
    EXPECT_GT(length, 10 + 40 + 53.8f);
    Vector3 prev = route.front();
    float nearest[4] = {1e9f, 1e9f, 1e9f, 1e9f};
    for (int i = 1; i <= 200; ++i) {
        const Vector3 p = Tween::PointOnPath(route, float(i) / 200);
        // Each of the 200 steps must cover the same distance within 5%. The tolerance also absorbs
        // the chord between two samples being a little shorter than the arc.
        EXPECT_NEAR((p - prev).magnitude(), length / 200, length / 200 * 0.05f) << i;
        for (int k = 0; k < 4; ++k) nearest[k] = std::min(nearest[k], (p - route[size_t(k)]).magnitude());
        prev = p;
    }
    // Samples lie about length / 200 apart, so an inner route point on the curve is roughly half a
    // step from one at most. A larger gap would mean the curve cuts past the point.
    for (float d : nearest) EXPECT_LT(d, length / 200);

    // Evenly spaced points on a line: the fraction is the share of the line.
    const std::vector<Vector3> line = {{0, 0, 0}, {0, 0, 100}, {0, 0, 200}};
    GameObject* go = GameObject::Create("PathTarget");
    Tween::PutOnPath(go->transform(), line, 0.3f);
    EXPECT_NEAR(go->transform()->position().z, 60, 0.01f);
    EXPECT_NEAR(go->transform()->position().x, 0, 1e-4f);
}

TEST_F(PathCurveTest, SplinePassesItsNodesHeadingToTheirDirectionPoints) {
    Spline s;
    // Each node is a position and a direction point, both absolute: (100, 60, 0) seen from (100,
    // 50, 0) is straight up, hence the two up tangents below.
    s.nodes = {{{0, 0, 0}, {0, 10, 0}}, {{100, 50, 0}, {100, 60, 0}}};
    EXPECT_EQ(s.Sample(0), (Vector3{0, 0, 0}));
    EXPECT_EQ(s.Sample(1), (Vector3{100, 50, 0}));
    EXPECT_EQ(s.Tangent(0).normalized(), Vector3::up());
    EXPECT_EQ(s.Tangent(1).normalized(), Vector3::up());
    std::vector<Vector3> samples;
    // Five samples include both ends, at t = 0, 0.25, 0.5, 0.75 and 1, so index 2 is the middle
    // and index 4 the last node.
    s.SampleInto(samples, 5);
    ASSERT_EQ(samples.size(), 5u);
    EXPECT_EQ(samples[2], s.Sample(0.5f));
    EXPECT_EQ(samples[4], (Vector3{100, 50, 0}));
    // Three nodes: the middle one is passed at t = 0.5.
    s.nodes.push_back({{200, 0, 0}, {210, 0, 0}});
    EXPECT_EQ(s.Sample(0.5f), (Vector3{100, 50, 0}));
}

TEST_F(PathCurveTest, CurveEvaluatesHermitePiecesAndHoldsItsEnds) {
    AnimationCurve smooth({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    // 3 · 0.25² - 2 · 0.25³ = 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);  // flat tangents: smoothstep
    EXPECT_FLOAT_EQ(smooth.Evaluate(-3), 0);
    EXPECT_FLOAT_EQ(smooth.Evaluate(9), 1);
    AnimationCurve line = AnimationCurve::Linear(-1, -1, 1, 1);
    for (float x : {-1.0f, -0.3f, 0.0f, 0.8f}) EXPECT_NEAR(line.Evaluate(x), x, 1e-6f);
    // Tangents shape the piece: steep out of the first key, flat into the second.
    AnimationCurve steep({{0, 0, 0, 3}, {1, 1, 0, 0}});
    // The flat curve gives 0.5 here. The out tangent of 3 adds 3 · (t³ - 2t² + t), which at t =
    // 0.5 is 3 · 0.125 = 0.375.
    EXPECT_NEAR(steep.Evaluate(0.5f), 0.5f + 0.375f, 1e-6f);
    AnimationCurve keyed;
    // Keys arrive out of time order, and the second one at time 1 replaces the first, so two keys
    // remain and the value there is 20.
    keyed.AddKey({1, 10});
    keyed.AddKey({0, 0});
    keyed.AddKey({1, 20});
    EXPECT_EQ(keyed.length(), 2);
    EXPECT_FLOAT_EQ(keyed.Evaluate(1), 20);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
}

TEST_F(PathCurveTest, CurvesLoadFromFieldsAndResources) {
    test::TempContent content;
    content.Write("resources/Curves/Avoid.json", R"({"keys": [[0, 1], [1, 0]]})");
    LoadContext ctx("templates/Fighter.json");
    std::vector<std::unique_ptr<GameObject>> roots;
    SceneBuilder::BuildScene(
        Json::parse(R"({"objects": [{"name": "Fighter", "components": [{"type": "CurveHolder",
        "turnResponse": {"keys": [{"time": -1, "value": -1, "outTangent": 0}, {"time": 0, "value": 0, "inTangent": 2, "outTangent": 2},
                                  {"time": 1, "value": 1}]},
        "bigAvoidResponse": "Curves/Avoid"}]}]})"),
        ctx, roots, nullptr);
    // Stops here on a load error, since the lookups below would then dereference a missing object
    // or component.
    ASSERT_EQ(ctx.AllErrors(), "");
    world().ActivateScene(std::make_unique<Scene>("Test"), std::move(roots));
    auto* h = GameObject::Find("Fighter")->GetComponent<CurveHolder>();
    EXPECT_EQ(h->turnResponse.length(), 3);
    EXPECT_FLOAT_EQ(h->turnResponse.Evaluate(1), 1);
    // Keys given without tangents are flat: 1 - 0.15625 = 0.84375, where a straight line would
    // give 0.75.
    EXPECT_FLOAT_EQ(h->bigAvoidResponse.Evaluate(0.25f), 0.84375f);

    // json holds just the component's fields, and error is a fragment that must occur somewhere in
    // the collected messages.
    struct Case {
        const char* json;
        const char* error;
    } bad[] = {{R"({"turnResponse": {"keys": [{"time": 0}]}})", "needs \"time\" and \"value\""},
               {R"({"turnResponse": [{"time": 0, "value": 1, "slope": 2}]})", "unknown key field 'slope'"},
               {R"({"turnResponse": {"points": []}})", "unknown key 'points'"},
               {R"({"turnResponse": [[0]]})", "a key array is"},
               {R"({"bigAvoidResponse": "Curves/Nope"})", "unknown or bad curve 'Curves/Nope'"}};
    for (const Case& c : bad) {
        Json fields = Json::parse(c.json);
        fields["type"] = "CurveHolder";
        LoadContext bctx("templates/Bad.json");
        std::vector<std::unique_ptr<GameObject>> r;
        // Json::array is spelled out because nlohmann may read a one-element brace list as a copy
        // of that element instead of an array.
        SceneBuilder::BuildScene(
            Json{{"objects", Json::array({Json{{"name", "X"}, {"components", Json::array({fields})}}})}},
            bctx, r, nullptr);
        // These trees are never handed to the world, so each round deletes its own.
        SceneBuilder::DeleteTrees(r);
        EXPECT_NE(bctx.AllErrors().find(c.error), std::string::npos) << bctx.AllErrors();
    }
}

}  // namespace
