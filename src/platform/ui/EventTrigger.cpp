/*
 * Passes pointer enter, exit and click through one shared path: code listeners get the event data
 * first, then the scene-wired calls run without a value.
 */
#include "platform/ui/EventTrigger.h"
#include "platform/engine/data/TypeRegistry.h"

namespace plat {
namespace {

void Fire(EventTrigger* self, Event<const PointerEventData&>& event, const std::vector<BoundCall>& calls,
          const PointerEventData& e) {
    // The event and the call list are members of the trigger, so a listener that destroys it must
    // end the sequence here.
    Ref<EventTrigger> alive(self);
    event.Raise(e);
    if (alive) BoundCall::InvokeAll(calls);
}
}  // namespace

void EventTrigger::OnPointerEnter(const PointerEventData& e) {
    Fire(this, onPointerEnter, enterCalls, e);
}
void EventTrigger::OnPointerExit(const PointerEventData& e) {
    Fire(this, onPointerExit, exitCalls, e);
}
void EventTrigger::OnPointerClick(const PointerEventData& e) {
    Fire(this, onPointerClick, clickCalls, e);
}

void EventTrigger::Register(TypeRegistry& types) {
    plat::Register<EventTrigger>(
        types, [](TypeBuilder<EventTrigger>& t) { EventTrigger::DescribeTriggerFields(t); });
}

}  // namespace plat
