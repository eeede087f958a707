#pragma once
// Reads the triangles of a glTF 2.0 file: the first mesh's primitives in triangle mode, with
// float positions, optional float normals and texture coordinates, and optional 8, 16 or 32-bit
// indices, in the mesh's own space (node transforms are not applied: export meshes with their
// transforms applied). Buffers are files beside the .gltf (plain names, no folders above) or
// base64 data URIs. Every accessor is checked against its buffer, so a damaged file is refused,
// never read past. Primitives that draw from the same vertex accessors share one copy of them;
// a NaN or infinite coordinate refuses the file.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/Mesh.h"

namespace plat {

class GltfReader {
public:
    // Bounds on what one mesh may hold (64 MiB of vertices, 32 MiB of indices): far above the
    // game's meshes, far below what a hostile file could ask for.
    static constexpr std::size_t kMaxVertices = std::size_t(1) << 21;
    static constexpr std::size_t kMaxIndices = std::size_t(1) << 23;

    // Gives the bytes of a buffer file by its URI, or nullopt.
    using BufferLoader = std::function<std::optional<std::string>(std::string_view uri)>;

    // nullptr with why when the text is not a glTF this reader takes.
    static std::shared_ptr<const Mesh> Read(std::string name, std::string_view json, const BufferLoader& load,
                                            std::string& why);
    // A .gltf file with its buffers beside it; on a refusal `why` ends with the file's path.
    static std::shared_ptr<const Mesh> ReadFile(std::string name, const std::string& path, std::string& why);

private:
    static std::shared_ptr<const Mesh> ReadMesh(std::string name, std::string_view json,
                                                const BufferLoader& load, std::string& why);
};

}  // namespace plat
