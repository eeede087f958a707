#pragma once
// Draws a camera's mesh renderers: one instanced draw per mesh and texture, each instance with
// its transform, colour, emission and texture scale and offset, lit by one sun and the scene's
// ambient light ("Unlit/" materials show their colour as it is). "Transparent" materials are
// blended after the solid ones, farthest first, without writing depth. A renderer
// whose mesh is missing is drawn as the cube of its bounds. Buffers, meshes and textures are
// kept between frames, so a steady frame allocates nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/desktop/GlTextureCache.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"

namespace plat {

class Camera;
class EyeSpace;
class Mesh;
class RenderSystem;

class GlMeshPass {
public:
    GlMeshPass();
    ~GlMeshPass();
    GlMeshPass(const GlMeshPass&) = delete;
    GlMeshPass& operator=(const GlMeshPass&) = delete;

    bool ok(std::string& why) const;
    // Returns the draw calls made; `instances` counts what was drawn.
    // viewProj is from the eye's space (world axes, the eye at the origin).
    int Draw(const RenderSystem& frame, const Camera& cam, const EyeSpace& eye, const Matrix4x4& viewProj,
             int& instances);

private:
    struct Instance {
        float model[16];
        float color[4];
        float emission[4];  // w: 1 for an unlit material
        float uvST[4];      // texture scale (xy) and offset (zw)
    };
    struct Keyed {
        const Mesh* mesh;
        unsigned texture;
        bool transparent;
        float depth;  // along the camera's view, to order blended ones
        Instance instance;
    };
    struct GlMesh {
        std::shared_ptr<const Mesh> mesh;  // keeps the address from being reused
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };

    GlMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
    void PointInstances(std::size_t first);

    std::string error_;
    unsigned program_ = 0;
    int viewProj_ = -1, lightDir_ = -1, lightColor_ = -1, ambient_ = -1, texture_ = -1;
    unsigned instanceVbo_ = 0;
    std::size_t instanceCapacity_ = 0;
    std::shared_ptr<const Mesh> cube_;
    std::unordered_map<const Mesh*, GlMesh> meshes_;
    GlTextureCache textures_;
    std::vector<Keyed> keyed_;
    std::vector<Instance> instances_;
};

}  // namespace plat
