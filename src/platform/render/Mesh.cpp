/*
 * Measures a mesh's bounding box once at construction, and finds meshes by name. Load tries the
 * cache, then the built-in primitives, then a glTF file, so a primitive wins over a file of the
 * same name.
 */
#include "platform/render/Mesh.h"

#include <map>

#include "platform/engine/Log.h"
#include "platform/engine/scene/Resources.h"
#include "platform/render/GltfReader.h"
#include "platform/render/MeshPrimitives.h"

namespace plat {

Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
    : name_(std::move(name)), vertices_(std::move(vertices)), indices_(std::move(indices)) {
    if (vertices_.empty()) return;
    // Starting from the first vertex rather than zero keeps the origin out of the box unless the
    // mesh reaches it. A mesh without vertices keeps its default bounds.
    Vector3 lo = vertices_[0].position, hi = lo;
    for (const Vertex& v : vertices_) {
        lo = Vector3::Min(lo, v.position);
        hi = Vector3::Max(hi, v.position);
    }
    bounds_.SetMinMax(lo, hi);
}

std::shared_ptr<const Mesh> Mesh::Load(std::string_view name) {
    // Meshes are immutable content, shared by every world of the process.
    // Keyed by primitive name or by file, as each world may read another content folder.
    static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> cache;
    std::string key = "primitive:" + std::string(name);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<const Mesh> mesh = MeshPrimitives::Make(name);
    if (!mesh) {
        auto file = Resources::Find("Meshes/" + std::string(name), {".gltf"});
        if (!file) return nullptr;
        // From here the key is the resolved file, so the cache is searched again before reading
        // it.
        key = *file;
        if (auto it = cache.find(key); it != cache.end()) return it->second;
        std::string why;
        mesh = GltfReader::ReadFile(std::string(name), *file, why);
        if (!mesh) {
            Log::ErrorFormat("Mesh '{0}': {1}", name, why);
            return nullptr;
        }
    }
    cache.emplace(std::move(key), mesh);
    return mesh;
}

}  // namespace plat
