/*
 * Tracks the selected object and hands pointer work to the input module on the same object.
 * Enabling puts the system on the UI system's list, whose first entry is the current one. A
 * selection change is stored first, then told to the old object's selectables, then to the new
 * one's.
 */
#include "platform/ui/EventSystem.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/PointerInputModule.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "platform/engine/data/TypeRegistry.h"

namespace plat {
namespace {

void Notify(GameObject* go, bool select) {
    if (!go) return;
    Ref<GameObject> alive(go);
    // A handler may destroy the object or change its components, so both are checked on each pass.
    for (size_t i = 0; alive && i < go->components().size(); ++i) {
        auto* s = dynamic_cast<Selectable*>(go->components()[i].get());
        if (!s || s->destroyQueued()) continue;
        World::Guard(s, select ? "OnSelect" : "OnDeselect",
                     [s, select] { select ? s->OnSelect() : s->OnDeselect(); });
    }
}
}  // namespace

EventSystem* EventSystem::current() {
    World* w = World::CurrentOrNull();
    UiSystem* ui = w ? w->FindSystem<UiSystem>() : nullptr;
    return ui && !ui->eventSystems().empty() ? ui->eventSystems().front() : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selected_.get() == go) return;
    GameObject* old = selected_.get();
    // Stored before anyone is told: an input field losing focus clears the selection if it is
    // still its own object, which would wipe out the new choice.
    selected_ = go;
    Notify(old, false);
    // A deselect handler may have selected something else; go is then not told it was selected.
    if (selected_.get() == go) Notify(go, true);
}

bool EventSystem::IsPointerOverGameObject() const {
    PointerInputModule* m = inputModule();
    return m && m->pointer().pointerEnter;
}

PointerInputModule* EventSystem::inputModule() const {
    auto* m = GetComponent<PointerInputModule>();
    return m && m->isActiveAndEnabled() ? m : nullptr;
}

void EventSystem::Process() {
    if (!isActiveAndEnabled()) return;
    if (PointerInputModule* m = inputModule()) m->Process(*this);
}

void EventSystem::OnEnable() {
    if (UiSystem* ui = UiSystem::Of(this)) ui->Add(this);
}

void EventSystem::OnDisable() {
    if (UiSystem* ui = UiSystem::Of(this)) ui->Remove(this);
    // Whatever the pointer was over hears it leave; nothing stays hovered or pressed.
    if (auto* m = GetComponent<PointerInputModule>()) m->Deactivate();
}

void EventSystem::Register(TypeRegistry& types) {
    plat::Register<EventSystem>(types);
}

}  // namespace plat
