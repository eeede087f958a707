#pragma once
// A renderer of a mesh, named in the scene by "mesh": a built-in primitive or a file below
// content/resources/Meshes. The bounds rule what is drawn: the mesh is scaled evenly so its
// longest side matches theirs and centred in them (bounds not given become the mesh's own, so
// then it is drawn as made), and a name with no mesh behind it is drawn as the bounds box. So
// content sizes its objects once, by their bounds, and can name meshes before they exist.
#include <memory>
#include <string>

#include "platform/math/Matrix4x4.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace plat {

class MeshRenderer : public Renderer {
public:
    KORVANE_COMPONENT(MeshRenderer)

    const std::string& meshName() const { return meshName_; }
    // nullptr when the name has no mesh (or none was given).
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    // Takes the mesh of that name; bounds not set yet become the mesh's.
    void set_mesh(std::string name);
    void set_mesh(std::shared_ptr<const Mesh> mesh);

    // Object space from the mesh's own, so that `mesh` fills `bounds` as described above.
    static Matrix4x4 MeshToBounds(const Bounds& mesh, const Bounds& bounds);

private:
    std::string meshName_;
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace plat
