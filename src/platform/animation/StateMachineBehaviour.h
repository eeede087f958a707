#pragma once
// Code that runs while an animator state is active: entered, updated every animator step, left.
// Game code derives from it and registers the type by name, so animator assets can name it:
//   static plat::RegisterStateBehaviour<AI_Choose> reg("AI_Choose");
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace plat {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                              int /*layerIndex*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                               int /*layerIndex*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {
    }
};

class StateBehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    static void Add(std::string name, Factory create);
    static bool Has(std::string_view name);
    // nullptr for an unknown name.
    static std::unique_ptr<StateMachineBehaviour> Create(std::string_view name);
};

template <class T>
struct RegisterStateBehaviour {
    explicit RegisterStateBehaviour(const char* name) {
        StateBehaviourRegistry::Add(name, [] { return std::unique_ptr<StateMachineBehaviour>(new T()); });
    }
};

}  // namespace plat
