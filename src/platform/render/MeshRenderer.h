#pragma once
// A renderer of a mesh, named in the scene by "mesh": a built-in primitive or a file below
// content/resources/Meshes. A name with no mesh behind it is drawn as the renderer's bounds box,
// so content can name meshes before they exist.
#include <memory>
#include <string>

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

private:
    std::string meshName_;
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace plat
