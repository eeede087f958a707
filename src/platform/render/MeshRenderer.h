#pragma once
// A renderer of a mesh; the mesh itself is the backend's business.
#include "platform/render/Renderer.h"

namespace plat {

class MeshRenderer : public Renderer {
public:
    KORVANE_COMPONENT(MeshRenderer)
};

}  // namespace plat
