/*
 * Decides which components get Start and the per-frame hooks, and in what order. An enabled
 * component first waits in pendingStart_; RunStarts calls its Start and then puts it on the hook
 * lists. Each component stores its index in each list, so Remove can clear its slot without a
 * search. Cleared slots stay as null until Compact closes the gaps and rewrites the indices.
 */
#include "platform/engine/FrameLoop.h"

#include "platform/engine/World.h"

namespace plat {
namespace {
// Indexed by list number, so the order must match the List enum.
constexpr Component::Hook kHookBits[3] = {Component::kUpdate, Component::kLateUpdate,
                                          Component::kFixedUpdate};
}  // namespace

void FrameLoop::Enlist(Component* c) {
    for (int k = 0; k < 3; ++k) {
        if (!(c->unusedHooks_ & kHookBits[k]) && c->listIndex_[k] < 0) {
            c->listIndex_[k] = int(lists_[k].size());
            lists_[k].push_back(c);
        }
    }
}

void FrameLoop::Enabled(Component* c) {
    if (c->started_) {
        Enlist(c);
    } else if (!c->startQueued_) {
        c->startQueued_ = true;
        pendingStart_.push_back(Ref<Component>(c));
    }
}

void FrameLoop::RunStarts() {
    // After the swap, components enabled by a running Start are queued for the next RunStarts, and
    // startsNow_ does not change under the loop.
    startsNow_.swap(pendingStart_);
    for (size_t i = 0; i < startsNow_.size(); ++i) {
        Component* c = startsNow_[i].get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled() || !c->enabledDelivered_) continue;
        // Set before the call, so a component that disables and enables itself in Start is not
        // queued for a second one.
        c->started_ = true;
        World::Guard(c, "Start", [c] { c->Start(); });
        if (c->enabledDelivered_ && !c->destroyQueued_) Enlist(c);
    }
    startsNow_.clear();
}

void FrameLoop::RunList(int k) {
    auto& list = lists_[k];
    const unsigned bit = kHookBits[k];
    const long long pass = ++listPass_[k];
    // The size is read again on each step, so a component enlisted during the pass is reached in
    // it.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        // A component disabled and enabled again during this pass rejoins at the end: once a pass.
        if (!c || c->ranPass_[k] == pass) continue;
        c->ranPass_[k] = pass;
        switch (k) {
            case kUpdate:
                World::Guard(c, "Update", [c] { c->Update(); });
                break;
            case kLateUpdate:
                World::Guard(c, "LateUpdate", [c] { c->LateUpdate(); });
                break;
            default:
                World::Guard(c, "FixedUpdate", [c] { c->FixedUpdate(); });
                break;
        }
        // The base hook marks itself unused: such components leave the list for good.
        if ((c = list[i]) && (c->unusedHooks_ & bit)) {
            list[i] = nullptr;
            c->listIndex_[k] = -1;
            listsDirty_[k] = true;
        }
    }
    Compact();
}

void FrameLoop::Compact() {
    for (int k = 0; k < 3; ++k) {
        if (!listsDirty_[k]) continue;
        auto& list = lists_[k];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (Component* c = list[r]) {
                // For A, null, B, the component B moves to slot 1 and its stored index changes
                // from 2 to 1.
                c->listIndex_[k] = int(w);
                list[w++] = c;
            }
        }
        list.resize(w);
        listsDirty_[k] = false;
    }
}

void FrameLoop::Remove(Component* c) {
    for (int k = 0; k < 3; ++k) {
        int i = c->listIndex_[k];
        if (i >= 0 && size_t(i) < lists_[k].size() && lists_[k][size_t(i)] == c) {
            // Cleared rather than erased, since shifting the list during a pass would make RunList
            // skip a component.
            lists_[k][size_t(i)] = nullptr;
            listsDirty_[k] = true;
        }
        c->listIndex_[k] = -1;
    }
}

}  // namespace plat
