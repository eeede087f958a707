/*
 * Joins the renderers' bounds, skipping nulls; the first usable one replaces the default box,
 * which therefore never enters the union.
 */
#include "core/RendererArrayExtension.h"

plat::Bounds RendererArrayExtension::ComputeBounds(std::span<plat::Renderer* const> renderers) {
    plat::Bounds b;
    bool first = true;
    for (plat::Renderer* r : renderers) {
        if (!r) continue;
        if (first) {
            b = r->bounds();
            first = false;
        } else {
            b.Encapsulate(r->bounds());
        }
    }
    return b;
}
