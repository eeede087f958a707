#pragma once
// State of one scene or template build: where errors are reported and references resolved.
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat {

class GameObject;

class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    const std::string& objectPath() const { return objectPath_; }
    void set_objectPath(std::string p) { objectPath_ = std::move(p); }

    // Records an error naming the file and the object path.
    void Error(std::string_view message);
    bool ok() const { return errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }
    std::string AllErrors() const;

    // References are resolved once the whole tree exists.
    void Defer(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }
    void RunDeferred();
    // The same in slices: runs deferred work until `deadline`; true once none is left.
    bool RunDeferredUntil(std::chrono::steady_clock::time_point deadline);

    // The object that absolute paths start from: a template's root, or none for a scene's roots.
    GameObject* scope() const { return scope_; }
    void set_scope(GameObject* s) { scope_ = s; }
    // The object whose properties are being read; relative paths start from it.
    GameObject* current() const { return current_; }
    void set_current(GameObject* o) { current_ = o; }
    std::vector<GameObject*>& sceneRoots() { return sceneRoots_; }

    // An object's "id", unique in the file; false when it is taken.
    bool AddId(const std::string& id, GameObject* go);
    // A tree about to be freed after an error: its ids stop resolving, so a later "#id" cannot
    // reach freed memory.
    void Forget(GameObject& root);

    // Paths: "A/B" from the scope (a template's root, or the scene's roots); "." and ".." from
    // `from`, also inside a path ("../Gun/Muzzle"); "#id" or "#id/Child" from the object with that
    // id. A path that matches no object or more than one gives nullptr and the reason in `why`.
    GameObject* Resolve(GameObject* scope, GameObject* from, std::string_view path,
                        std::string* why = nullptr) const;

    // Templates being built, outermost first, to report cycles.
    std::vector<std::string>& templateStack() { return templateStack_; }
    // Objects nested below the file's top level (children and template instances).
    int depth = 0;

private:
    std::string file_;
    std::string objectPath_;
    std::vector<std::string> errors_;
    std::vector<std::function<void()>> deferred_;
    size_t deferredDone_ = 0;  // deferred_ before this have run
    GameObject* scope_ = nullptr;
    GameObject* current_ = nullptr;
    std::vector<GameObject*> sceneRoots_;
    std::map<std::string, GameObject*, std::less<>> ids_;
    std::unordered_map<const GameObject*, std::string> idOf_;
    std::vector<std::string> templateStack_;
};

}  // namespace plat
