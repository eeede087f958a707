/*
 * Colours the stars from a level and skips empty references, so a partly filled list still works.
 */
#include "missions/StarRating.h"

#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/Graphic.h"

void StarRating::Register(plat::TypeRegistry& types) {
    plat::Register<StarRating>(types, [](plat::TypeBuilder<StarRating>& t) {
        t.Field("stars", &StarRating::stars);
        t.Field("starOff", &StarRating::starOff);
        t.Field("starOn", &StarRating::starOn);
    });
}

// With three stars, level 2 lights indexes 0 and 1 and leaves 2 off; a level above the count
// lights them all.
void StarRating::SetStarLevel(int aLevel) {
    level = aLevel;
    for (size_t i = 0; i < stars.size(); ++i) {
        if (plat::Graphic* g = stars[i].get()) g->color = int(i) < aLevel ? starOn : starOff;
    }
}
