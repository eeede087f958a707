#include <gtest/gtest.h>

#include <string>

#include "core/UserNotification.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

class Sender : public Behaviour {
public:
    KORVANE_COMPONENT(Sender)
};

// The collections are process-wide; every test starts from empty ones by letting a board
// come and go (a new board drops timed notices, a destroyed one drops modal notices).
class BoardTest : public test::WorldTest {
protected:
    BoardTest() {
        GameObject* reset = GameObject::Create("reset");
        reset->AddComponent<UserNotification>();
        DestroyImmediate(reset);
        UserNotification::timedNotificationsChanged = false;
        UserNotification::modalNotificationsChanged = false;
        log.Clear();
        sender = GameObject::Create("Sender")->AddComponent<Sender>();
        other = GameObject::Create("Other")->AddComponent<Sender>();
    }

    UserNotification* MakeBoard() {
        GameObject* root = GameObject::Create("Board");
        GameObject* panel = GameObject::Create("Panel");
        panel->transform()->SetParent(root->transform());
        label = panel->AddComponent<Text>();
        board = root->AddComponent<UserNotification>();
        board->text = label;
        return board;
    }

    std::string Panel() const { return label->text(); }
    bool Shown() const { return board->canvas && board->canvas->activeSelf(); }

    Sender* sender = nullptr;
    Sender* other = nullptr;
    UserNotification* board = nullptr;
    Text* label = nullptr;
};

TEST_F(BoardTest, PanelFollowsTheNoticesOneFrameLaterAndHidesWhenEmpty) {
    MakeBoard();
    EXPECT_FALSE(Shown());  // hidden at creation
    Frames(1);
    EXPECT_FALSE(Shown());

    UserNotification::AddTimedNotification(sender, "");  // empty timed text: ignored
    EXPECT_TRUE(UserNotification::timedNotifications->empty());
    EXPECT_FALSE(UserNotification::timedNotificationsChanged);

    UserNotification::AddTimedNotification(sender, "Gaze interaction active");
    EXPECT_FALSE(Shown());  // not before the next frame
    Frames(1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Panel(), "Gaze interaction active\n");

    UserNotification::RemoveTimedNotifications(other);  // nothing of its own: no change
    EXPECT_FALSE(UserNotification::timedNotificationsChanged);
    UserNotification::RemoveTimedNotifications(sender);
    EXPECT_TRUE(UserNotification::timedNotificationsChanged);
    Frames(1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Panel(), "");

    const int id = UserNotification::AddModalNotification(sender, "");  // empty modal text still counts
    Frames(1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Panel(), "\n");
    UserNotification::RemoveModalNotification(sender, id);
    Frames(1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
}

TEST_F(BoardTest, DistinctTextsModalFirstAtMostSevenLines) {
    MakeBoard();
    UserNotification::AddTimedNotification(sender, "T1");
    UserNotification::AddTimedNotification(other, "T1");  // same text twice: shown once
    for (const char* t : {"T2", "T3", "T4", "T5", "T6"}) UserNotification::AddTimedNotification(sender, t);
    UserNotification::AddModalNotification(sender, "M1");
    UserNotification::AddModalNotification(other, "M2");
    UserNotification::AddModalNotification(sender, "T2");  // a modal text equal to a timed one
    Frames(1);
    // Eight distinct texts: the eighth, T6, stays off the panel.
    EXPECT_EQ(Panel(), "M1\nM2\nT2\nT1\nT3\nT4\nT5\n");
}

TEST_F(BoardTest, ATimedNoticeAgesOutAtShowDelayOnTheNextRebuild) {
    MakeBoard();
    Frames(40, 0.25f);
    ASSERT_DOUBLE_EQ(Time::time, 10.0);
    UserNotification::AddTimedNotification(sender, "old");
    Frames(3, 0.25f);
    EXPECT_EQ(Panel(), "old\n");

    UserNotification::AddTimedNotification(other, "poke");
    Frames(1, 0.234375f);  // rebuild at 10.984375: younger than a second
    EXPECT_EQ(Panel(), "old\npoke\n");

    UserNotification::AddTimedNotification(other, "poke again");
    Frames(1, 0.015625f);  // rebuild at exactly 11.0: a second old, left out
    ASSERT_DOUBLE_EQ(Time::time, 11.0);
    EXPECT_EQ(Panel(), "poke\npoke again\n");
}

TEST_F(BoardTest, WithoutChangesAnExpiredNoticeStaysUntilTheSweepOnThe102ndFrame) {
    MakeBoard();
    Frames(1);  // the enable's rebuild
    UserNotification::AddTimedNotification(sender, "Transmitting on global");
    Frames(1);  // rebuild: frames with a rebuild are not counted
    EXPECT_TRUE(Shown());

    Frames(101);  // 1.4 s: long expired, but nothing changed
    EXPECT_TRUE(Shown());
    EXPECT_EQ(UserNotification::timedNotifications->size(), 1u);
    Frames(1);  // the 102nd unchanged frame sweeps ...
    EXPECT_TRUE(UserNotification::timedNotifications->empty());
    EXPECT_TRUE(Shown());
    Frames(1);  // ... and the following frame rebuilds
    EXPECT_FALSE(Shown());

    // The count starts again after a sweep and skips frames with a rebuild.
    int id = UserNotification::AddModalNotification(other, "Microphone unavailable");
    Frames(1);
    EXPECT_EQ(Panel(), "Microphone unavailable\n");
    DestroyImmediate(other->gameObject());
    Frames(101);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(log.Count("Removing modal notification"), 0);
    Frames(1);
    EXPECT_EQ(
        log.Count(Format("Removing modal notification {0} because owner no longer exists. Notification was:  "
                         "Microphone unavailable",
                         id)),
        1);
    EXPECT_TRUE(UserNotification::modalNotifications->empty());
    Frames(1);
    EXPECT_FALSE(Shown());
}

TEST_F(BoardTest, ModalRemovalChecksIdAndOwner) {
    const int a = UserNotification::AddModalNotification(sender, "a");
    const int b = UserNotification::AddModalNotification(sender, "b");
    EXPECT_EQ(b, a + 1);

    UserNotification::RemoveModalNotification(sender, a);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
    UserNotification::modalNotificationsChanged = false;
    UserNotification::RemoveModalNotification(sender, a);  // twice: the second finds nothing
    EXPECT_EQ(log.Count(Format("Cannot remove modal notification {0} as could not find ID", a)), 1);
    EXPECT_FALSE(UserNotification::modalNotificationsChanged);

    UserNotification::RemoveModalNotification(other, b);  // not the owner: said, and removed all the same
    EXPECT_EQ(
        log.Count(Format("When removining modal notification {0}, removed by Other (Sender) but owner was "
                         "Sender (Sender)",
                         b)),
        1);
    EXPECT_TRUE(UserNotification::modalNotifications->empty());
    EXPECT_TRUE(UserNotification::modalNotificationsChanged);
}

TEST_F(BoardTest, BoardsDropOldTimedNoticesWhenBornAndModalOnesWhenDestroyedWhileIdsKeepCounting) {
    const int first = UserNotification::AddModalNotification(sender, "kept across the scene change");
    Time::time = 3.5;
    UserNotification::AddTimedNotification(sender, "stale");
    MakeBoard();
    EXPECT_EQ(log.Count("Pre-existing timed notification from Sender (Sender) at time 3.5: stale"), 1);
    EXPECT_TRUE(UserNotification::timedNotifications->empty());
    Frames(1);
    EXPECT_EQ(Panel(), "kept across the scene change\n");  // modal notices wait for a board

    DestroyImmediate(board->gameObject());
    EXPECT_EQ(
        log.Count("Destroying notification component so clearing modal notification from Sender (Sender): "
                  "kept across the scene change"),
        1);
    EXPECT_TRUE(UserNotification::modalNotifications->empty());

    MakeBoard();
    EXPECT_EQ(UserNotification::AddModalNotification(sender, "next"), first + 1);
    Frames(1);
    EXPECT_EQ(Panel(), "next\n");
}

}  // namespace
