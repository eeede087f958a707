/*
 * Collects load errors and resolves object paths during one build. Callers report problems through
 * Error and queue reference lookups; RunDeferred then runs those lookups, which can use Resolve to
 * turn a path into an object.
 */
#include "platform/engine/LoadContext.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace plat {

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

// Each function is moved out of the vector before it is called, because a nested Defer may
// reallocate the vector while the function runs.
void LoadContext::RunDeferred() {
    // Resolving may defer more (nested templates); run until none are left.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        auto fn = std::move(deferred_[i]);
        fn();
    }
    deferred_.clear();
}

GameObject* LoadContext::Resolve(GameObject* scope, std::string_view path) const {
    if (scope) {
        if (path == "." || path.empty()) return scope;
        Transform* t = scope->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // Without a scope the first segment names a root: "A/B/C" looks for a root "A" and then finds
    // "B/C" below it. Root names may repeat, so a root lacking the rest of the path does not end
    // the search.
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* root : sceneRoots_) {
        if (root->name() != first) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

}  // namespace plat
