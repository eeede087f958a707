// The UI's per-frame work allocates nothing once warmed up.
#include <gtest/gtest.h>

#include "UiTest.h"
#include "alloc/AllocationCounter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Table.h"
#include "platform/ui/Text.h"

using namespace plat;

namespace {

class AllocationTest : public uitest::UiTest {};

TEST_F(AllocationTest, HoverMovesAndClicksAllocateNothingInSteadyState) {
    Canvas* back = MakeCanvas("Back", {0, 0, 3});
    Make<Image>(back, "Panel", {}, {400, 300});
    Canvas* front = MakeCanvas("Front", {0, 0, 2});
    auto* list = Make<LayoutGroup>(front, "List", {}, {300, 300});
    for (int i = 0; i < 8; ++i) Make<Button>(list, "Button" + std::to_string(i), {}, {300, 30});
    auto* hud = Make<Text>(front, "Hud", {0, 140}, {300, 20});
    auto* table = Make<Table>(back, "Table", {}, {400, 300});
    table->AddTextColumn("Name");
    table->AddRow("1", {"Ann"});
    int clicks = 0;
    std::vector<Subscription> listening;
    for (Button* b : list->GetComponentsInChildren<Button>())
        listening.push_back(b->onClick.Add([&] { ++clicks; }));

    const std::string readout = "Spd Req/Act: 050 048\nLock: NONE";
    auto frame = [&](int i) {
        // Down the list and off it, pressing on the way: enters, exits, downs, ups and clicks.
        float y = 1.4f - 0.3f * float((i / 2) % 12);  // two frames at each place: press, release
        AimForward(0, y);
        ui.module().SetPressed(i % 2 == 0);
        hud->set_text(readout);
        (void)hud->plainText();
        Frames(1);
    };
    for (int i = 0; i < 48; ++i) frame(i);
    long long before = alloc::Now();
    int clicksBefore = clicks;
    for (int i = 0; i < 240; ++i) frame(i);
    EXPECT_EQ(alloc::Now() - before, 0);
    EXPECT_GT(clicks, clicksBefore);  // the loop really did click
}

}  // namespace
