#pragma once
// Triangles with a normal and a texture coordinate per vertex, in the object's own space.
// Meshes are immutable once made and shared by every renderer that draws them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace plat {

class Mesh {
public:
    struct Vertex {
        Vector3 position;
        Vector3 normal;
        Vector2 uv;
    };

    Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

    const std::string& name() const { return name_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    // Three per triangle, each below vertices().size().
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const Bounds& bounds() const { return bounds_; }

    // A built-in primitive ("Cube", "Sphere", "Capsule", "Cylinder", "Cone", "Quad"), or the
    // glTF file content/resources/Meshes/NAME.gltf. Shared per name; nullptr when there is none
    // (and logged when a file is there but cannot be read).
    static std::shared_ptr<const Mesh> Load(std::string_view name);

private:
    std::string name_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
};

}  // namespace plat
