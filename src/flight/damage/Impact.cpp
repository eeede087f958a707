/*
 * Reads one impact row from JSON; both surfaces are required, the effect is optional.
 */
#include "flight/damage/Impact.h"

#include <nlohmann/json.hpp>

bool plat::FieldCodec<Impact>::Read(const plat::Json& j, Impact& v, plat::LoadContext& ctx) {
    if (!j.is_object() || !j.contains("a") || !j.contains("b")) return false;
    if (!FieldCodec<Surface>::Read(j.at("a"), v.a, ctx) || !FieldCodec<Surface>::Read(j.at("b"), v.b, ctx))
        return false;
    // Cleared first, so a reused row without an effect keeps no old one.
    v.effect = {};
    return !j.contains("effect") || FieldCodec<plat::TemplateRef>::Read(j.at("effect"), v.effect, ctx);
}
