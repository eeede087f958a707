#pragma once
// Bounds of a set of renderers together.
#include <span>

#include "platform/math/Bounds.h"
#include "platform/render/Renderer.h"

struct RendererArrayExtension {
    // The first renderer's world bounds grown around every following one's; empty bounds for none.
    static plat::Bounds ComputeBounds(std::span<plat::Renderer* const> renderers);
};
