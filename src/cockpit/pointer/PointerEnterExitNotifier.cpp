/*
 * Adds the shared feedback on top of an ordinary event trigger. Each handler lets the EventTrigger
 * base run first, then calls a static function of PointerEnterExitSound, so no element needs a
 * reference to the feedback object.
 */
#include "cockpit/pointer/PointerEnterExitNotifier.h"

#include "cockpit/pointer/PointerEnterExitSound.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/Selectable.h"

using namespace plat;

void PointerEnterExitNotifier::Awake() {
    EventTrigger::Awake();
    selectable = GetComponent<Selectable>();
}

void PointerEnterExitNotifier::OnPointerEnter(const PointerEventData& e) {
    EventTrigger::OnPointerEnter(e);
    // Asked at each event, so an element disabled while the pointer is over it gives no exit
    // feedback. Without a Selectable there is none at all.
    if (selectable && selectable->IsInteractable()) PointerEnterExitSound::OnPointerEnter();
}

void PointerEnterExitNotifier::OnPointerExit(const PointerEventData& e) {
    EventTrigger::OnPointerExit(e);
    if (selectable && selectable->IsInteractable()) PointerEnterExitSound::OnPointerExit();
}

void PointerEnterExitNotifier::OnPointerClick(const PointerEventData& e) {
    EventTrigger::OnPointerClick(e);
    if (selectable) PointerEnterExitSound::OnPointerClick();
}

void PointerEnterExitNotifier::Register(plat::TypeRegistry& types) {
    plat::Register<PointerEnterExitNotifier>(
        types, [](TypeBuilder<PointerEnterExitNotifier>& t) { EventTrigger::DescribeTriggerFields(t); });
}
