#pragma once
// Switches parts of a ship's tree by who flies this copy: this peer (or nobody online: single
// player, offline, or a copy without a network identity), another peer, and whether a match
// runs. The lists are the template's; only entries inside this object's own tree are touched.
//
// A copy the network makes wakes before its view knows its owner, so it decides when the view's
// identity is set (within the instantiation, before anything starts); every other object decides
// when it wakes. It decides once.
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/render/Renderer.h"

namespace plat {
template <class T>
class TypeBuilder;
}

class MultiplayerEnableDisable : public plat::Behaviour {
public:
    KORVANE_COMPONENT(MultiplayerEnableDisable)
    using Objects = std::vector<plat::Ref<plat::GameObject>>;
    using Behaviours = std::vector<plat::Ref<plat::Behaviour>>;
    using Renderers = std::vector<plat::Ref<plat::Renderer>>;

    bool mine = false;   // this peer flies the copy (or no network decides who does)
    bool other = false;  // online, and another peer flies it
    bool inMp = false;   // a match runs

    Objects enableIfMine, disableIfMine, enableIfOther, disableIfOther;
    Behaviours enableBehaviourIfMine, disableBehaviourIfMine, enableBehaviourIfOther, disableBehaviourIfOther;
    Renderers enableRendererIfMine, disableRendererIfMine, enableRendererIfOther, disableRendererIfOther;
    Objects enableIfMultiplayer, disableIfMultiplayer;
    Behaviours disableBehaviourIfMultiplayer;
    Objects enableIfMineAndMultiplayer;
    plat::Transform* thisTransformRoot = nullptr;

    void Awake() override;
    bool applied() const { return applied_; }

    // The lists, for this type and the types derived from it.
    template <class T>
    static void DescribeFields(plat::TypeBuilder<T>& t);

private:
    bool applied_ = false;
    void Apply();
};

template <class T>
void MultiplayerEnableDisable::DescribeFields(plat::TypeBuilder<T>& t) {
    const auto list = [&t]<class M>(const char* name, M MultiplayerEnableDisable::*member) {
        t.Field(name, static_cast<M T::*>(member));
    };
    using S = MultiplayerEnableDisable;
    list("enableIfMine", &S::enableIfMine);
    list("disableIfMine", &S::disableIfMine);
    list("enableIfOther", &S::enableIfOther);
    list("disableIfOther", &S::disableIfOther);
    list("enableBehaviourIfMine", &S::enableBehaviourIfMine);
    list("disableBehaviourIfMine", &S::disableBehaviourIfMine);
    list("enableBehaviourIfOther", &S::enableBehaviourIfOther);
    list("disableBehaviourIfOther", &S::disableBehaviourIfOther);
    list("enableRendererIfMine", &S::enableRendererIfMine);
    list("disableRendererIfMine", &S::disableRendererIfMine);
    list("enableRendererIfOther", &S::enableRendererIfOther);
    list("disableRendererIfOther", &S::disableRendererIfOther);
    list("enableIfMultiplayer", &S::enableIfMultiplayer);
    list("disableIfMultiplayer", &S::disableIfMultiplayer);
    list("disableBehaviourIfMultiplayer", &S::disableBehaviourIfMultiplayer);
    list("enableIfMineAndMultiplayer", &S::enableIfMineAndMultiplayer);
}
