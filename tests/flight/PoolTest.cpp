/*
 * Exercises the object pool and its projectile sub-pool inside a test world whose templates and
 * scenes are JSON written to a temporary content folder. A test makes a pool with templates and
 * counts, steps frames so that pre-creation can run, then spawns and recycles and checks the
 * instance lists, the probe's message counts and the log. Pre-creation waits for the cached random
 * tables, so tests that need prepared instances fill those first and then step at least one frame
 * more than the instances they ask for. The last test compares the cost of spawning with many and
 * with few slots taken.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/CachedRandom.h"
#include "flight/pool/Pool.h"
#include "flight/projectiles/Projectile.h"
#include "platform/engine/data/TypeRegistry.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

// Counts the pool's messages and notes the pose seen with "OnSpawned".
class SpawnProbe : public Behaviour {
public:
    KORVANE_COMPONENT(SpawnProbe)
    int spawned = 0;
    int despawned = 0;
    Vector3 poseAtSpawn;
    void OnSpawned() {
        ++spawned;
        poseAtSpawn = transform()->position();
    }
    void OnDespawned() { ++despawned; }
};
// The messages arrive by name, so each handler is bound under the name the pool sends.
RegisterType<SpawnProbe> regProbe("SpawnProbe", [](TypeBuilder<SpawnProbe>& t) {
    t.Bind("OnSpawned", &SpawnProbe::OnSpawned);
    t.Bind("OnDespawned", &SpawnProbe::OnDespawned);
});

// Tells the pool when its object is destroyed instead of recycled.
class DestroyReporter : public Behaviour {
public:
    KORVANE_COMPONENT(DestroyReporter)
    void OnDestroy() override {
        // Pool::Instance can be null when the object goes, for instance if the pool went first, so
        // it is checked before the report.
        if (Pool::Instance) Pool::Instance->WasDestroyed(gameObject());
    }
};
RegisterType<DestroyReporter> regReporter("DestroyReporter");

const TemplateRef kSpark{"Spark"};
const TemplateRef kBolt{"Bolt"};
const TemplateRef kReported{"Reported"};

class PoolTest : public test::WorldTest {
protected:
    PoolTest() {
        // Probes on both the root and the child Glow let a test see whether a message reaches
        // descendants. The scale of 2 differs from the usual 1, so a restored template scale can
        // be told from a default one.
        content.Write("templates/Spark.json", R"({"name": "Spark", "scale": [2, 2, 2],
            "components": [{"type": "SpawnProbe"}],
            "children": [{"name": "Glow", "components": [{"type": "SpawnProbe"}]}]})");
        // The Projectile component is what sends this template to the sub-pool instead of the
        // pool's own lists.
        content.Write("templates/Bolt.json",
                      R"({"name": "Bolt", "components": [{"type": "Projectile"}, {"type": "SpawnProbe"}]})");
        content.Write("templates/Reported.json",
                      R"({"name": "Reported", "components": [{"type": "DestroyReporter"}]})");
        content.Write("scenes/Arena.json", R"({"objects": [{"name": "Rock"}]})");
    }
    // The pooled objects go before their content folder does.
    ~PoolTest() override { world_.reset(); }

    void AddCachedRandom() { GameObject::Create("Random")->AddComponent<CachedRandom>(); }
    // Tables filled (0.1 s after creation).
    void AddFilledCachedRandom() {
        AddCachedRandom();
        Seconds(0.15f);
        // A failed ASSERT returns from this helper only; the calling test records the failure but
        // carries on.
        ASSERT_TRUE(CachedRandom::instance->initialised);
    }
    // The object is inactive while the component is added and its lists are filled, so the pool
    // finds both in place when it wakes. A template without a matching count gets a default.
    Pool* MakePool(std::vector<TemplateRef> templates = {}, std::vector<int> counts = {}) {
        GameObject* go = GameObject::Create("Pool");
        go->SetActive(false);
        Pool* p = go->AddComponent<Pool>();
        p->templates = std::move(templates);
        p->countForTemplate = std::move(counts);
        go->SetActive(true);
        return p;
    }
    // The name is looked up with count() first because operator[] would add an empty entry, and
    // some tests check that a template has no entry at all.
    static size_t Count(Pool* p, const TemplateRef& t) {
        return p->allObjects.count(t.name) ? p->allObjects[t.name].instances.size() : 0;
    }
    static SpawnProbe* Probe(GameObject* go) { return go->GetComponent<SpawnProbe>(); }
    // Counts warnings since the log was last cleared, so a test that expects some clears the log
    // before asking for zero.
    int Warnings() const {
        int n = 0;
        for (auto& l : log.lines()) n += l.level == LogLevel::Warning ? 1 : 0;
        return n;
    }

    // Members of this class are destroyed before those of the base fixture, so without the reset
    // in the destructor the folder would go while the world still held pooled objects.
    test::TempContent content;
};

TEST_F(PoolTest, PreCreationWaitsForTheTablesThenMakesOneInactiveInstancePerFrame) {
    Pool* pool = MakePool({kSpark}, {3});
    Frames(10);
    EXPECT_EQ(Count(pool, kSpark), 0u);  // no tables at all yet
    AddCachedRandom();
    // Three frames are too short for the tables to fill, so the random component exists here but
    // is not ready, which must hold the pool back just as its absence did.
    Frames(3);
    EXPECT_FALSE(CachedRandom::instance->initialised);
    EXPECT_EQ(Count(pool, kSpark), 0u);
    while (!CachedRandom::instance->initialised) Frames(1);
    std::vector<size_t> counts;
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        counts.push_back(Count(pool, kSpark));
    }
    // The first frame after the tables are ready adds nothing, the next three add one instance
    // each, and the count then stays at the 3 asked for.
    EXPECT_EQ(counts, (std::vector<size_t>{0, 1, 2, 3, 3}));
    for (auto& r : pool->allObjects["Spark"].instances) {
        EXPECT_FALSE(r->activeSelf());
        EXPECT_EQ(r->transform()->parent(), pool->transform());
        EXPECT_EQ(r->scene(), world().keptScene());
    }
}

TEST_F(PoolTest, APoolFromSceneDataRegistersItsTemplates) {
    content.Write("scenes/Base.json", R"({"objects": [
        {"name": "Random", "components": [{"type": "CachedRandom"}]},
        {"name": "Pool", "components": [{"type": "Pool", "templates": ["Spark", "Bolt"], "countForTemplate": [3, 2]}]}]})");
    ASSERT_TRUE(LoadScene("Base"));
    // Long enough for the tables to fill after 0.1 s and for the three Spark instances to follow
    // at one per frame.
    Seconds(0.3f);
    ASSERT_NE(Pool::Instance, nullptr);
    EXPECT_EQ(Count(Pool::Instance, kSpark), 3u);
    EXPECT_EQ(Pool::Instance->ProjectilePool().allObjects["Bolt"].instances.size(), 2u);
    // The pool came from the Base scene's data but has moved to the kept scene, so a later scene
    // load does not take it away.
    EXPECT_EQ(Pool::Instance->gameObject()->scene(), world().keptScene());
}

TEST_F(PoolTest, TemplatesCarryingAProjectileGoToTheProjectileSubPool) {
    AddFilledCachedRandom();
    Pool* pool = MakePool({kSpark, kBolt}, {2});  // Bolt has no count: the sub-pool's default
    // Set after the pool is active but before the first frame, which is early enough: the default
    // is read only when pre-creation runs.
    pool->ProjectilePool().defaultToCreate = 100;
    // The sub-pool needs 100 frames at one instance per frame; the rest is margin.
    Frames(120);
    EXPECT_EQ(Count(pool, kSpark), 2u);
    EXPECT_EQ(pool->allObjects.count("Bolt"), 0u);
    EXPECT_EQ(pool->ProjectilePool().allObjects["Bolt"].instances.size(), 100u);
}

TEST_F(PoolTest, SpawnHandsOutAPreparedInstanceAndOnSpawnedReachesDescendantsWithTheFinalPose) {
    AddFilledCachedRandom();
    Pool* pool = MakePool({kSpark}, {1});
    Frames(3);
    GameObject* first = pool->allObjects["Spark"].instances[0].get();
    // Disturbs the parked instance so that the scale check below proves Spawn restores the
    // template's 2 and does not merely leave the scale alone.
    first->transform()->set_localScale({5, 5, 5});
    GameObject* go = pool->Spawn(kSpark, Vector3{10, 0, 3}, Quaternion::Euler(0, 90, 0));
    ASSERT_EQ(go, first);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->transform()->parent(), nullptr);
    EXPECT_EQ(go->transform()->localScale(), (Vector3{2, 2, 2}));  // the template's, not the changed one
    EXPECT_EQ(go->transform()->rotation(), Quaternion::Euler(0, 90, 0));
    SpawnProbe* root = Probe(go);
    SpawnProbe* child = go->transform()->Find("Glow")->gameObject()->GetComponent<SpawnProbe>();
    EXPECT_EQ(root->spawned, 1);
    EXPECT_EQ(child->spawned, 1);
    // The probe stored this position inside the message, so the pose must be set before OnSpawned
    // is sent. Glow has no offset and therefore sees the same point.
    EXPECT_EQ(root->poseAtSpawn, (Vector3{10, 0, 3}));
    EXPECT_EQ(child->poseAtSpawn, (Vector3{10, 0, 3}));

    // The first flag says whether to send OnSpawned, the second whether to instantiate when no
    // instance is free.
    GameObject* quiet = pool->Spawn(kSpark, false, true);  // the grown one, without the message
    EXPECT_EQ(Probe(quiet)->spawned, 0);
}

TEST_F(PoolTest, RecycleNowTellsOnceAndParksUnderThePool) {
    AddFilledCachedRandom();
    Pool* pool = MakePool({kSpark}, {1});
    Frames(3);
    GameObject* go = pool->Spawn(kSpark);
    SpawnProbe* child = go->transform()->Find("Glow")->gameObject()->GetComponent<SpawnProbe>();
    pool->Recycle(go);
    pool->Recycle(go);  // already in: no second message
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(go->transform()->parent(), pool->transform());
    EXPECT_EQ(Probe(go)->despawned, 1);
    EXPECT_EQ(child->despawned, 1);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(PoolTest, DelayedRecyclesFallDueCancelAndSkipInactiveObjects) {
    AddFilledCachedRandom();
    Pool* pool = MakePool({kSpark}, {2});
    Frames(4);

    // Falls due after the delay of game time.
    GameObject* a = pool->Spawn(kSpark);
    pool->Recycle(a, 0.5f);
    // 0.4 s is short of the 0.5 s delay, and the further 0.2 s takes the total to 0.6 s, past it.
    Seconds(0.4f);
    EXPECT_TRUE(a->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(Probe(a)->despawned, 1);

    // A recycle now cancels the pending one: the instance, out again, survives the old due time.
    GameObject* b = pool->Spawn(kSpark);
    // Two instances exist, but the lowest free slot is handed out, so the same one returns. The
    // cancellation check depends on this, since the old record must refer to the instance now in
    // use.
    ASSERT_EQ(b, a);
    pool->Recycle(b, 0.5f);
    pool->Recycle(b);
    GameObject* again = pool->Spawn(kSpark);
    ASSERT_EQ(again, a);
    Seconds(1.0f);
    EXPECT_TRUE(again->activeSelf());
    // One message came from the first delayed recycle and one from the immediate recycle. A
    // surviving record would have made it three.
    EXPECT_EQ(Probe(again)->despawned, 2);

    // Due on an object that is already in: nothing is sent.
    pool->Recycle(again, 0.2f);
    pool->Recycle(again, 0.3f);
    // Switches the object off behind the pool's back, so both bookings, at 0.2 s and 0.3 s, find
    // it already inactive when they fall due.
    again->SetActive(false);
    Seconds(0.5f);
    EXPECT_EQ(Probe(again)->despawned, 2);
    EXPECT_EQ(Warnings(), 0);
    EXPECT_EQ(pool->PendingDelayedRecycles(), 0);
}

TEST_F(PoolTest, SpentRecordsAreCompactedBackToTheFreeList) {
    AddFilledCachedRandom();
    Pool* pool = MakePool({kSpark}, {1});
    Frames(3);
    const size_t spare = pool->basicPool.objects.size();
    GameObject* go = pool->Spawn(kSpark);
    // With 400 spare records, 600 bookings use them all and create 200 more. Once every record is
    // back, the free list is 200 longer than before.
    for (int i = 0; i < 600; ++i) pool->Recycle(go, 0.0f);  // more than the pre-filled 400
    Frames(1);
    EXPECT_FALSE(go->activeSelf());
    // All the records are spent after this frame, yet still listed: compaction is a separate step
    // that does not run every frame.
    EXPECT_EQ(pool->delayedRecycles.size(), 600u);
    Frames(16);
    EXPECT_TRUE(pool->delayedRecycles.empty());
    EXPECT_EQ(pool->basicPool.objects.size(), spare + 200);
}

TEST_F(PoolTest, RegisteringTwiceKeepsTheFirstCount) {
    AddFilledCachedRandom();
    Pool* pool = MakePool();
    pool->RegisterObject(kSpark, 2);
    pool->RegisterObject(kSpark, 5);
    // Ten frames would be enough to reach 5, so a count of 2 shows that the second registration
    // was ignored and not just unfinished.
    Frames(10);
    EXPECT_EQ(Count(pool, kSpark), 2u);
}

TEST_F(PoolTest, WithoutInstantiatingAnExhaustedTemplateGivesNullSilently) {
    AddFilledCachedRandom();
    Pool* pool = MakePool({kSpark}, {1});
    Frames(3);
    // Takes the only instance, leaving the template registered but exhausted.
    ASSERT_NE(pool->Spawn(kSpark, true, false), nullptr);
    log.Clear();
    EXPECT_EQ(pool->Spawn(kSpark, true, false), nullptr);
    // The overload that takes a pose must obey the same two flags.
    EXPECT_EQ(pool->Spawn(kSpark, Vector3{}, Quaternion::identity(), true, false), nullptr);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(Count(pool, kSpark), 1u);
}

TEST_F(PoolTest, TheEleventhSpawnOfTenWarnsAndGrowsTheList) {
    AddFilledCachedRandom();
    Pool* pool = MakePool({kSpark}, {10});
    Frames(12);
    for (int i = 0; i < 10; ++i) ASSERT_NE(pool->Spawn(kSpark), nullptr);
    EXPECT_EQ(Warnings(), 0);
    GameObject* extra = pool->Spawn(kSpark);
    ASSERT_NE(extra, nullptr);
    // The number in the warning is the list size before the new instance is added, hence 10 here
    // and 11 in the next check.
    EXPECT_TRUE(log.Contains("Not enough Spark in pool so instantiating one. In pool: 10"));
    EXPECT_EQ(Count(pool, kSpark), 11u);
    EXPECT_TRUE(extra->activeSelf());
    EXPECT_EQ(Probe(extra)->spawned, 1);
}

TEST_F(PoolTest, AnUnregisteredTemplateWarnsRegistersWithTheDefaultAndHandsOutAFreshInstance) {
    AddFilledCachedRandom();
    Pool* pool = MakePool();
    pool->defaultToCreate = 4;
    // With instantiating off, an unregistered template still warns, unlike an exhausted one, but
    // it returns null and leaves no entry behind. Only the spawn below, which may instantiate,
    // registers it.
    EXPECT_EQ(pool->Spawn(kSpark, true, false), nullptr);
    EXPECT_EQ(log.Count("Spark is being spawned without having been registered"), 1);
    EXPECT_EQ(pool->allObjects.count("Spark"), 0u);

    GameObject* go = pool->Spawn(kSpark);
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(Probe(go)->spawned, 1);
    EXPECT_EQ(go->scene(), world().keptScene());
    // Lets pre-creation add the default 4 beside the instance just handed out, which makes 5 in
    // all.
    Frames(10);
    // Pre-creation counted the list before the fresh one joined it.
    EXPECT_EQ(Count(pool, kSpark), 5u);
}

TEST_F(PoolTest, ASceneLoadRecyclesEverythingAndCancelsPendingRecords) {
    AddFilledCachedRandom();
    Pool* pool = MakePool({kSpark, kBolt}, {1, 1});
    Frames(4);
    GameObject* spark = pool->Spawn(kSpark);
    Projectile* bolt = pool->ProjectilePool().Spawn(kBolt);
    // Both bookings would fall due 1 s from here. The scene load has to drop them as well as bring
    // the objects in.
    pool->Recycle(spark, 1.0f);
    pool->ProjectilePool().Recycle(bolt, 1.0f);
    ASSERT_TRUE(LoadScene("Arena"));
    EXPECT_FALSE(spark->activeSelf());
    EXPECT_FALSE(bolt->gameObject()->activeSelf());
    EXPECT_EQ(spark->transform()->parent(), pool->transform());
    // Projectiles are parked under the main pool's transform too; the sub-pool has no parent of
    // its own.
    EXPECT_EQ(bolt->transform()->parent(), pool->transform());
    EXPECT_EQ(pool->PendingDelayedRecycles(), 0);
    EXPECT_EQ(pool->ProjectilePool().PendingDelayedRecycles(), 0);

    // Out again: the old records stay cancelled.
    EXPECT_EQ(pool->Spawn(kSpark), spark);
    EXPECT_EQ(pool->ProjectilePool().Spawn(kBolt), bolt);
    Seconds(1.5f);
    EXPECT_TRUE(spark->activeSelf());
    EXPECT_TRUE(bolt->gameObject()->activeSelf());
}

TEST_F(PoolTest, TheProjectileSubPoolHandsOutInRotation) {
    AddFilledCachedRandom();
    Pool* pool = MakePool({kBolt}, {8});
    Frames(10);
    auto& sub = pool->ProjectilePool();
    auto& slots = sub.allObjects["Bolt"].instances;
    ASSERT_EQ(slots.size(), 8u);
    std::vector<Projectile*> out;
    for (int i = 0; i < 6; ++i) out.push_back(sub.Spawn(kBolt));
    EXPECT_EQ(out[5], slots[5].get());
    // The cursor stands one past the last slot handed out: slots 0 to 5 are out, so the next
    // search begins at 6.
    EXPECT_EQ(sub.nextToCheck, 6);
    sub.Recycle(out[1]);
    EXPECT_EQ(sub.Spawn(kBolt), slots[6].get());  // not the freed slot 1
    EXPECT_EQ(sub.Spawn(kBolt), slots[7].get());
    EXPECT_EQ(sub.Spawn(kBolt), slots[1].get());  // wrapped round
    EXPECT_EQ(sub.nextToCheck, 2);
    // Nothing free: a fresh one, silently, and the search starts over.
    Projectile* fresh = sub.Spawn(kBolt);
    EXPECT_EQ(fresh, slots[8].get());
    EXPECT_EQ(sub.nextToCheck, 0);
    EXPECT_EQ(Warnings(), 0);

    // Parented form: placed, parented, and always told.
    sub.Recycle(fresh);
    const int before = Probe(fresh->gameObject())->spawned;
    GameObject* gun = GameObject::Create("Gun");
    gun->transform()->set_position({0, 5, 0});
    // The position is in world space: with the gun at height 5 the projectile stays at (1, 5, 0),
    // whereas a position local to the gun would have put it at height 10.
    Projectile* beam = sub.Spawn(kBolt, Vector3{1, 5, 0}, Quaternion::identity(), gun->transform());
    EXPECT_EQ(beam->transform()->parent(), gun->transform());
    EXPECT_EQ(beam->transform()->position(), (Vector3{1, 5, 0}));
    ASSERT_EQ(beam, fresh);
    EXPECT_EQ(Probe(beam->gameObject())->spawned, before + 1);
}

// Covers two ways of losing an instance: one whose component reports its destruction, so the pool
// clears the slot, and one that vanishes unreported.
TEST_F(PoolTest, DestroyedInsteadOfRecycledIsReportedAndItsSlotSkipped) {
    AddFilledCachedRandom();
    Pool* pool = MakePool({kReported, kSpark}, {2, 2});
    Frames(4);
    GameObject* r = pool->Spawn(kReported);
    Destroy(r);
    Frames(1);
    EXPECT_TRUE(log.Contains("Reported was destroyed instead of recycled"));
    auto& reported = pool->allObjects["Reported"].instances;
    EXPECT_EQ(reported[0], nullptr);
    EXPECT_FALSE(reported[0].expired());  // cleared, not dangling
    // Drops the report so that the next check sees only what Spawn logs; a cleared slot must be
    // passed over in silence.
    log.Clear();
    GameObject* next = pool->Spawn(kReported);
    EXPECT_EQ(next, reported[1].get());
    EXPECT_TRUE(log.lines().empty());

    // Destroyed without telling the pool: found dangling, warned about and skipped.
    GameObject* s = pool->allObjects["Spark"].instances[0].get();
    Destroy(s);
    Frames(1);
    GameObject* other = pool->Spawn(kSpark);
    EXPECT_TRUE(log.Contains("Missing reference to Spark 0"));
    EXPECT_EQ(other, pool->allObjects["Spark"].instances[1].get());
}

TEST_F(PoolTest, RecyclingWhatIsGoneOrNullOnlyWarns) {
    AddFilledCachedRandom();
    Pool* pool = MakePool({kSpark}, {1});
    Frames(3);
    GameObject* go = pool->Spawn(kSpark);
    pool->Recycle(go, 0.2f);
    // Keeps a reference that once had a target. The pool words its warning differently for such a
    // reference, "Missing", and for one that was never set, "Null".
    Ref<GameObject> gone(go);
    DestroyImmediate(go);
    Seconds(0.3f);
    EXPECT_EQ(log.Count("Missing reference when recycling an object (delayed = True)"), 1);
    // The flag passed with a reference only states whether the call comes from a delayed recycle,
    // and it shows up in the message; it is not a delay.
    pool->Recycle(gone, false);
    EXPECT_TRUE(log.Contains("Missing reference when recycling an object (delayed = False)"));
    pool->Recycle(Ref<GameObject>(), false);
    EXPECT_TRUE(log.Contains("Null reference when recycling an object (delayed = False)"));
    pool->Recycle(Ref<Projectile>(), true);
    EXPECT_TRUE(log.Contains("Null reference when recycling an object (delayed = True)"));
}

// The pool and the projectile sub-pool keep their delayed records apart: a projectile's scene object
// booked on the plain pool keeps that booking through an earlier recycle by the sub-pool, and the
// booking recycles whatever shot the instance carries when it falls due.
TEST_F(PoolTest, APlainPoolBookingOfAProjectileSurvivesItsSubPoolRecycle) {
    AddFilledCachedRandom();
    Pool* pool = MakePool({kBolt}, {1});
    Frames(3);
    auto& sub = pool->ProjectilePool();
    Projectile* shot = sub.Spawn(kBolt);
    pool->Recycle(shot->gameObject(), 0.5f);
    pool->Recycle(shot);  // impact: back through the sub-pool
    EXPECT_FALSE(shot->gameObject()->activeSelf());
    Projectile* next = sub.Spawn(kBolt);
    // There is only one instance, so the second shot is the very object that the first shot's
    // booking still refers to.
    ASSERT_EQ(next, shot);
    Seconds(0.6f);
    EXPECT_FALSE(next->gameObject()->activeSelf());
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(PoolTest, ASecondPoolRemovesItsObject) {
    Pool* first = MakePool();
    GameObject* second = MakePool()->gameObject();
    // The extra pool's object can still be reached straight after activation; a frame has to pass
    // before it is gone from the world.
    Frames(1);
    EXPECT_EQ(Pool::Instance, first);
    EXPECT_EQ(world().objectCount(), 1u);
    (void)second;
}

}  // namespace

namespace {

// Spawn and recycle one instance of a template whose lower slots are all handed out: about the
// same cost with 4,000 of them taken as with 10 (the search does not rescan from slot 0).
TEST_F(PoolTest, SpawningCostsTheSameHoweverManyLowerSlotsAreTaken) {
    content.Write("templates/Plain.json", R"({"name": "Plain"})");
    content.Write("templates/Plain2.json", R"({"name": "Plain2"})");
    const TemplateRef kPlain{"Plain"}, kPlain2{"Plain2"};
    AddFilledCachedRandom();
    // With counts of 0 nothing is prepared in advance, and every instance comes from the spawns in
    // fill.
    Pool* pool = MakePool({kPlain, kPlain2}, {0, 0});
    Frames(2);
    auto fill = [&](const TemplateRef& t, int taken) {
        // Spawns four more than should stay taken, then recycles those last four. The free slots
        // therefore lie above all the taken ones, the worst case for a search from slot 0.
        for (int i = 0; i < taken + 4; ++i) ASSERT_NE(pool->Spawn(t, false), nullptr);
        auto& list = pool->allObjects[t.name].instances;
        for (size_t i = size_t(taken); i < list.size(); ++i) pool->Recycle(list[i], false);
    };
    fill(kPlain, 4000);
    fill(kPlain2, 10);
    // Growing the lists logged warnings, which must not count towards the zero checked after the
    // timing.
    log.Clear();
    auto cycle = [&](const TemplateRef& t) {
        for (int i = 0; i < 200; ++i) {
            // Instantiating is off, so a search that missed the parked slots would give null and
            // fail here instead of quietly growing the list.
            GameObject* go = pool->Spawn(t, false, false);
            ASSERT_NE(go, nullptr);
            pool->Recycle(Ref<GameObject>(go), false);
        }
    };
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    // Each round times both templates back to back, so a slow spell on the machine tends to affect
    // both sides of the ratio.
    for (int round = 0; round < 15; ++round) {
        const auto t0 = Clock::now();
        cycle(kPlain);
        const auto t1 = Clock::now();
        cycle(kPlain2);
        const auto t2 = Clock::now();
        ratios.push_back(std::chrono::duration<double>(t1 - t0).count() /
                         std::chrono::duration<double>(t2 - t1).count());
    }
    std::sort(ratios.begin(), ratios.end());
    // Index 7 of the 15 sorted ratios is the median, which a few disturbed rounds cannot move far.
    // The limit of 2.5 allows for noise, while a rescan would visit 4,000 slots against 10.
    EXPECT_LT(ratios[ratios.size() / 2], 2.5) << "4,000 taken slots vs 10";
    EXPECT_EQ(Warnings(), 0);
    // The lowest free slot is the one handed out, as a scan from the first slot would find.
    auto& list = pool->allObjects["Plain"].instances;
    GameObject* lowFree = list[7].get();
    // Slot 7 lies below the four parked slots from 4000 up, so it has to be preferred although
    // they were free first.
    pool->Recycle(list[7], false);
    EXPECT_EQ(pool->Spawn(kPlain, false, false), lowFree);
    // Switched off by other means: still found once the parked ones are gone.
    for (int i = 0; i < 4; ++i) ASSERT_NE(pool->Spawn(kPlain, false, false), nullptr);
    list[3]->SetActive(false);
    EXPECT_EQ(pool->Spawn(kPlain, false, false), list[3].get());
    // Slot 3 was the last inactive instance, so with instantiating off nothing is left to hand
    // out.
    EXPECT_EQ(pool->Spawn(kPlain, false, false), nullptr);
}

}  // namespace
