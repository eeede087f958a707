/*
 * Pins down how the leaderboard store decides which score a user keeps, how entries are ranked,
 * and which slice of the ranking a page returns. Each test fills a fresh in-memory database
 * through Write and checks the pages that Read gives back. Both helpers report a store error as a
 * test failure themselves, so the tests look only at the results.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/services/LeaderboardStore.h"

using namespace plat;

namespace {

class LeaderboardStoreTest : public testing::Test {
protected:
    // The test framework builds a new fixture for each test, so every test starts with empty
    // boards. A fatal failure here also skips the test body, which would otherwise use a null
    // store.
    void SetUp() override {
        std::string failure;
        store = LeaderboardStore::Open(":memory:", failure);
        ASSERT_NE(store, nullptr) << failure;
    }
    // Returns whether the stored entry changed. A score that is too low gives false although the
    // call succeeded, so false here does not mean an error.
    bool Write(const std::string& user, long long score, const std::string& extra = "", bool force = false,
               const std::string& board = "Endless2") {
        bool updated = false;
        std::string failure;
        EXPECT_TRUE(store->Write(board, user, score, extra, force, updated, failure)) << failure;
        return updated;
    }
    LeaderboardPage Read(int limit, LeaderboardStart start, const std::string& viewer,
                         LeaderboardFilter filter = LeaderboardFilter::None,
                         const std::vector<std::string>& friends = {}, const std::string& board = "Endless2") {
        LeaderboardPage page;
        std::string failure;
        EXPECT_TRUE(store->Read(board, limit, filter, start, viewer, friends, page, failure)) << failure;
        return page;
    }
    static std::vector<std::string> Names(const LeaderboardPage& p) {
        std::vector<std::string> out;
        for (auto& e : p.entries) out.push_back(e.user.name);
        return out;
    }
    // Users "u01".."u30" with scores 1..30: u30 ranks 1, u01 ranks 30.
    void Fill30() {
        for (int i = 1; i <= 30; ++i) Write((i < 10 ? "u0" : "u") + std::to_string(i), i);
    }

    std::unique_ptr<LeaderboardStore> store;
};

TEST_F(LeaderboardStoreTest, EachUserKeepsTheBestScoreUnlessForced) {
    struct Step {
        const char* user;
        long long score;
        const char* extra;
        bool force;
        bool changes;
    };
    // A tie counts as no improvement: the second 8 changes nothing and its "again" is dropped. The
    // steps leave alice at 8, carol at 7 and bob at 6.
    const Step steps[] = {
        {"alice", 5, "a5", false, true},  {"alice", 3, "a3", false, false}, {"alice", 8, "a8", false, true},
        {"alice", 8, "again", false, false}, {"bob", 6, "", false, true},   {"carol", 7, "c7", false, true},
    };
    for (const Step& s : steps) EXPECT_EQ(Write(s.user, s.score, s.extra, s.force), s.changes) << s.user << s.score;

    LeaderboardPage page = Read(10, LeaderboardStart::Top, "alice");
    ASSERT_EQ(Names(page), (std::vector<std::string>{"alice", "carol", "bob"}));
    EXPECT_EQ(page.entries[0].score, 8);
    EXPECT_EQ(page.entries[0].extraData, "a8") << "the extra data goes with the best score";
    EXPECT_EQ(page.entries[0].rank, 1);
    EXPECT_EQ(page.entries[2].rank, 3);
    EXPECT_GT(page.entries[0].timestamp, 0);
    EXPECT_EQ(page.totalCount, 3);

    // Force replaces a better score: alice falls from 8 to 2 and so from first place to behind
    // bob's 6.
    EXPECT_TRUE(Write("alice", 2, "forced", true));
    page = Read(10, LeaderboardStart::Top, "alice");
    EXPECT_EQ(Names(page), (std::vector<std::string>{"carol", "bob", "alice"}));
    EXPECT_EQ(page.entries[2].score, 2);
}

TEST_F(LeaderboardStoreTest, EqualScoresRankByWhoGotThereFirst) {
    Write("late", 1);
    Write("first", 10);
    Write("second", 10);
    // The tie is settled by when the present score was reached, not by the user's first entry;
    // otherwise this user, the earliest on the board, would lead.
    Write("late", 10);  // reaches 10 last
    EXPECT_EQ(Names(Read(3, LeaderboardStart::Top, "x")), (std::vector<std::string>{"first", "second", "late"}));
}

TEST_F(LeaderboardStoreTest, CentredPagesHoldTheViewerAndStayFull) {
    Fill30();
    struct Case {
        const char* viewer;
        int limit;
        int firstRank;
        size_t count;
    };
    // The first rank is the viewer's rank less (limit - 1) / 2, rounded down, then held between 1
    // and the last start that fills the page. With 30 entries u10 has rank 21: limit 5 starts at
    // 21 - 2 = 19, limit 4 at 21 - 1 = 20. For u01, rank 30, 30 - 2 = 28 would leave three
    // entries, so the page starts at 26.
    const Case cases[] = {
        {"u10", 5, 19, 5},   // rank 21 in the middle
        {"u10", 4, 20, 4},   // even page: one more below than above
        {"u10", 13, 15, 13},
        {"u30", 5, 1, 5},    // at the top
        {"u29", 5, 1, 5},
        {"u01", 5, 26, 5},   // at the bottom the page still fills
        {"u02", 13, 18, 13},
        {"nobody", 5, 1, 5}, // without an entry: from the top
        {"u10", 50, 1, 30},
        {"u10", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.viewer) + " limit " + std::to_string(c.limit));
        LeaderboardPage page = Read(c.limit, LeaderboardStart::CenteredOnViewer, c.viewer);
        ASSERT_EQ(page.entries.size(), c.count);
        EXPECT_EQ(page.totalCount, 30);
        // With limit 0 the total is still 30, but front() on the empty page would be undefined.
        if (c.count == 0) continue;
        EXPECT_EQ(page.entries.front().rank, c.firstRank);
        for (size_t i = 1; i < page.entries.size(); ++i) EXPECT_EQ(page.entries[i].rank, page.entries[i - 1].rank + 1);
    }
    // Top pages ignore the viewer.
    EXPECT_EQ(Read(3, LeaderboardStart::Top, "u01").entries.front().user.name, "u30");
}

TEST_F(LeaderboardStoreTest, FriendsOnlyAdmitsTheViewerAndFriends) {
    Fill30();
    // Names are data, whatever they contain.
    const std::string odd = "o'brien\"); DROP TABLE entries; --";
    Write(odd, 100);
    // Had this 5 counted, u07 would tie with u05; its 7 on the board being read keeps it ahead.
    Write("u07", 5, "", false, "Endless3");  // another board does not count
    const std::vector<std::string> friends = {"u05", "u07", odd, "not-on-board"};

    LeaderboardPage page = Read(10, LeaderboardStart::Top, "u10", LeaderboardFilter::Friends, friends);
    EXPECT_EQ(Names(page), (std::vector<std::string>{odd, "u10", "u07", "u05"}));
    EXPECT_EQ(page.totalCount, 4);
    EXPECT_EQ(page.entries[1].rank, 2) << "ranks count within the friends";

    // The viewer is fourth of four here, so a page of two moves up one place to stay full.
    page = Read(2, LeaderboardStart::CenteredOnViewer, "u05", LeaderboardFilter::Friends, friends);
    EXPECT_EQ(Names(page), (std::vector<std::string>{"u07", "u05"}));

    // No friends: the viewer alone.
    EXPECT_EQ(Names(Read(10, LeaderboardStart::Top, "u10", LeaderboardFilter::Friends)),
              (std::vector<std::string>{"u10"}));
    // The thirty filled users and the oddly named one make 31.
    EXPECT_EQ(Read(50, LeaderboardStart::Top, "u10").totalCount, 31) << "the table is intact";
}

}  // namespace
