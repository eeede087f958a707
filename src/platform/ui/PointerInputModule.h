#pragma once
// Turns one pointer into UI events. Whoever reads the devices (gaze, hands, controllers, mouse,
// finger tips) sets the pointer and its button each frame; the module keeps both until changed.
//
// A ray or cursor presses while SetPressed(true) holds or gamepadClickKey is held. A poke
// presses by itself when the finger tip comes within pokePressDistance of a panel and lets go
// beyond pokeReleaseDistance, with at least pokeClickInterval between two poke clicks.
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/PointerSource.h"

namespace plat {

class Canvas;
class EventSystem;

class PointerInputModule : public Behaviour {
public:
    KORVANE_COMPONENT(PointerInputModule)
    PointerInputModule();

    float maxRayDistance = Mathf::Infinity;  // shared by every UI ray
    float pokeRange = 0.05f;                 // metres in front of (or behind) a panel
    float pokePressDistance = 0.005f;
    float pokeReleaseDistance = 0.02f;
    float pokeClickInterval = 0.2f;          // seconds, real time
    KeyCode gamepadClickKey = KeyCode::None;  // clicks like the trigger
    Ref<Transform> cursor;                   // shown at the hit point; null: none
    float cursorLift = 0.002f;               // metres towards the pointer

    void SetPointer(const PointerSource& source) { source_ = source; }
    void ClearPointer() { source_ = PointerSource{}; }
    void SetPressed(bool pressed) { pressed_ = pressed; }
    // Null: no cursor. A new cursor hides until a processed frame finds the pointer over a
    // panel; one given up is left as it was.
    void SetCursor(Transform* t);
    const PointerSource& source() const { return source_; }
    bool pressedInput() const { return pressed_; }

    // The pointer as of the last processed frame: what it is over, where, whether pressed.
    const PointerEventData& pointer() const { return data_; }

    void Process(EventSystem& es);
    // The pointer leaves whatever it was over and lets go of any press (no click).
    void Deactivate();

    void OnDisable() override { Deactivate(); }

private:
    enum class Kind { Enter, Exit, Down, Up, Click, Drag };
    static void Send(GameObject* go, Kind kind, const PointerEventData& data);
    static GameObject* HandlerFor(GameObject* go);
    void UpdateHover(GameObject* target);
    bool PokeDown(bool hit, float distance);
    void PlaceCursor(bool found, const Vector3& at, const Canvas* canvas);

    PointerSource source_;
    bool pressed_ = false;
    bool wasDown_ = false;
    bool pokeDown_ = false;
    bool resync_ = false;  // back from being off: a button held since then is no press
    double lastPokeClick_ = -1e9;
    Vector3 lastDragPosition_;
    PointerEventData data_;
    std::vector<Ref<GameObject>> hovered_;  // the hit and its ancestors, leaf first
    std::vector<Ref<GameObject>> chain_;    // scratch for the next hover chain
};

}  // namespace plat
