#pragma once
// Builds a GL program from vertex and fragment source; errors go to `error` (first one kept).
#include <string>

namespace plat {

class GlShader {
public:
    static unsigned Link(const char* vertex, const char* fragment, std::string& error);
};

}  // namespace plat
