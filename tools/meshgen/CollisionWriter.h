#pragma once
// Writes a mesh's triangles as a collision mesh resource (NAME.json with "vertices" and
// "triangles", the points welded), so a mesh collider meets exactly the shape that is drawn.
#include <string>

#include "platform/render/Mesh.h"

namespace meshgen {

class CollisionWriter {
public:
    // False with why when the file could not be written.
    static bool Write(const plat::Mesh& mesh, const std::string& folder, std::string& why);
};

}  // namespace meshgen
