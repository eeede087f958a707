#pragma once
// A loaded scene: a name and the objects that belong to it.
#include <string>
#include <vector>

namespace plat {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;

    bool loaded_ = true;

private:
    std::string name_;
};

}  // namespace plat
