#pragma once
// A world's compiled templates: each template file is read and built once into an inert
// prototype tree that is never woken and belongs to no scene.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/WorldSystem.h"

namespace plat {

class TemplateCache : public WorldSystem {
public:
    // Templates that instantiate templates may nest this deep.
    static constexpr size_t kMaxNesting = 16;

    ~TemplateCache() override;
    // The prototype, or nullptr with the reason (the failure is kept: a broken file is not read
    // again on every spawn).
    const GameObject* Get(std::string_view name, std::string& error);
    void Clear();

private:
    struct Entry {
        std::unique_ptr<GameObject> root;
        std::string error;
    };
    std::map<std::string, Entry, std::less<>> entries_;
    std::vector<std::string> compiling_;  // outermost first
};

}  // namespace plat
