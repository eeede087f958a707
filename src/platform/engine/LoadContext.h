#pragma once
// State of one scene or template build: where errors are reported and references resolved.
#include <functional>
#include <string>
#include <string_view>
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

    // The object that paths are relative to: a template's root, or none for a scene's roots.
    GameObject* scope() const { return scope_; }
    void set_scope(GameObject* s) { scope_ = s; }
    std::vector<GameObject*>& sceneRoots() { return sceneRoots_; }

    // "A/B/C" from the scope ("." is the scope itself); nullptr when missing.
    GameObject* Resolve(GameObject* scope, std::string_view path) const;

private:
    std::string file_;
    std::string objectPath_;
    std::vector<std::string> errors_;
    std::vector<std::function<void()>> deferred_;
    GameObject* scope_ = nullptr;
    std::vector<GameObject*> sceneRoots_;
};

}  // namespace plat
