#pragma once
// A user of the platform, known by the name other players see.
#include <string>

namespace plat {

struct PlatformUser {
    std::string name;
};

}  // namespace plat
