/*
 * Pins down the behaviour callers rely on in two small containers: a pool that hands recycled
 * records out again before making new ones, and a map that keeps a list of values under each key.
 */
#include <gtest/gtest.h>

#include <string>

#include "flight/pool/BasicPool.h"
#include "core/MultiMap.h"

namespace {

struct Record {
    int value = 0;
};

TEST(BasicPoolTest, HandsBackRecycledRecordsBeforeMakingNewOnes) {
    BasicPool<Record> pool;
    pool.Populate(3);
    EXPECT_EQ(pool.objects.size(), 3u);
    // Populating with 3 reserves room for at least 6.
    EXPECT_GE(pool.objects.capacity(), 6u);
    Record* a = pool.Spawn();
    Record* b = pool.Spawn();
    Record* c = pool.Spawn();
    EXPECT_TRUE(pool.objects.empty());
    Record* d = pool.Spawn();  // empty: a new one
    EXPECT_NE(d, a);
    EXPECT_NE(d, b);
    EXPECT_NE(d, c);
    a->value = 7;
    pool.Recycle(a);
    EXPECT_EQ(pool.Spawn(), a);  // last in, first out
    EXPECT_EQ(a->value, 7);      // records are reused as they are
}

TEST(MultiMapTest, AddAppendsAndTheIndexerKeepsAnEmptyListForAMissingKey) {
    MultiMap<std::string, int> m;
    m.Add("hit", 1);
    m.Add("hit", 2);
    m.Add("near", 3);
    EXPECT_EQ(m["hit"], (std::vector<int>{1, 2}));
    EXPECT_EQ(m.Count(), 2);
    EXPECT_FALSE(m.ContainsKey("far"));
    // Reading a missing key stores an empty list under it, so the count goes from 2 to 3.
    // ContainsKey looks without adding.
    EXPECT_TRUE(m["far"].empty());
    EXPECT_TRUE(m.ContainsKey("far"));
    EXPECT_EQ(m.Count(), 3);
    // Keys come back sorted, not in the order they were added.
    EXPECT_EQ(m.Keys(), (std::vector<std::string>{"far", "hit", "near"}));
    int total = 0;
    for (auto& [key, values] : m)
        for (int v : values) total += v;
    EXPECT_EQ(total, 6);
}

}  // namespace
