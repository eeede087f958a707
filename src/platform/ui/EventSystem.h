#pragma once
// The world's UI event system: runs its pointer input module each frame and keeps the selected
// widget (the one typing goes to). Switching it or its module off stops all pointer events.
#include "platform/engine/core/Component.h"

namespace plat {

class PointerInputModule;

class EventSystem : public Behaviour {
public:
    KORVANE_COMPONENT(EventSystem)

    // The first enabled event system of the current world.
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Tells the old selection it lost focus and the new one it has it.
    void SetSelectedGameObject(GameObject* go);
    bool IsPointerOverGameObject() const;
    // The enabled pointer module on this object, if any.
    PointerInputModule* inputModule() const;

    // One frame of pointer processing (the UI facility calls it).
    void Process();

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<GameObject> selected_;
};

}  // namespace plat
