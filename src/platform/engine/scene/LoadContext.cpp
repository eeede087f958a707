/*
 * Carries the state of one load: the errors met so far, the work put off until objects exist, and
 * the ids given to objects. Builders register ids with AddId and defer their references;
 * RunDeferred or RunDeferredUntil then works through that list. Resolve turns a textual path into
 * exactly one object, using the ids, a starting object or the scene's roots.
 */
#include "platform/engine/scene/LoadContext.h"

#include <algorithm>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Transform.h"

namespace plat {

// Gives "file: object 'path': message", leaving out the object part while no object path is set.
void LoadContext::Error(std::string_view message) {
    std::string e = file_;
    if (!objectPath_.empty()) e += ": object '" + objectPath_ + "'";
    e += ": ";
    e += message;
    errors_.push_back(std::move(e));
}

std::string LoadContext::AllErrors() const {
    std::string out;
    for (auto& e : errors_) {
        if (!out.empty()) out += '\n';
        out += e;
    }
    return out;
}

void LoadContext::RunDeferred() {
    RunDeferredUntil(std::chrono::steady_clock::time_point::max());
}

// Returns true once the list is empty and false when time ran out, in which case the next call
// carries on at deferredDone_.
bool LoadContext::RunDeferredUntil(std::chrono::steady_clock::time_point deadline) {
    // Resolving may defer more (nested templates); run until none are left. Indexes, not
    // iterators: the list may grow while it runs.
    const bool timed = deadline != std::chrono::steady_clock::time_point::max();
    while (deferredDone_ < deferred_.size()) {
        // Moved out and counted before the call, because fn may append to deferred_ and reallocate
        // it while running.
        auto fn = std::move(deferred_[deferredDone_++]);
        fn();
        // Checked after the call, so even a deadline already past lets one function run and
        // repeated calls always get further.
        if (timed && std::chrono::steady_clock::now() >= deadline) break;
    }
    if (deferredDone_ < deferred_.size()) return false;
    deferred_.clear();
    deferredDone_ = 0;
    return true;
}

bool LoadContext::AddId(const std::string& id, GameObject* go) {
    // The first object to claim an id keeps it; false tells the caller that the id is a duplicate.
    if (!ids_.emplace(id, go).second) return false;
    idOf_.emplace(go, id);
    return true;
}

// Drops the ids of a whole subtree. It walks the live tree, so it has to run before the objects
// are destroyed; otherwise ids_ would keep pointers to them.
void LoadContext::Forget(GameObject& root) {
    if (auto it = idOf_.find(&root); it != idOf_.end()) {
        ids_.erase(it->second);
        idOf_.erase(it);
    }
    for (Transform* child : root.transform()->children()) Forget(*child->gameObject());
}

GameObject* LoadContext::Resolve(GameObject* scope, GameObject* from, std::string_view path,
                                 std::string* why) const {
    auto fail = [why](std::string text) -> GameObject* {
        if (why) *why = std::move(text);
        return nullptr;
    };
    // Candidates after each step; a name may match several siblings.
    std::vector<GameObject*> at;
    bool top = false;  // at the scene's roots, which have no common parent
    std::string_view rest = path;
    if (path.empty() || path == ".") {
        // An empty path means scope itself, while "." means from, or scope when there is no from.
        GameObject* self = path.empty() ? scope : (from ? from : scope);
        if (!self) return fail("no object");
        return self;
    }
    if (path.front() == '#') {
        size_t slash = path.find('/');
        // For "#door/Handle" the slash is at 5, so the id is the 4 characters "door" and rest
        // becomes "Handle".
        std::string_view id =
            path.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1);
        auto it = ids_.find(id);
        if (it == ids_.end()) return fail("no object has the id '" + std::string(id) + "'");
        at.push_back(it->second);
        rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    } else if (path.front() == '.') {
        if (!from) return fail("a relative path needs an object to start from");
        at.push_back(from);
    } else if (scope) {
        at.push_back(scope);
    } else {
        top = true;
    }
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        // Skips doubled slashes and the "." that opens a relative path such as "./Handle".
        if (part.empty() || part == ".") continue;
        std::vector<GameObject*> next;
        if (top) {
            for (GameObject* root : sceneRoots_) {
                if (root->name() == part) next.push_back(root);
            }
            top = false;
        } else if (part == "..") {
            for (GameObject* go : at) {
                Transform* p = go->transform()->parent();
                // One candidate without a parent fails the whole path, even if others could go up.
                if (!p) return fail("'..' goes above the top of the tree");
                GameObject* up = p->gameObject();
                // Siblings share their parent: one candidate, not several.
                if (std::find(next.begin(), next.end(), up) == next.end()) next.push_back(up);
            }
        } else {
            for (GameObject* go : at) {
                for (Transform* child : go->transform()->children()) {
                    if (child->gameObject()->name() == part) next.push_back(child->gameObject());
                }
            }
        }
        at = std::move(next);
        if (at.empty()) return fail("no object at this path");
    }
    // top is still set when the path held no name at all, such as "/" without a scope.
    if (top || at.empty()) return fail("no object at this path");
    // Ambiguity is judged only at the end, so a later step may settle it: with two objects named A
    // of which one has a child B, "A/B" resolves but "A" fails.
    if (at.size() > 1)
        return fail("matches " + std::to_string(at.size()) + " objects; give them distinct names or an id");
    return at.front();
}

}  // namespace plat
