#pragma once
// Writes a mesh as glTF 2.0: NAME.gltf beside NAME.bin, positions, normals, texture coordinates
// and 32-bit indices, converted to glTF's right-handed frame (the reader mirrors them back).
#include <string>

#include "platform/render/Mesh.h"

namespace meshgen {

class GltfWriter {
public:
    // False with why when a file could not be written.
    static bool Write(const plat::Mesh& mesh, const std::string& folder, std::string& why);
};

}  // namespace meshgen
