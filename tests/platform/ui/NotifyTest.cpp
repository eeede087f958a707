/*
 * Checks which changes to toggles, toggle groups, sliders and list boxes raise events and which
 * stay silent. Tests add a lambda that appends to a local list, change the control from code and
 * through simulated input, and compare the list with the exact sequence expected; one watches the
 * toggles' marks instead. Setting a value that is already there raises nothing, and the
 * WithoutNotify setters change state without an event.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTest.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

using namespace plat;

namespace {

class NotifyTest : public uitest::UiTest {
protected:
    NotifyTest() : canvas(MakeCanvas("C", {0, 0, 2})) {}
    Canvas* canvas;
};

TEST_F(NotifyTest, ToggleSetWithoutNotifyIsSilentAndAClickRaisesOnce) {
    auto* t = Make<Toggle>(canvas, "T");
    std::vector<bool> heard;
    auto listening = t->onValueChanged.Add([&](bool on) { heard.push_back(on); });
    t->SetIsOnWithoutNotify(true);
    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(heard.empty());
    // The toggle is on from the silent set, so the click turns it off and the event carries false.
    ASSERT_TRUE(ui.Click("C/T"));
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    t->set_isOn(false);  // no change, nothing to hear
    t->set_isOn(true);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

// A toggle's mark shows its state however the state was set: at start, silently, by a click,
// and when a group turns it off.
TEST_F(NotifyTest, ToggleMarkShowsExactlyWhileOn) {
    auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
    auto* a = Make<Toggle>(canvas, "A", {-100, 0});
    auto* b = Make<Toggle>(canvas, "B", {100, 0});
    Image* markA = Make<Image>(a, "Mark", {0, -15}, {80, 4});
    Image* markB = Make<Image>(b, "Mark", {0, -15}, {80, 4});
    // The marks only show state, so they are kept from taking the pointer's rays.
    markA->raycastTarget = markB->raycastTarget = false;
    a->graphic = markA;
    b->graphic = markB;
    Frames(1);  // named after the toggles woke: right from the next frame
    EXPECT_FALSE(markA->enabled());
    EXPECT_FALSE(markB->enabled());
    a->SetGroup(group);
    b->SetGroup(group);
    a->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(markA->enabled());
    EXPECT_FALSE(markB->enabled());
    ASSERT_TRUE(ui.Click("C/B"));
    EXPECT_FALSE(markA->enabled());
    EXPECT_TRUE(markB->enabled());
}

TEST_F(NotifyTest, ToggleGroupKeepsOneOn) {
    auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
    auto* a = Make<Toggle>(canvas, "A", {-100, 0});
    auto* b = Make<Toggle>(canvas, "B", {100, 0});
    a->SetGroup(group);
    b->SetGroup(group);
    // Set before the listeners are added, so the click on B has a toggle to turn off.
    a->SetIsOnWithoutNotify(true);
    std::vector<std::string> heard;
    auto listenA = a->onValueChanged.Add([&](bool on) { heard.push_back(on ? "A on" : "A off"); });
    auto listenB = b->onValueChanged.Add([&](bool on) { heard.push_back(on ? "B on" : "B off"); });
    ASSERT_TRUE(ui.Click("C/B"));
    // The toggle that was on reports first, so a listener hears A go before B comes.
    EXPECT_EQ(heard, (std::vector<std::string>{"A off", "B on"}));
    EXPECT_EQ(group->ActiveToggle(), b);
    ASSERT_TRUE(ui.Click("C/B"));  // the one that is on stays on
    EXPECT_TRUE(b->isOn());
    EXPECT_EQ(heard.size(), 2u);
    // With this set, a click on the active toggle may leave the group with none on.
    group->allowSwitchOff = true;
    ASSERT_TRUE(ui.Click("C/B"));
    EXPECT_FALSE(group->AnyTogglesOn());
    heard.clear();
    a->SetIsOnWithoutNotify(true);
    b->SetIsOnWithoutNotify(true);  // silent for both, and still only one on
    EXPECT_TRUE(heard.empty());
    // The last one set wins: turning B on turned A off, without an event for either.
    EXPECT_FALSE(a->isOn());
}

TEST_F(NotifyTest, SliderSetWithoutNotifyIsSilentAndADragRaisesOnce) {
    auto* s = Make<Slider>(canvas, "S", {}, {200, 20});
    s->set_maxValue(10);
    s->set_wholeNumbers(true);
    std::vector<float> heard;
    auto listening = s->onValueChanged.Add([&](float v) { heard.push_back(v); });
    s->SetValueWithoutNotify(3.4f);
    // Silent sets follow the whole-number rule too, so 3.4 becomes 3.
    EXPECT_FLOAT_EQ(s->value(), 3);
    EXPECT_TRUE(heard.empty());
    ASSERT_TRUE(ui.SetSlider("C/S", 7.2f));
    // 7.2 is rounded to 7 before it is announced, and the whole drag gives one event.
    EXPECT_EQ(heard, (std::vector<float>{7}));
    // A smaller range pulls the value in and says so; a value past the end is clamped.
    s->set_maxValue(5);
    // The smaller range has already pulled the value from 7 to 5, so 99 clamps to the same 5 and
    // adds no event.
    s->set_value(99);
    EXPECT_EQ(heard, (std::vector<float>{7, 5}));
    s->interactable = false;
    ui.SetSlider("C/S", 1);
    EXPECT_FLOAT_EQ(s->value(), 5);
}

TEST_F(NotifyTest, SliderDragFollowsThePointerPastItsEnds) {
    auto* s = Make<Slider>(canvas, "S", {}, {200, 20});
    s->set_maxValue(100);
    std::vector<float> heard;
    auto listening = s->onValueChanged.Add([&](float v) { heard.push_back(v); });
    AimForward(0, 0);
    Frames(1);
    Press();
    // The press alone sets the value, before the pointer moves: the middle of 0 to 100.
    EXPECT_FLOAT_EQ(s->value(), 50);
    AimForward(0.5f, 0.5f);  // off the slider's top: the drag still counts along its length
    Frames(1);
    AimForward(3, 0);
    Frames(1);
    Release();
    // Moving 0.5 to the right is a quarter of the slider's length and gives 75; the upward part
    // adds nothing. At 3 the pointer is past the end and the value stops at 100.
    EXPECT_EQ(heard, (std::vector<float>{50, 75, 100}));
}

TEST_F(NotifyTest, ListBoxSaysWhetherThePlayerMadeTheChange) {
    auto* box = Make<ListBox>(canvas, "Regions", {}, {200, 150});
    box->SetItems({"US", "Europe", "Asia", "Australia", "Japan"});
    std::vector<std::pair<std::string, bool>> heard;
    auto listening = box->onSelectionChanged.Add(
        [&](ListBox& b, bool fromUser) { heard.emplace_back(b.selectedValue(), fromUser); });

    box->SelectIndexWithoutNotify(1);
    EXPECT_TRUE(box->SelectValueWithoutNotify("Asia"));
    // A value that is not in the list returns false and leaves Asia selected.
    EXPECT_FALSE(box->SelectValueWithoutNotify("Mars"));
    EXPECT_EQ(box->selectedValue(), "Asia");
    EXPECT_TRUE(heard.empty());

    EXPECT_TRUE(box->set_selectedValue("US"));
    // True means that the value is in the list, not that the selection changed.
    EXPECT_TRUE(box->set_selectedValue("US"));  // already selected: nothing new
    ASSERT_TRUE(ui.SelectRow("C/Regions", 4));
    ASSERT_TRUE(ui.SelectRow("C/Regions", 4));
    // The flag is false for a change from code and true for a click; neither repeat adds an entry.
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, bool>>{{"US", false}, {"Japan", true}}));
    EXPECT_EQ(box->selectedIndex(), 4);

    // New items keep the selected value when they still have it.
    box->SetItems({"Japan", "US"});
    // Japan moved from index 4 to 0: the selection follows the value, not the position.
    EXPECT_EQ(box->selectedIndex(), 0);
    box->SetItems({"EU"});
    EXPECT_EQ(box->selectedIndex(), -1);
    EXPECT_EQ(box->selectedValue(), "");
    // Neither the new index nor the lost selection raised an event, so code that replaces items
    // has to read the selection again itself.
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
