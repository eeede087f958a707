/*
 * Registers the row's two text references under the field names "reason" and "points".
 */
#include "missions/ScoreLine.h"

#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/Text.h"

void ScoreLine::Register(plat::TypeRegistry& types) {
    plat::Register<ScoreLine>(types, [](plat::TypeBuilder<ScoreLine>& t) {
        t.Field("reason", &ScoreLine::reason);
        t.Field("points", &ScoreLine::points);
    });
}
