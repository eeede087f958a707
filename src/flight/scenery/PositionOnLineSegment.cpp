/*
 * Registers the marker component, which has no content fields to load.
 */
#include "flight/scenery/PositionOnLineSegment.h"

#include "platform/engine/data/TypeRegistry.h"

void PositionOnLineSegment::Register(plat::TypeRegistry& types) { plat::Register<PositionOnLineSegment>(types); }
