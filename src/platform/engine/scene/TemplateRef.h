#pragma once
// A reference to an object template (content/templates/NAME.json) by name.
#include <string>

namespace plat {

struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
    explicit operator bool() const { return !name.empty(); }
    friend bool operator==(const TemplateRef& a, const TemplateRef& b) { return a.name == b.name; }
};

}  // namespace plat
