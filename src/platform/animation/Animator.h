#pragma once
// A state machine driven by parameters, stepped once per frame after the routines. States have a
// length and speed; transitions fire on parameter conditions or exit times; state behaviours get
// enter, update and exit calls; animation events call methods by name on this object; a state's
// transform curves pose this object and those below it after every step (a cross-fade blends the
// destination's pose over the source's by the fade's progress).
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/engine/core/Component.h"

namespace plat {

class Animator : public Behaviour {
public:
    KORVANE_COMPONENT(Animator)
    Animator();
    ~Animator() override;

    // Replaces the asset: parameters back to their defaults, every layer restarts at its default state.
    void set_controller(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    float speed = 1;

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    // Stays set until a transition uses it (or ResetTrigger).
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Switches to the state at the next animator step. layer -1: the first layer that has the state.
    // Without a normalised time the state starts at 0, or keeps playing when it is already current;
    // with one the state's pose at that time is applied at once.
    void Play(std::string_view stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;  // during a cross-fade
    bool IsInTransition(int layer) const;
    int layerCount() const { return int(layers_.size()); }

    // The first behaviour of that type on any state.
    template <class T>
    T* GetBehaviour() const {
        for (auto& list : behaviours_)
            for (auto& b : list)
                if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    // One step of dt game seconds (the animator system calls it).
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Layer {
        int state = -1;  // -1 until the first step enters the default state
        double time = 0;
        bool windowFromStart = false;  // the next time window includes its start (a state just entered)
        bool enteredThisStep = false;
        int next = -1;  // cross-fade destination
        double nextTime = 0;
        bool nextWindowFromStart = false;
        float fadeElapsed = 0;
        float fadeDuration = 0;
        int playState = -1;  // Play() waiting for the next step
        float playTime = 0;
        bool playRequested = false;
    };

    int Param(std::string_view name, AnimatorParameterType type, const char* op) const;
    void Reset();
    void StepLayer(int li, float dt);
    void Enter(int li, int state, double time);
    void Call(int li, int state, double time, int which);  // 0 enter, 1 update, 2 exit
    void FireEvents(int li, int state, double from, double to, bool includeStart);
    const AnimatorTransition* FindTransition(int li, double from, double to, bool includeStart) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    void Begin(int li, const AnimatorTransition& t);
    AnimatorStateInfo Info(int li, int state, double time) const;
    void Report(std::string_view what, std::string_view name) const;

    bool Halted() const { return resetPending_; }
    void Bind();
    void ApplyPose(int li);
    void Pose(const AnimatorStateData& s, double time, float weight);

    std::shared_ptr<const AnimatorController> controller_;
    bool stepping_ = false;
    bool resetPending_ = false;  // disabled from inside a callback: reset once the step unwinds
    bool registered_ = false;
    mutable std::vector<std::string> reported_;  // missing parameters and states already logged
    std::vector<Value> values_;
    std::vector<Layer> layers_;
    std::vector<size_t> layerBase_;  // first behaviour list of each layer
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
    std::vector<Ref<Transform>> targets_;  // the controller's curve targets, found once
    bool bound_ = false;
};

}  // namespace plat
