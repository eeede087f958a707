#pragma once
// A renderer of a mesh bent by bones (tracked hands); headless it is a plain renderer.
#include "platform/render/Renderer.h"

namespace plat {

class SkinnedMeshRenderer : public Renderer {
public:
    KORVANE_COMPONENT(SkinnedMeshRenderer)
};

}  // namespace plat
