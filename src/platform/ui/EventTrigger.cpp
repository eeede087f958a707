#include "platform/ui/EventTrigger.h"

namespace plat {
namespace {
RegisterType<EventTrigger> reg("EventTrigger", [](TypeBuilder<EventTrigger>& t) { EventTrigger::DescribeTriggerFields(t); });

void Fire(EventTrigger* self, Event<const PointerEventData&>& event, const std::vector<BoundCall>& calls,
          const PointerEventData& e) {
    Ref<EventTrigger> alive(self);
    event.Raise(e);
    if (alive) BoundCall::InvokeAll(calls);
}
}  // namespace

void EventTrigger::OnPointerEnter(const PointerEventData& e) { Fire(this, onPointerEnter, enterCalls, e); }
void EventTrigger::OnPointerExit(const PointerEventData& e) { Fire(this, onPointerExit, exitCalls, e); }
void EventTrigger::OnPointerClick(const PointerEventData& e) { Fire(this, onPointerClick, clickCalls, e); }

}  // namespace plat
