#pragma once
// The built-in shapes, all about the origin and a unit across (the capsule two tall, as the
// capsule collider's default): cube, UV sphere, capsule, cylinder, cone (apex towards +y) and a
// quad facing -z (towards a camera looking along +z).
#include <memory>
#include <string_view>

#include "platform/render/Mesh.h"

namespace plat {

class MeshPrimitives {
public:
    // nullptr for a name that is not a primitive.
    static std::shared_ptr<const Mesh> Make(std::string_view name);

    static std::shared_ptr<const Mesh> Cube();
    static std::shared_ptr<const Mesh> Sphere(int rings = 16, int segments = 24);
    static std::shared_ptr<const Mesh> Capsule(int segments = 24);
    static std::shared_ptr<const Mesh> Cylinder(int segments = 24);
    static std::shared_ptr<const Mesh> Cone(int segments = 24);
    static std::shared_ptr<const Mesh> Quad();
};

}  // namespace plat
