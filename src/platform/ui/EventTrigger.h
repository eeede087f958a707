#pragma once
// Forwards the pointer coming, going and clicking to listeners and to calls wired in scene data.
// Game components that react to hover derive from it and call the base when they override.
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/ui/BoundCall.h"
#include "platform/ui/PointerHandler.h"

namespace plat {

template <class T>
class TypeBuilder;

class EventTrigger : public Behaviour, public PointerHandler {
public:
    KORVANE_COMPONENT(EventTrigger)

    Event<const PointerEventData&> onPointerEnter;
    Event<const PointerEventData&> onPointerExit;
    Event<const PointerEventData&> onPointerClick;
    std::vector<BoundCall> enterCalls;  // "onPointerEnter"
    std::vector<BoundCall> exitCalls;   // "onPointerExit"
    std::vector<BoundCall> clickCalls;  // "onPointerClick"

    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

    // For types derived from this one, which register under their own name.
    template <class T>
    static void DescribeTriggerFields(TypeBuilder<T>& t) {
        using Calls = std::vector<BoundCall> T::*;
        t.Field("onPointerEnter", static_cast<Calls>(&EventTrigger::enterCalls));
        t.Field("onPointerExit", static_cast<Calls>(&EventTrigger::exitCalls));
        t.Field("onPointerClick", static_cast<Calls>(&EventTrigger::clickCalls));
    }
};

}  // namespace plat
