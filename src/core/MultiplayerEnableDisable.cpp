/*
 * Switches objects, behaviours and renderers of one object tree on or off by whether this peer
 * owns it and whether the game is multiplayer. Awake applies the lists at once or, during network
 * instantiation when the view is not networked yet, leaves that to a callback on the view. Apply
 * takes effect once: it works out mine, other and inMp, then goes through one side's lists and
 * after them the multiplayer lists, so the later list wins for an entry in two.
 */
#include "core/MultiplayerEnableDisable.h"

#include "core/GameMode.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetView.h"

using namespace plat;

namespace {

void SwitchOn(GameObject* go, bool on) {
    go->SetActive(on);
}
void SwitchOn(Behaviour* b, bool on) {
    b->set_enabled(on);
}

// Entries outside the tree are left alone: a list copied from another ship must not reach it.
template <class T>
void SwitchTreeList(const std::vector<Ref<T>>& list, bool on, const Transform* root) {
    for (const Ref<T>& entry : list) {
        T* item = entry.get();
        if (!item || item->transform()->root() != root) continue;
        SwitchOn(item, on);
    }
}

// One side's six lists: objects on and off, behaviours and renderers enabled and disabled.
void SwitchSideLists(const MultiplayerEnableDisable::Objects& on, const MultiplayerEnableDisable::Objects& off,
                     const MultiplayerEnableDisable::Behaviours& enable,
                     const MultiplayerEnableDisable::Behaviours& disable,
                     const MultiplayerEnableDisable::Renderers& enableRenderers,
                     const MultiplayerEnableDisable::Renderers& disableRenderers, const Transform* root) {
    // Off comes after on, so an object in both lists ends inactive.
    SwitchTreeList(on, true, root);
    SwitchTreeList(off, false, root);
    SwitchTreeList(enable, true, root);
    SwitchTreeList(disable, false, root);
    SwitchTreeList(enableRenderers, true, root);
    SwitchTreeList(disableRenderers, false, root);
}

}  // namespace

void MultiplayerEnableDisable::Awake() {
    thisTransformRoot = transform()->root();
    NetView* view = GetComponentInParent<NetView>(true);
    // Ownership cannot be told before the view has its identity: Apply would take another pilot's
    // ship for this peer's own.
    if (view && !view->isNetworked() && NetClient::instantiating()) {
        view->identitySet.Add(Ref<Object>(this), [this] { Apply(); });
        return;
    }
    Apply();
}

void MultiplayerEnableDisable::Apply() {
    if (applied_) return;
    applied_ = true;
    const NetView* view = GetComponentInParent<NetView>(true);
    const bool identity = view && (view->isNetworked() || view->viewId > 0);
    const bool owned = identity && view->isMine();
    // mine and other can both be true, as for an object without a view while connected; mine is
    // tested first below. Both are false for another peer's object while the connection is not
    // ready, and the side lists are then left alone.
    mine = NetClient::offlineMode() || !identity || owned;
    other = NetClient::isConnectedAndReady() && !owned;
    inMp = GameMode::inMultiplayer;

    const Transform* root = thisTransformRoot;
    if (mine) {
        SwitchSideLists(enableIfMine, disableIfMine, enableBehaviourIfMine, disableBehaviourIfMine,
                        enableRendererIfMine, disableRendererIfMine, root);
    } else if (other) {
        SwitchSideLists(enableIfOther, disableIfOther, enableBehaviourIfOther, disableBehaviourIfOther,
                        enableRendererIfOther, disableRendererIfOther, root);
    }
    if (inMp) {
        SwitchTreeList(enableIfMultiplayer, true, root);
        SwitchTreeList(disableIfMultiplayer, false, root);
        SwitchTreeList(disableBehaviourIfMultiplayer, false, root);
        // Comes last, so an object also in disableIfMultiplayer ends active when mine is set.
        if (mine) SwitchTreeList(enableIfMineAndMultiplayer, true, root);
    }
}

void MultiplayerEnableDisable::Register(TypeRegistry& types) {
    plat::Register<MultiplayerEnableDisable>(types, &MultiplayerEnableDisable::DescribeFields<MultiplayerEnableDisable>);
}
