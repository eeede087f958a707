/*
 * Runs the frame and the object lifecycle for one world. Step advances the clocks, then takes
 * facilities, components, routines and delayed calls through fixed phases, and frees queued
 * objects near the end. Objects enter through Adopt, which gives them a world and scene, and then
 * Commit, which sets their active flags and runs their hooks. Hooks may create, disable or destroy
 * things at nearly any point, so the code sets its flags before calling them, loops by index and
 * checks again afterwards. Code without a world pointer finds its world through a per-thread
 * current context.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/core/ChildSnapshot.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/core/Transform.h"

namespace plat {
namespace {
// Worlds alive on this thread, oldest first; the newest becomes current when the current one goes.
thread_local std::vector<World*> t_live;
}  // namespace

void detail::NoCurrentWorld(const char* what) {
    std::fprintf(stderr, "No world is current on this thread; %s has no world to act in.\n", what);
    std::abort();
}

// The clock and slot table are published beside the world pointer, so the three must be switched
// together.
void World::MakeCurrent() {
    detail::currentWorld = detail::WorldContext{this, &clock_, &slots_};
}

World::World()
    : rng_(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {
    // A new world becomes current at once, even while another is, and stays so until a scope or
    // another world changes it.
    t_live.push_back(this);
    MakeCurrent();
}

World::~World() {
    {
        // Hooks and facility destructors below may use World::Current(), which must mean this
        // world even if another was current.
        WorldScope scope(*this);
        // Objects go first, with their hooks, while the facilities they talk to still exist.
        std::vector<GameObject*> roots;
        // Roots are gathered first, since destroying them changes the store being walked. Their
        // descendants go with them.
        for (auto& go : store_.objects()) {
            if (!go->transform()->parent()) roots.push_back(go.get());
        }
        for (GameObject* r : roots) DestroyNow(r);
        routines_.Clear();
        // From here FindSystem returns null for the old facilities, so a destructor can't reach
        // one that is already gone.
        systemOrder_.clear();
        systemsById_.clear();
        // The newest first: a facility may lean on those made before it.
        while (!systems_.empty()) {
            // Taken off the list before it is destroyed, so its destructor may add to systems_;
            // the loop then picks up the addition too.
            std::unique_ptr<WorldSystem> s = std::move(systems_.back());
            systems_.pop_back();
            s.reset();
        }
        slots_.Clear();
    }
    std::erase(t_live, this);
    // The scope above has put back the earlier context. If that was this world, it must be
    // replaced before the pointer dangles.
    if (detail::currentWorld.world == this) {
        if (t_live.empty()) {
            detail::currentWorld = {};
        } else {
            t_live.back()->MakeCurrent();
        }
    }
}

World& World::Current() {
    World* w = detail::currentWorld.world;
    if (!w) detail::NoCurrentWorld("the engine");
    return *w;
}

size_t World::NextSystemId() {
    // Ids are shared by all worlds, which may run on different threads, hence the atomic.
    static std::atomic<size_t> next{0};
    return next++;
}

void World::AddSystem(size_t id, std::unique_ptr<WorldSystem> s) {
    WorldSystem* raw = s.get();
    // The table is indexed by id and may have gaps: a first facility with id 5 makes six slots,
    // five of them null.
    if (systemsById_.size() <= id) systemsById_.resize(id + 1, nullptr);
    systemsById_[id] = raw;
    systems_.push_back(std::move(s));
    systemOrder_.push_back(raw);
    // Stable, so facilities of equal Order() keep the order in which they were made.
    std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                     [](WorldSystem* a, WorldSystem* b) { return a->Order() < b->Order(); });
}

// ---------------------------------------------------------------- frame

void World::Step(float dt) {
    WorldScope scope(*this);
    // Written as a negation so that NaN becomes 0 along with negative lengths.
    if (!(dt >= 0)) dt = 0;
    clock_.unscaledDeltaTime = dt;
    clock_.unscaledTime += dt;
    clock_.realtimeSinceStartup += dt;
    wallClock_.Advance(dt);
    // Only game time is capped and scaled. With dt 0.5, a maximum of 0.1 and a time scale of 2,
    // game time moves 0.2 while the unscaled clocks move 0.5. A negative scale counts as 0, so
    // game time never runs backwards.
    float scaled = std::min(dt, clock_.maximumDeltaTime) * std::max(0.0f, clock_.timeScale);
    clock_.deltaTime = scaled;
    clock_.time += scaled;
    ++clock_.frameCount;

    // Indexed, here and in the later phases, because a facility created on first use grows this
    // vector and would invalidate iterators.
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->Poll();
    // New components start before the frame's fixed steps, so they miss none; those made during
    // the fixed steps start before their first Update.
    loop_.RunStarts();
    RunFixedSteps();
    loop_.RunStarts();
    loop_.RunList(FrameLoop::kUpdate);
    routines_.Tick(RoutineScheduler::Phase::Update);
    // Delayed calls are due by game time, so they wait while the time scale is 0.
    invokes_.Run(clock_.time);
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->Animate(clock_.deltaTime);
    loop_.RunList(FrameLoop::kLateUpdate);
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->Present();
    routines_.Tick(RoutineScheduler::Phase::EndOfFrame);
    FlushDestroys();
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->EndOfFrame();
    // Takes what the EndOfFrame calls queued, so it doesn't linger into the next frame.
    FlushDestroys();
}

void World::StepSeconds(float seconds, float dt) {
    // Rounds to the nearest whole frame: 1 second at 0.3 is 3.33, so 3 frames run and cover 0.9
    // seconds. Very short spans still run one frame. dt must be above zero.
    int frames = int(seconds / dt + 0.5f);
    StepFrames(std::max(frames, 1), dt);
}

void World::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void World::RunFixedSteps() {
    loop_.RunFixedSteps(clock_, [this](float fdt) {
        // Within each fixed step, facilities go before the routines waiting on it, so those
        // routines see the step's results.
        for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->FixedStep(fdt);
        routines_.Tick(RoutineScheduler::Phase::FixedStep);
    });
}

// ---------------------------------------------------------------- lifecycle

void World::OnComponentAdded(Component* c) {
    GameObject* go = c->gameObject();
    // On an inactive object Awake is put off; RunAwakeAndEnable delivers it when run on the object
    // once active.
    if (!go->activeInHierarchy()) return;
    if (!c->awakened_) {
        // Set before the hook, so that a nested call made from Awake can't run Awake again.
        c->awakened_ = true;
        Guard(c, "Awake", [c] { c->Awake(); });
    }
    // Everything is checked after Awake, which may have disabled the component, deactivated its
    // object or enabled the component already.
    if (c->enabled() && !c->enabledDelivered_ && go->activeInHierarchy() && !c->destroyQueued_)
        OnComponentEnabled(c);
}

void World::OnComponentEnabled(Component* c) {
    // enabledDelivered_ pairs the hooks: OnEnable isn't repeated until an OnDisable has come
    // between.
    if (c->enabledDelivered_) return;
    if (!c->awakened_) {
        c->awakened_ = true;
        Guard(c, "Awake", [c] { c->Awake(); });
        if (!c->isActiveAndEnabled()) return;
    }
    c->enabledDelivered_ = true;
    Guard(c, "OnEnable", [c] { c->OnEnable(); });
    if (!c->enabledDelivered_) return;  // disabled itself
    // A component whose OnEnable threw still joins the loop, because Guard logs the failure and
    // returns.
    loop_.Enabled(c);
}

void World::OnComponentDisabled(Component* c) {
    if (!c->enabledDelivered_) return;
    // The flag and the loop entry go before the hook, so a nested disable from OnDisable returns
    // at once.
    c->enabledDelivered_ = false;
    loop_.Remove(c);
    Guard(c, "OnDisable", [c] { c->OnDisable(); });
}

void World::RunAwakeAndEnable(GameObject* go) {
    if (!go->activeInHierarchy()) return;
    // A hook below may destroy this very object. The reference then tests false, and go must not
    // be touched again.
    Ref<GameObject> self(go);
    // The size is read on each turn because Awake and OnEnable may add components.
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (c->destroyQueued_) continue;
        if (!c->awakened_) {
            c->awakened_ = true;
            Guard(c, "Awake", [c] { c->Awake(); });
        }
        if (!self || !go->activeInHierarchy()) return;
        if (c->enabled() && !c->enabledDelivered_) OnComponentEnabled(c);
        if (!self || !go->activeInHierarchy()) return;
    }
    // Walks a snapshot, since the children's hooks may reparent them and change the live list.
    const ChildSnapshot children(go->transform()->children());
    for (Transform* t : children) RunAwakeAndEnable(t->gameObject());
}

void World::RunDisable(GameObject* go) {
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        OnComponentDisabled(c);
        // Routines end with deactivation; delayed calls live on until the owner is destroyed.
        routines_.StopOwner(c);
    }
    const ChildSnapshot children(go->transform()->children());
    for (Transform* t : children) {
        // Children that were inactive on their own before have nothing to switch off.
        if (t->gameObject()->activeSelf()) RunDisable(t->gameObject());
    }
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, Scene* scene) {
    auto go = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = go.get();
    // Adopt must come before Commit, so that Awake already finds the object's world and scene.
    Adopt(std::move(go), scene);
    Commit(raw);
    return raw;
}

void World::Adopt(std::unique_ptr<GameObject> obj, Scene* scene) {
    struct Walk {
        static void Collect(GameObject* go, std::vector<GameObject*>& out) {
            out.push_back(go);
            for (Transform* c : go->transform()->children()) Collect(c->gameObject(), out);
        }
    };
    std::vector<GameObject*> tree;
    // The tree is listed before ownership changes hands. The store then owns each object
    // separately, not just the root, and no hook runs until Commit.
    Walk::Collect(obj.get(), tree);
    Scene* s = scene ? scene : scenes_.active();
    // The root arrives owned; descendants are released by whoever built the tree.
    obj.release();
    for (GameObject* go : tree) {
        go->world_ = this;
        go->scene_ = s;
        store_.Add(go);
    }
}

void World::Commit(GameObject* root) {
    // One walk sets the flags; no hook runs until the whole tree has them.
    struct Walk {
        static void Flag(GameObject* go, bool parentActive) {
            go->activeInHierarchy_ = parentActive && go->activeSelf_;
            go->committed_ = true;
            for (Transform* c : go->transform()->children()) Flag(c->gameObject(), go->activeInHierarchy_);
        }
    };
    Transform* p = root->transform()->parent();
    // A root without a parent counts as having an active one. Activity passes down: a child that
    // is active itself under an inactive root gets activeInHierarchy_ false.
    bool parentActive = !p || p->gameObject()->activeInHierarchy();
    Walk::Flag(root, parentActive);
    RunAwakeAndEnable(root);
}

void World::Destroy(Object* obj, float delay) {
    if (!obj) return;
    if (delay > 0) {
        // Due in game time, and not marked as queued until then, so an immediate Destroy can still
        // come first.
        store_.DestroyLater(obj, clock_.time + delay);
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        // A second request for the same object ends here, so it is queued once.
        if (go->destroyQueued_) return;
        go->destroyQueued_ = true;
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (c->destroyQueued_) return;
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Can't destroy Transform component; destroy the game object instead.");
            return;
        }
    }
    store_.QueueDestroy(obj);
}

void World::DestroyImmediate(Object* obj) {
    if (!obj) return;
    // The hooks run inside this call and the object is freed before it returns, unlike Destroy,
    // which waits for a flush. A Transform is silently left alone.
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyNow(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (!dynamic_cast<Transform*>(c)) DestroyComponentNow(c);
    }
}

void World::FlushDestroys() {
    // Delayed requests that have come due join the ordinary queue first, so the drain below
    // handles both kinds.
    store_.TakeDue(clock_.time, [this](Object* o) { Destroy(o, 0); });  // queues only: no hook runs
    // Destroy hooks may destroy more; those go in the same flush.
    store_.Drain([this](Object* o) {
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            DestroyNow(go);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            DestroyComponentNow(c);
        }
    });
    loop_.Compact();
}

void World::RunDestroyHooks(GameObject* go) {
    // Marked first, so that a hook calling Destroy on this object doesn't queue it again.
    go->destroyQueued_ = true;
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        // A component that never woke gets no OnDestroy. Nothing is freed during this walk, so
        // hooks can still reach siblings, parents and children.
        if (c->awakened_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
        c->destroyQueued_ = true;
        routines_.StopOwner(c);
        CancelInvoke(c, std::string_view());
        loop_.Remove(c);
    }
    const ChildSnapshot children(go->transform()->children());
    for (Transform* t : children) RunDestroyHooks(t->gameObject());
}

void World::DestroyNow(GameObject* go) {
    Ref<GameObject> self(go);
    if (go->activeInHierarchy() && go->committed_) {
        // Switch the tree off first, as deactivation would, then the destroy hooks.
        go->SetActiveInHierarchy(false);
    }
    // OnDisable, and below it OnDestroy, may have destroyed this object through a nested call.
    // Going on would then use freed memory.
    if (!self) return;
    RunDestroyHooks(go);
    if (!self) return;
    // Unlinked before it is freed, or the parent would keep a child that no longer exists.
    go->transform()->UnlinkFromParent();
    FreeObject(go);
}

void World::FreeObject(GameObject* go) {
    const ChildSnapshot children(go->transform()->children());
    // Children first, while the transform that lists them still exists.
    for (Transform* t : children) FreeObject(t->gameObject());
    // A hook may have enabled a component after RunDestroyHooks went past it, and the loop must
    // not keep a pointer to freed memory.
    for (auto& c : go->components()) loop_.Remove(c.get());
    store_.Free(go);
}

void World::FreeWithoutHooks(GameObject* go) {
    struct Walk {
        static void Quiet(World& w, GameObject* g) {
            g->destroyQueued_ = true;
            for (auto& c : g->components()) {
                c->destroyQueued_ = true;
                w.routines_.StopOwner(c.get());
                w.invokes_.Cancel(c.get(), {});
                w.loop_.Remove(c.get());
            }
            for (Transform* t : g->transform()->children()) Quiet(w, t->gameObject());
        }
    };
    // Does the bookkeeping of RunDestroyHooks without calling OnDisable or OnDestroy. It doesn't
    // unlink from a parent, so the object passed in should be a root.
    Walk::Quiet(*this, go);
    FreeObject(go);
}

void World::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    if (!go) return;
    c->destroyQueued_ = true;
    // OnDisable comes before OnDestroy, and only if OnEnable was delivered.
    OnComponentDisabled(c);
    if (c->awakened_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
    routines_.StopOwner(c);
    CancelInvoke(c, std::string_view());
    loop_.Remove(c);
    go->RemoveComponent(c);
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // Moves the whole tree, because DestroyUnkept judges a tree by its root's scene; a kept child
    // under an unkept root would still go.
    go->transform()->root()->gameObject()->SetSceneOfTree(scenes_.kept());
}

// ---------------------------------------------------------------- scenes

void World::DestroyUnkept() {
    // Every object that is not kept across loads goes with the scene, including those that a
    // destroy hook made or unparented meanwhile; hooks may make more, so repeat until none is left.
    std::vector<Ref<GameObject>> doomed;
    // Passes 0 to 15 run the hooks. If roots still turn up at pass 16, they are freed without
    // hooks, which ends the loop even when each OnDestroy makes a new object.
    for (int pass = 0;; ++pass) {
        doomed.clear();
        for (auto& go : store_.objects()) {
            if (go->scene() != scenes_.kept() && !go->transform()->parent()) doomed.emplace_back(go.get());
        }
        if (doomed.empty()) return;
        if (pass == kUnloadPasses) {
            Log::ErrorFormat("Scene unload: destroy hooks kept making objects; {0} freed without their hooks",
                             doomed.size());
            for (auto& r : doomed) {
                if (GameObject* go = r.get()) FreeWithoutHooks(go);
            }
            return;
        }
        // Held as references because one root's hooks may destroy another root on the list; that
        // entry then gives null.
        for (auto& r : doomed) {
            if (GameObject* go = r.get()) DestroyNow(go);
        }
    }
}

void World::ActivateScene(std::unique_ptr<Scene> scene, std::vector<std::unique_ptr<GameObject>> roots) {
    DestroyUnkept();
    for (auto& s : scenes_.loaded()) {
        s->loaded_ = false;
        // Handlers receive the old scene while it still exists: Replace comes later.
        sceneUnloaded.Raise(s.get());
    }
    DestroyUnkept();  // what the unload handlers made
    Scene* active = scenes_.Replace(std::move(scene));
    std::vector<GameObject*> raw;
    for (auto& r : roots) {
        // The plain pointer is kept because Adopt takes the ownership away.
        raw.push_back(r.get());
        Adopt(std::move(r), active);
    }
    // All roots are in the store, with world and scene set, before the first Awake of any of them.
    for (GameObject* go : raw) Commit(go);
    // Awake and OnEnable have run by now, but Start waits for a RunStarts in Step.
    sceneLoaded.Raise(active);
}

// ---------------------------------------------------------------- delayed calls

void World::Invoke(Component* owner, std::string_view method, float delay, float rate) {
    if (!owner) return;
    // A negative delay counts as none: at game time 10, a delay of -2 is due at 10.
    invokes_.Schedule(owner, method, clock_.time + std::max(0.0f, delay), rate);
}

void World::CancelInvoke(Component* owner, std::string_view method) {
    invokes_.Cancel(owner, method);
}

bool World::IsInvoking(const Component* owner, std::string_view method) const {
    return invokes_.IsPending(owner, method);
}

// ---------------------------------------------------------------- application events

void World::SendApplicationPause(bool paused) {
    const auto& objects = store_.objects();
    // Handlers may create objects, so the size is read again on each turn and no iterator is held.
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject* go = objects[i].get();
        if (!go->committed_ || !go->activeInHierarchy()) continue;
        for (size_t j = 0; j < go->components().size(); ++j) {
            Component* c = go->components()[j].get();
            // Tests whether OnEnable was delivered, so a disabled component isn't told.
            if (c->enabledDelivered_)
                Guard(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
        }
    }
}

void World::SendApplicationFocus(bool focused) {
    const auto& objects = store_.objects();
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject* go = objects[i].get();
        if (!go->committed_ || !go->activeInHierarchy()) continue;
        for (size_t j = 0; j < go->components().size(); ++j) {
            // Follows the same rules as the pause event.
            Component* c = go->components()[j].get();
            if (c->enabledDelivered_)
                Guard(c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
        }
    }
}

void World::SendApplicationQuit() {
    const auto& objects = store_.objects();
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject* go = objects[i].get();
        for (size_t j = 0; j < go->components().size(); ++j) {
            Component* c = go->components()[j].get();
            // Quit also reaches disabled components and inactive objects, provided they have
            // woken.
            if (c->awakened_) Guard(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
        }
    }
}

void World::ReportFailure(const Component* c, const char* hook, const char* what) {
    if (c && c->gameObject()) {
        // For example, "bad index in Door.Awake on 'Gate'". A component without an object takes
        // the shorter form below, as there is no object name to print.
        Log::Exception(Format("{0} in {1}.{2} on '{3}'", what, c->TypeName(), hook, c->gameObject()->name()));
    } else {
        Log::Exception(Format("{0} in {1}", what, hook));
    }
}

void Destroy(Object* obj, float delay) {
    // Acts in the current world, not one looked up from the object, and aborts if no world is
    // current.
    World::Current().Destroy(obj, delay);
}
void DestroyImmediate(Object* obj) {
    World::Current().DestroyImmediate(obj);
}
void DontDestroyOnLoad(GameObject* obj) {
    World::Current().DontDestroyOnLoad(obj);
}

}  // namespace plat
