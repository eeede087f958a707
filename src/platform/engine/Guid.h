#pragma once
// Random identifiers in the usual 8-4-4-4-12 hex form (version 4), for things that need an id
// no other object of any world will share.
#include <string>

namespace plat {

class Guid {
public:
    // Lower-case hex, 36 characters, drawn from the system's random source.
    static std::string NewString();
};

}  // namespace plat
