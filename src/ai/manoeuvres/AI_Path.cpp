/*
 * Positions are read afresh on each call, so the curve follows points that move, and points that
 * are gone are skipped.
 */
#include "ai/manoeuvres/AI_Path.h"

#include "platform/engine/data/TypeRegistry.h"
#include "platform/tween/Path.h"

plat::Vector3 AI_Path::PointAt(float fraction) {
    points.clear();
    for (auto& t : path)
        if (t) points.push_back(t->position());
    return plat::Path::PointAt(points, fraction);
}

void AI_Path::Register(plat::TypeRegistry& types) {
    plat::Register<AI_Path>(types, [](plat::TypeBuilder<AI_Path>& t) { t.Field("path", &AI_Path::path); });
}
