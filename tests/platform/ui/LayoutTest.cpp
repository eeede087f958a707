/*
 * Loads UI trees from JSON written to temporary content, then checks where rows land and which
 * methods clicks and drags reach. The fixture writes a row template and a menu scene that uses it
 * twice; calls wired in that data land on a registered test component, which records them as
 * strings. Tests load a scene first and then look objects up by path. The scroll view test builds
 * its tree in code instead, to check that clipped content takes no clicks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "support/TempContent.h"

using namespace plat;

namespace {

// Takes the calls that scene data wires to it.
class Receiver : public Behaviour {
public:
    KORVANE_COMPONENT(Receiver)
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    // The float is cut to a whole number, so 3 is recorded as "Ping 3".
    void PingWith(float f) { calls.push_back("Ping " + std::to_string(int(f))); }
};
// Registered during static initialisation, so the type can be found before a scene loads. Scene
// data uses the name given here, not the class name, and can wire only to methods bound here.
RegisterType<Receiver> reg("TestReceiver", [](TypeBuilder<Receiver>& t) {
    t.Bind("Ping", &Receiver::Ping);
    t.Bind("PingWith", &Receiver::PingWith);
});

class LayoutTest : public uitest::UiTest {
protected:
    LayoutTest() {
        // The button's target is a name inside the template, so each copy of the row has to reach
        // its own Label and not a neighbour's.
        content.Write("templates/TestRow.json", R"({
            "name": "Row",
            "components": [{"type": "RectTransform", "sizeDelta": [200, 40]},
                           {"type": "Button", "onClick": [{"target": "Label", "method": "Ping"}]}],
            "children": [{"name": "Label", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Text", "text": "<b>Row</b>"}, {"type": "TestReceiver"}]}]
        })");
        // The menu's scale of 0.01 makes 100 canvas units one world unit. List is 200 high and
        // centred, which puts its top edge at y = 100. Bots gives its value before the
        // whole-number flag and the range, so loading must not clamp too early against a range
        // that is not yet set.
        content.Write("scenes/TestMenu.json", R"({"objects": [
            {"name": "EventSystem", "components": [{"type": "EventSystem"}, {"type": "PointerInputModule", "maxRayDistance": 50}]},
            {"name": "Receiver", "components": [{"type": "TestReceiver"}]},
            {"name": "Menu", "position": [0, 0, 2], "scale": [0.01, 0.01, 0.01],
             "components": [{"type": "RectTransform", "sizeDelta": [400, 300]}, {"type": "Canvas", "renderMode": "WorldSpace"},
                            {"type": "ToggleGroup"}],
             "children": [
                {"name": "List", "components": [{"type": "RectTransform", "sizeDelta": [200, 200], "anchoredPosition": [-100, 0]},
                                                 {"type": "LayoutGroup", "spacing": 10, "padding": [0, 0, 5, 0]}],
                 "children": [{"name": "First", "template": "TestRow"}, {"name": "Second", "template": "TestRow"}]},
                {"name": "Go", "components": [
                    {"type": "RectTransform", "anchoredPosition": [150, 100], "sizeDelta": [80, 40]},
                    {"type": "Button", "interactable": true,
                     "onClick": [{"target": "Receiver", "method": "PingWith", "arg": 3}]}]},
                {"name": "Bots", "components": [
                    {"type": "RectTransform", "anchoredPosition": [100, 0], "sizeDelta": [100, 20]},
                    {"type": "Slider", "value": 7.6, "wholeNumbers": true, "minValue": 0, "maxValue": 4,
                     "onValueChanged": [{"target": "Receiver", "method": "PingWith"}]}]},
                {"name": "FF", "components": [{"type": "Toggle", "isOn": true, "group": "Menu"}]}
             ]}
        ]})");
    }
    test::TempContent content;
};

TEST_F(LayoutTest, TemplatesInALayoutGroupLineUpAndGoCleanly) {
    ASSERT_TRUE(LoadScene("TestMenu"));
    auto* group = ui.Get<LayoutGroup>("Menu/List");
    ASSERT_NE(group, nullptr);
    GameObject* third = Instantiate("TestRow", group->transform());
    ASSERT_NE(third, nullptr);
    third->set_name("Third");
    // The new row is placed by the layout as the frame runs, so its corners are read only after
    // this.
    Frames(1);

    // Hung below each other from the group's top edge, in sibling order.
    auto top = [](const char* path) {
        // Corner 1 is a top corner. Multiplying by 100 undoes the menu's scale.
        Vector3 c[4];
        GameObject::Find(path)->GetComponent<RectTransform>()->GetWorldCorners(c);
        return c[1].y * 100;  // canvas units
    };
    // The 5 is the top padding and 50 is the step from row to row: 40 of height plus 10 of
    // spacing. The three tops are 95, 45 and -5.
    EXPECT_NEAR(top("Menu/List/First"), 100 - 5, 1e-3f);
    EXPECT_NEAR(top("Menu/List/Second"), 100 - 5 - 50, 1e-3f);
    EXPECT_NEAR(top("Menu/List/Third"), 100 - 5 - 100, 1e-3f);
    EXPECT_EQ(ui.TextOf("Menu/List/Third"), "Row");

    ASSERT_TRUE(ui.Click("Menu/List/Third"));
    auto* label = GameObject::Find("Menu/List/Third/Label")->GetComponent<Receiver>();
    EXPECT_EQ(label->calls, (std::vector<std::string>{"Ping"}));  // its own label, wired inside the template

    // Destroyed while the pointer is on it: it goes, the rest close up, nothing dangles.
    size_t before = world().objectCount();
    ASSERT_TRUE(ui.Hover("Menu/List/Second"));
    // A Ref tests false once its object is destroyed, which a raw pointer could not tell.
    Ref<GameObject> second(GameObject::Find("Menu/List/Second"));
    Destroy(second.get());
    Frames(2);
    EXPECT_FALSE(second);
    // A row is two objects, Row and its child Label, and both must go.
    EXPECT_EQ(world().objectCount(), before - 2);
    EXPECT_EQ(group->transform()->childCount(), 2);
    // Third moves up by one step, from -5 to 45.
    EXPECT_NEAR(top("Menu/List/Third"), 100 - 5 - 50, 1e-3f);
    // The row that moved up is under the pointer now.
    GameObject* over = ui.module().pointer().pointerEnter.get();
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(over->transform()->IsChildOf(third->transform()));
    ASSERT_TRUE(ui.Click("Menu/List/Third"));
    EXPECT_EQ(label->calls.size(), 2u);
}

TEST_F(LayoutTest, SceneFieldsAndWiredCallsLoad) {
    ASSERT_TRUE(LoadScene("TestMenu"));
    EXPECT_FLOAT_EQ(ui.module().maxRayDistance, 50);
    auto* bots = ui.Get<Slider>("Menu/Bots");
    EXPECT_FLOAT_EQ(bots->value(), 4);  // 7.6 within 0..4, whole: whatever order the file gave them
    auto* ff = ui.Get<Toggle>("Menu/FF");
    EXPECT_TRUE(ff->isOn());
    // The data names the object Menu; the toggle ends up with the ToggleGroup component on that
    // object.
    EXPECT_EQ(ff->group(), GameObject::Find("Menu")->GetComponent<ToggleGroup>());

    auto* receiver = ui.Get<Receiver>("Receiver");
    ASSERT_TRUE(ui.Click("Menu/Go"));
    ASSERT_TRUE(ui.SetSlider("Menu/Bots", 1));
    // The button passes the fixed arg from its data, 3. The slider's call has no arg, so it passes
    // the new value, 1.
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Ping 3", "Ping 1"}));

    // A call to a method nobody has is logged, not thrown.
    auto* go = ui.Get<Button>("Menu/Go");
    // The scene has already loaded with a good name, so only the lookup made at the click can meet
    // the bad one.
    go->clickCalls[0].method = "Pong";
    ASSERT_TRUE(ui.Click("Menu/Go"));
    EXPECT_TRUE(log.Contains("No method 'Pong' on 'Receiver'"));
}

TEST_F(LayoutTest, AWiredCallToAMethodNobodyHasIsALoadErrorNamingWhatIsThere) {
    content.Write("scenes/BadCall.json", R"({"objects": [
        {"name": "Receiver", "components": [{"type": "TestReceiver"}]},
        {"name": "Go", "components": [{"type": "RectTransform"},
            {"type": "Button", "onClick": [{"target": "Receiver", "method": "Pong"}]}]}]})");
    // With the bad name in the file itself the load fails, and the log lists the methods the
    // target does have with their parameter types.
    EXPECT_FALSE(LoadScene("BadCall"));
    EXPECT_TRUE(log.Contains(
        "no component of 'Receiver' has a method 'Pong' (TestReceiver: Ping(), PingWith(float))"));
}

TEST_F(LayoutTest, ScrollViewShowsOnlyWhatIsInsideIt) {
    Canvas* c = MakeCanvas("C", {0, 0, 2});
    auto* view = Make<ScrollView>(c, "Log", {}, {200, 100});
    auto* contentRt = RectTransform::Of(GameObject::Create("Content"));
    contentRt->transform()->SetParent(view->transform(), false);
    // Content takes the view's width and hangs from its top edge. It is 300 high in a view of 100,
    // which leaves 200 to scroll.
    contentRt->SetAnchors({0, 1}, {1, 1});
    contentRt->set_pivot({0.5f, 1});
    contentRt->set_sizeDelta({0, 300});
    view->content = contentRt;
    auto* lower = Make<Button>(contentRt, "Lower", {}, {200, 40});
    lower->rectTransform()->SetAnchors({0.5f, 0}, {0.5f, 0});
    lower->rectTransform()->set_pivot({0.5f, 0});  // the last line at the content's bottom
    int clicks = 0;
    auto listening = lower->onClick.Add([&] { ++clicks; });

    // At the top the view shows content from 0 to 100 below the content's top edge, while Lower
    // lies from 260 to 300.
    view->ScrollToTop();
    Vector3 at = lower->rectTransform()->worldCenter();
    // The ray starts one unit in front of the button's centre and points straight at it, so it
    // would hit if the view did not clip.
    ui.module().SetPointer(PointerSource::FromRay(Ray(at - Vector3::forward(), Vector3::forward())));
    Frames(1);
    Press();
    Release();
    EXPECT_EQ(clicks, 0);  // scrolled out of view, below the window
    view->ScrollToBottom();
    // 300 of content less 100 of view.
    EXPECT_FLOAT_EQ(contentRt->anchoredPosition().y, 200);
    EXPECT_TRUE(ui.Click("C/Log/Content/Lower"));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
