#pragma once
// One row of the impact table: the effect for a pair of surfaces. Rows order by a, then b.
#include <string>

#include "flight/damage/Surface.h"
#include "platform/engine/data/FieldCodec.h"
#include "platform/engine/scene/TemplateRef.h"

struct Impact {
    Surface a = Surface::Generic;
    Surface b = Surface::Generic;
    plat::TemplateRef effect;

    bool operator<(const Impact& o) const { return a != o.a ? a < o.a : b < o.b; }
};

// In content: {"a": "Bullet", "b": "Rock", "effect": "SparksSmall"}.
template <>
struct plat::FieldCodec<Impact> {
    static bool Read(const plat::Json& j, Impact& v, plat::LoadContext& ctx);
    static const char* Expected() { return "{\"a\": surface, \"b\": surface, \"effect\": template}"; }
};
