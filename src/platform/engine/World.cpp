#include "platform/engine/World.h"

#include <algorithm>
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

constexpr Component::Hook kHookBits[3] = {Component::kUpdate, Component::kLateUpdate,
                                          Component::kFixedUpdate};
}  // namespace

void detail::NoCurrentWorld(const char* what) {
    std::fprintf(stderr, "No world is current on this thread; %s has no world to act in.\n", what);
    std::abort();
}

void World::MakeCurrent() {
    detail::currentWorld = detail::WorldContext{this, &clock_, &slots_};
}

World::World() {
    t_live.push_back(this);
    MakeCurrent();
    scenes_.push_back(std::make_unique<Scene>("Untitled"));
    activeScene_ = scenes_.back().get();
}

World::~World() {
    {
        WorldScope scope(*this);
        // Objects go first, with their hooks, while the facilities they talk to still exist.
        std::vector<GameObject*> roots;
        for (auto& go : objects_) {
            if (!go->transform()->parent()) roots.push_back(go.get());
        }
        for (GameObject* r : roots) DestroyNow(r);
        routines_.Clear();
        systemOrder_.clear();
        systems_.clear();
        slots_.Clear();
    }
    std::erase(t_live, this);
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

void World::AddSystem(std::type_index type, std::unique_ptr<WorldSystem> s) {
    WorldSystem* raw = s.get();
    systems_.emplace(type, std::move(s));
    systemOrder_.push_back(raw);
    std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                     [](WorldSystem* a, WorldSystem* b) { return a->Order() < b->Order(); });
}

// ---------------------------------------------------------------- frame

void World::Step(float dt) {
    WorldScope scope(*this);
    if (!(dt >= 0)) dt = 0;
    clock_.unscaledDeltaTime = dt;
    clock_.unscaledTime += dt;
    clock_.realtimeSinceStartup += dt;
    float scaled = std::min(dt, clock_.maximumDeltaTime) * std::max(0.0f, clock_.timeScale);
    clock_.deltaTime = scaled;
    clock_.time += scaled;
    ++clock_.frameCount;

    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->Poll();
    // New components start before the frame's fixed steps, so they miss none; those made during
    // the fixed steps start before their first Update.
    RunStarts();
    RunFixedSteps();
    RunStarts();
    RunList(0);
    routines_.Tick(RoutineScheduler::Phase::Update);
    RunInvokes();
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->Animate(clock_.deltaTime);
    RunList(1);
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->Present();
    routines_.Tick(RoutineScheduler::Phase::EndOfFrame);
    FlushDestroys();
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->EndOfFrame();
    FlushDestroys();
}

void World::StepSeconds(float seconds, float dt) {
    int frames = int(seconds / dt + 0.5f);
    StepFrames(std::max(frames, 1), dt);
}

void World::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void World::RunFixedSteps() {
    const float fdt = clock_.fixedDeltaTime > 0 ? clock_.fixedDeltaTime : 0.02f;
    fixedAccumulator_ += clock_.deltaTime;
    const float frameDt = clock_.deltaTime;
    // The small slack keeps 0.02 s worth of uneven frames from losing a step to rounding.
    while (fixedAccumulator_ + 1e-7 >= fdt) {
        fixedAccumulator_ -= fdt;
        clock_.fixedTime += fdt;
        clock_.inFixedTimeStep = true;
        clock_.deltaTime = fdt;
        RunList(2);
        for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->FixedStep(fdt);
        routines_.Tick(RoutineScheduler::Phase::FixedStep);
        clock_.inFixedTimeStep = false;
        clock_.deltaTime = frameDt;
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void World::RunStarts() {
    startsNow_.swap(pendingStart_);
    for (size_t i = 0; i < startsNow_.size(); ++i) {
        Component* c = startsNow_[i].get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled() || !c->enabledDelivered_) continue;
        c->started_ = true;
        Guard(c, "Start", [c] { c->Start(); });
        if (c->enabledDelivered_ && !c->destroyQueued_) {
            for (int k = 0; k < 3; ++k) {
                if (!(c->unusedHooks_ & kHookBits[k]) && c->listIndex_[k] < 0) {
                    c->listIndex_[k] = int(lists_[k].size());
                    lists_[k].push_back(c);
                }
            }
        }
    }
    startsNow_.clear();
}

void World::RunList(int k) {
    auto& list = lists_[k];
    const unsigned bit = kHookBits[k];
    const long long pass = ++listPass_[k];
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        // A component disabled and enabled again during this pass rejoins at the end: once a pass.
        if (!c || c->ranPass_[k] == pass) continue;
        c->ranPass_[k] = pass;
        switch (k) {
            case 0:
                Guard(c, "Update", [c] { c->Update(); });
                break;
            case 1:
                Guard(c, "LateUpdate", [c] { c->LateUpdate(); });
                break;
            default:
                Guard(c, "FixedUpdate", [c] { c->FixedUpdate(); });
                break;
        }
        // The base hook marks itself unused: such components leave the list for good.
        if ((c = list[i]) && (c->unusedHooks_ & bit)) {
            list[i] = nullptr;
            c->listIndex_[k] = -1;
            listsDirty_[k] = true;
        }
    }
    CompactLists();
}

void World::CompactLists() {
    for (int k = 0; k < 3; ++k) {
        if (!listsDirty_[k]) continue;
        auto& list = lists_[k];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (Component* c = list[r]) {
                c->listIndex_[k] = int(w);
                list[w++] = c;
            }
        }
        list.resize(w);
        listsDirty_[k] = false;
    }
}

void World::RemoveFromLists(Component* c) {
    for (int k = 0; k < 3; ++k) {
        int i = c->listIndex_[k];
        if (i >= 0 && size_t(i) < lists_[k].size() && lists_[k][size_t(i)] == c) {
            lists_[k][size_t(i)] = nullptr;
            listsDirty_[k] = true;
        }
        c->listIndex_[k] = -1;
    }
}

// ---------------------------------------------------------------- lifecycle

void World::OnComponentAdded(Component* c) {
    GameObject* go = c->gameObject();
    if (!go->activeInHierarchy()) return;
    if (!c->awakened_) {
        c->awakened_ = true;
        Guard(c, "Awake", [c] { c->Awake(); });
    }
    if (c->enabled() && !c->enabledDelivered_ && go->activeInHierarchy() && !c->destroyQueued_)
        OnComponentEnabled(c);
}

void World::OnComponentEnabled(Component* c) {
    if (c->enabledDelivered_) return;
    if (!c->awakened_) {
        c->awakened_ = true;
        Guard(c, "Awake", [c] { c->Awake(); });
        if (!c->isActiveAndEnabled()) return;
    }
    c->enabledDelivered_ = true;
    Guard(c, "OnEnable", [c] { c->OnEnable(); });
    if (!c->enabledDelivered_) return;  // disabled itself
    if (!c->started_) {
        if (!c->startQueued_) {
            c->startQueued_ = true;
            pendingStart_.push_back(Ref<Component>(c));
        }
        return;
    }
    for (int k = 0; k < 3; ++k) {
        if (!(c->unusedHooks_ & kHookBits[k]) && c->listIndex_[k] < 0) {
            c->listIndex_[k] = int(lists_[k].size());
            lists_[k].push_back(c);
        }
    }
}

void World::OnComponentDisabled(Component* c) {
    if (!c->enabledDelivered_) return;
    c->enabledDelivered_ = false;
    RemoveFromLists(c);
    Guard(c, "OnDisable", [c] { c->OnDisable(); });
}

void World::RunAwakeAndEnable(GameObject* go) {
    if (!go->activeInHierarchy()) return;
    Ref<GameObject> self(go);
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
    Walk::Collect(obj.get(), tree);
    Scene* s = scene ? scene : activeScene_;
    // The root arrives owned; descendants are released by whoever built the tree.
    obj.release();
    for (GameObject* go : tree) {
        go->world_ = this;
        go->scene_ = s;
        go->worldIndex_ = objects_.size();
        objects_.emplace_back(go);
    }
}

void World::Commit(GameObject* root) {
    struct Walk {
        static void Flag(GameObject* go, bool parentActive) {
            go->committed_ = false;
            bool a = parentActive && go->activeSelf();
            go->SetActiveInHierarchy(a);
            for (Transform* c : go->transform()->children()) Flag(c->gameObject(), a);
        }
        static void Done(GameObject* go) {
            go->committed_ = true;
            for (Transform* c : go->transform()->children()) Done(c->gameObject());
        }
    };
    Transform* p = root->transform()->parent();
    bool parentActive = !p || p->gameObject()->activeInHierarchy();
    Walk::Flag(root, parentActive);
    Walk::Done(root);
    RunAwakeAndEnable(root);
}

void World::Destroy(Object* obj, float delay) {
    if (!obj) return;
    if (delay > 0) {
        delayedDestroys_.push_back(DelayedDestroy{Ref<Object>(obj), clock_.time + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        if (go->destroyQueued_) return;
        go->destroyQueued_ = true;
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (c->destroyQueued_) return;
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Can't destroy Transform component; destroy the game object instead.");
            return;
        }
    }
    destroyQueue_.push_back(Ref<Object>(obj));
}

void World::DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyNow(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (!dynamic_cast<Transform*>(c)) DestroyComponentNow(c);
    }
}

void World::FlushDestroys() {
    // Compacted in place: no erase from the middle, no allocation.
    size_t keep = 0;
    for (size_t i = 0; i < delayedDestroys_.size(); ++i) {
        Object* o = delayedDestroys_[i].target.get();
        if (!o) continue;
        if (clock_.time >= delayedDestroys_[i].due) {
            Destroy(o, 0);  // queues only: nothing here runs a hook
        } else {
            delayedDestroys_[keep++] = delayedDestroys_[i];
        }
    }
    delayedDestroys_.resize(keep);
    // Destroy hooks may destroy more; those go in the same flush.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* o = destroyQueue_[i].get();
        if (!o) continue;
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            DestroyNow(go);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            DestroyComponentNow(c);
        }
    }
    destroyQueue_.clear();
    CompactLists();
}

void World::RunDestroyHooks(GameObject* go) {
    go->destroyQueued_ = true;
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (c->awakened_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
        c->destroyQueued_ = true;
        routines_.StopOwner(c);
        CancelInvoke(c, std::string_view());
        RemoveFromLists(c);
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
    if (!self) return;
    RunDestroyHooks(go);
    if (!self) return;
    go->transform()->UnlinkFromParent();
    FreeObject(go);
}

void World::FreeObject(GameObject* go) {
    const ChildSnapshot children(go->transform()->children());
    for (Transform* t : children) FreeObject(t->gameObject());
    for (auto& c : go->components()) RemoveFromLists(c.get());
    size_t i = go->worldIndex_;
    if (i < objects_.size() && objects_[i].get() == go) {
        std::unique_ptr<GameObject> owned = std::move(objects_[i]);
        if (i + 1 != objects_.size()) {
            objects_[i] = std::move(objects_.back());
            objects_[i]->worldIndex_ = i;
        }
        objects_.pop_back();
        owned.reset();
    } else {
        delete go;  // never adopted
    }
}

void World::FreeWithoutHooks(GameObject* go) {
    struct Walk {
        static void Quiet(World& w, GameObject* g) {
            g->destroyQueued_ = true;
            for (auto& c : g->components()) {
                c->destroyQueued_ = true;
                w.routines_.StopOwner(c.get());
                w.invokes_.Cancel(c.get(), {});
                w.RemoveFromLists(c.get());
            }
            for (Transform* t : g->transform()->children()) Quiet(w, t->gameObject());
        }
    };
    Walk::Quiet(*this, go);
    FreeObject(go);
}

void World::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    if (!go) return;
    c->destroyQueued_ = true;
    OnComponentDisabled(c);
    if (c->awakened_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
    routines_.StopOwner(c);
    CancelInvoke(c, std::string_view());
    RemoveFromLists(c);
    go->RemoveComponent(c);
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    go->transform()->root()->gameObject()->SetSceneOfTree(&kept_);
}

// ---------------------------------------------------------------- scenes

Scene* World::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name)));
    return scenes_.back().get();
}

void World::DestroyUnkept() {
    // Every object that is not kept across loads goes with the scene, including those that a
    // destroy hook made or unparented meanwhile; hooks may make more, so repeat until none is left.
    std::vector<Ref<GameObject>> doomed;
    for (int pass = 0;; ++pass) {
        doomed.clear();
        for (auto& go : objects_) {
            if (go->scene() != &kept_ && !go->transform()->parent()) doomed.emplace_back(go.get());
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
        for (auto& r : doomed) {
            if (GameObject* go = r.get()) DestroyNow(go);
        }
    }
}

void World::ActivateScene(std::unique_ptr<Scene> scene, std::vector<std::unique_ptr<GameObject>> roots) {
    DestroyUnkept();
    for (auto& s : scenes_) {
        s->loaded_ = false;
        sceneUnloaded.Raise(s.get());
    }
    DestroyUnkept();  // what the unload handlers made
    scenes_.clear();
    scenes_.push_back(std::move(scene));
    activeScene_ = scenes_.back().get();
    std::vector<GameObject*> raw;
    for (auto& r : roots) {
        raw.push_back(r.get());
        Adopt(std::move(r), activeScene_);
    }
    for (GameObject* go : raw) Commit(go);
    sceneLoaded.Raise(activeScene_);
}

// ---------------------------------------------------------------- delayed calls

void World::Invoke(Component* owner, std::string_view method, float delay, float rate) {
    if (!owner) return;
    invokes_.Schedule(owner, method, clock_.time + std::max(0.0f, delay), rate);
}

void World::CancelInvoke(Component* owner, std::string_view method) {
    invokes_.Cancel(owner, method);
}

bool World::IsInvoking(const Component* owner, std::string_view method) const {
    return invokes_.IsPending(owner, method);
}

void World::RunInvokes() {
    invokes_.Run(clock_.time);
}

// ---------------------------------------------------------------- application events

void World::SendApplicationPause(bool paused) {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        if (!go->committed_ || !go->activeInHierarchy()) continue;
        for (size_t j = 0; j < go->components().size(); ++j) {
            Component* c = go->components()[j].get();
            if (c->enabledDelivered_)
                Guard(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
        }
    }
}

void World::SendApplicationFocus(bool focused) {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        if (!go->committed_ || !go->activeInHierarchy()) continue;
        for (size_t j = 0; j < go->components().size(); ++j) {
            Component* c = go->components()[j].get();
            if (c->enabledDelivered_)
                Guard(c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
        }
    }
}

void World::SendApplicationQuit() {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        for (size_t j = 0; j < go->components().size(); ++j) {
            Component* c = go->components()[j].get();
            if (c->awakened_) Guard(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
        }
    }
}

void World::ReportFailure(const Component* c, const char* hook, const char* what) {
    if (c && c->gameObject()) {
        Log::Exception(Format("{0} in {1}.{2} on '{3}'", what, c->TypeName(), hook, c->gameObject()->name()));
    } else {
        Log::Exception(Format("{0} in {1}", what, hook));
    }
}

void Destroy(Object* obj, float delay) {
    World::Current().Destroy(obj, delay);
}
void DestroyImmediate(Object* obj) {
    World::Current().DestroyImmediate(obj);
}
void DontDestroyOnLoad(GameObject* obj) {
    World::Current().DontDestroyOnLoad(obj);
}

}  // namespace plat
