#pragma once
// One row of the win dialog's score list: a reason and its points.
#include "platform/engine/core/Component.h"

namespace plat {
class Text;
}

class ScoreLine : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ScoreLine)
    plat::Ref<plat::Text> reason;
    plat::Ref<plat::Text> points;
};
