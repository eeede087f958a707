#pragma once
// One running game: its objects, scenes, clock, routines, delayed calls and facilities. The
// parts keep their own data (ObjectStore, SceneSet, FrameLoop, DelayedCalls, RoutineScheduler);
// World runs the frame over them and the lifecycle rules that span them.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/DelayedCalls.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/ObjectStore.h"
#include "platform/engine/PerWorld.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneSet.h"
#include "platform/engine/WorldSystem.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/scene/Scene.h"
#include "platform/math/Rng.h"

namespace plat {

class AsyncOperation;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the code on this thread acts in: the one being stepped, the one a WorldScope
    // names, or else the newest one alive. Several worlds may live side by side.
    static World& Current();
    static World* CurrentOrNull() { return detail::currentWorld.world; }
    void MakeCurrent();

    Clock& clock() { return clock_; }
    // Calendar time (Unix UTC seconds): the system's, or one a test set and steps.
    WallClock& wallClock() { return wallClock_; }
    SlotTable& slots() { return slots_; }
    // This world's random source (Random:: draws from the current world's).
    Rng& rng() { return rng_; }

    // One frame of the given real length.
    void Step(float dt);
    void StepSeconds(float seconds, float dt = 1.0f / 72.0f);
    void StepFrames(int frames, float dt = 1.0f / 72.0f);

    // Facilities, created on first use. Found by a number each type draws once, not by hashing
    // its name: components look theirs up as they come and go, by the thousand in a big scene.
    template <class S>
    S& System() {
        if (S* s = FindSystem<S>()) return *s;
        auto s = std::make_unique<S>();
        S* raw = s.get();
        AddSystem(SystemId<S>(), std::move(s));
        return *raw;
    }
    template <class S>
    S* FindSystem() const {
        const size_t id = SystemId<S>();
        return id < systemsById_.size() ? static_cast<S*>(systemsById_[id]) : nullptr;
    }

    // Objects.
    GameObject* CreateObject(std::string name, Scene* scene = nullptr);
    void Adopt(std::unique_ptr<GameObject> obj, Scene* scene);  // takes a built object tree
    void Commit(GameObject* root);                              // runs wake and enable for a built tree
    void Destroy(Object* obj, float delay = 0);
    void DestroyImmediate(Object* obj);
    void DontDestroyOnLoad(GameObject* obj);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return store_.objects(); }
    size_t objectCount() const { return store_.size(); }

    // Scenes.
    Scene* activeScene() const { return scenes_.active(); }
    Scene* keptScene() { return scenes_.kept(); }
    Scene* CreateScene(std::string name) { return scenes_.Create(std::move(name)); }
    void SetActiveScene(Scene* scene) { scenes_.set_active(scene); }
    // Replaces the active scene by a built one: unloads what is not kept, commits the new objects.
    void ActivateScene(std::unique_ptr<Scene> scene, std::vector<std::unique_ptr<GameObject>> roots);
    Event<Scene*> sceneLoaded;
    Event<Scene*> sceneUnloaded;
    std::vector<std::shared_ptr<AsyncOperation>>& pendingLoads() { return pendingLoads_; }

    // Lifecycle plumbing used by objects and components.
    void OnComponentEnabled(Component* c);
    void OnComponentDisabled(Component* c);
    void OnComponentAdded(Component* c);
    void RunAwakeAndEnable(GameObject* go);
    void RunDisable(GameObject* go);

    RoutineScheduler& routines() { return routines_; }
    void Invoke(Component* owner, std::string_view method, float delay, float rate);
    void CancelInvoke(Component* owner, std::string_view method);  // empty name: all
    bool IsInvoking(const Component* owner, std::string_view method) const;

    // Application pause and focus, delivered to every active component.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

    // Runs a hook with failures contained: logged with the component's name, the frame goes on.
    template <class F>
    static void Guard(const Component* c, const char* hook, F&& f);
    static void ReportFailure(const Component* c, const char* hook, const char* what);

private:
    static size_t NextSystemId();
    template <class S>
    static size_t SystemId() {
        static const size_t id = NextSystemId();
        return id;
    }
    void AddSystem(size_t id, std::unique_ptr<WorldSystem> s);
    void RunFixedSteps();
    void FlushDestroys();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void RunDestroyHooks(GameObject* go);
    void FreeObject(GameObject* go);
    void DestroyUnkept();
    void FreeWithoutHooks(GameObject* go);
    static constexpr int kUnloadPasses = 16;

    ObjectStore store_;
    SceneSet scenes_;
    FrameLoop loop_;
    DelayedCalls invokes_;
    std::vector<std::shared_ptr<AsyncOperation>> pendingLoads_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;  // in the order made
    std::vector<WorldSystem*> systemsById_;
    std::vector<WorldSystem*> systemOrder_;
    Clock clock_;
    WallClock wallClock_;
    SlotTable slots_;
    Rng rng_;
};

// Makes a world current for a block and puts back the one before.
class WorldScope {
public:
    explicit WorldScope(World& w) : saved_(detail::currentWorld) { w.MakeCurrent(); }
    ~WorldScope() { detail::currentWorld = saved_; }
    WorldScope(const WorldScope&) = delete;
    WorldScope& operator=(const WorldScope&) = delete;

private:
    detail::WorldContext saved_;
};

template <class F>
void World::Guard(const Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportFailure(c, hook, e.what());
    } catch (...) {
        ReportFailure(c, hook, "unknown failure");
    }
}

// Shorthands in the engine's style.
void Destroy(Object* obj, float delay = 0);
void DestroyImmediate(Object* obj);
void DontDestroyOnLoad(GameObject* obj);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (auto& go : World::Current().objects()) {
        if (!go->committed() || (!includeInactive && !go->activeInHierarchy())) continue;
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (auto& go : World::Current().objects()) {
        if (!go->committed() || (!includeInactive && !go->activeInHierarchy())) continue;
        for (T* t : go->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

}  // namespace plat
