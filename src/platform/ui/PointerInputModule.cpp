/*
 * Turns one pointer source and its button into hover, press, drag and click calls on UI objects.
 * Process casts the source against the canvases, decides whether it is down, fills data_, then
 * updates the cursor, the hover and the press in that order. Hover reaches the hit object and its
 * ancestors, while a press belongs to one object, the nearest one upward with an active handler.
 * Changes are found by comparing with what the previous Process left in wasDown_ and hovered_, so
 * Deactivate ends both the press and the hover and asks for a resync.
 */
#include "platform/ui/PointerInputModule.h"

#include <algorithm>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiRaycaster.h"
#include "platform/ui/UiSystem.h"
#include "platform/engine/data/TypeRegistry.h"

namespace plat {
namespace {

bool Contains(const std::vector<Ref<GameObject>>& list, GameObject* go) {
    for (auto& r : list) {
        if (r.get() == go) return true;
    }
    return false;
}

// The names must stay in the order of the Kind enum, whose value is the index.
const char* HookName(int kind) {
    static const char* names[] = {"OnPointerEnter", "OnPointerExit",  "OnPointerDown",
                                  "OnPointerUp",    "OnPointerClick", "OnDrag"};
    return names[kind];
}
}  // namespace

PointerInputModule::PointerInputModule() {
    hovered_.reserve(32);
    chain_.reserve(32);
}

void PointerInputModule::Send(GameObject* go, Kind kind, const PointerEventData& data) {
    if (!go) return;
    // Tested again before each component, so the loop ends once a handler has made the reference
    // null.
    Ref<GameObject> alive(go);
    // Index loop: a handler may add or remove components.
    for (size_t i = 0; alive && i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        auto* h = dynamic_cast<PointerHandler*>(c);
        // Checked at the moment of sending, so a component that an earlier handler disabled or
        // queued for destruction is passed over.
        if (!h || c->destroyQueued() || !c->isActiveAndEnabled()) continue;
        World::Guard(c, HookName(int(kind)), [h, kind, &data] {
            switch (kind) {
                case Kind::Enter:
                    h->OnPointerEnter(data);
                    break;
                case Kind::Exit:
                    h->OnPointerExit(data);
                    break;
                case Kind::Down:
                    h->OnPointerDown(data);
                    break;
                case Kind::Up:
                    h->OnPointerUp(data);
                    break;
                case Kind::Click:
                    h->OnPointerClick(data);
                    break;
                case Kind::Drag:
                    h->OnDrag(data);
                    break;
            }
        });
    }
}

// Walks from the object up to the root and returns the first object with an active handler. A hit
// on a label inside a button therefore presses the button, and the release is matched by the same
// walk.
GameObject* PointerInputModule::HandlerFor(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        for (auto& c : t->gameObject()->components()) {
            if (!c->destroyQueued() && c->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get()))
                return t->gameObject();
        }
    }
    return nullptr;
}

void PointerInputModule::UpdateHover(GameObject* target) {
    GameObject* current = hovered_.empty() ? nullptr : hovered_.front().get();
    // When the hovered leaf is gone, current is null just like an empty target, but its ancestors
    // still need their Exit. The second test lets that case through.
    if (current == target && (target || hovered_.empty())) return;
    chain_.clear();
    for (Transform* t = target ? target->transform() : nullptr; t; t = t->parent())
        chain_.push_back(Ref<GameObject>(t->gameObject()));
    // Set before any call goes out, so Exit handlers can already see where the pointer went.
    data_.pointerEnter = target;
    // Leaving first, leaf upward; then entering, leaf upward. Shared ancestors hear nothing.
    for (auto& old : hovered_) {
        if (GameObject* go = old.get(); go && !Contains(chain_, go)) Send(go, Kind::Exit, data_);
    }
    // Going from label, button, panel to icon, panel sends Exit to label and button, then Enter to
    // icon alone.
    for (auto& now : chain_) {
        if (GameObject* go = now.get(); go && !Contains(hovered_, go)) Send(go, Kind::Enter, data_);
    }
    hovered_.assign(chain_.begin(), chain_.end());
}

// Pressing and releasing use different distances, so a trembling finger doesn't flicker between
// the two. With the defaults a tip at 0.004 presses, stays down at 0.015 and lets go at 0.021;
// coming back to 0.015 doesn't press again.
bool PointerInputModule::PokeDown(bool hit, float distance) {
    if (!hit) return pokeDown_ = false;
    if (pokeDown_) return pokeDown_ = distance <= pokeReleaseDistance;
    // The interval counts from the last completed poke click, not from the last press.
    return pokeDown_ =
               distance <= pokePressDistance && Time::unscaledTime - lastPokeClick_ >= pokeClickInterval;
}

void PointerInputModule::SetCursor(Transform* t) {
    if (cursor.get() == t) return;
    cursor = t;
    if (t && t->gameObject()->activeSelf()) t->gameObject()->SetActive(false);
}

void PointerInputModule::PlaceCursor(bool found, const Vector3& at, const Canvas* canvas) {
    Transform* c = cursor.get();
    if (!c) return;
    GameObject* go = c->gameObject();
    if (!found || !canvas) {
        if (go->activeSelf()) go->SetActive(false);
        return;
    }
    // Lifted along the ray back towards where it came from (for a screen cursor, towards the
    // camera; for a poke the tip is at the panel already).
    const Transform* panel = canvas->transform();
    Vector3 back = -panel->forward();
    if (source_.kind == PointerSource::Kind::Ray) back = -source_.ray.direction;
    c->set_position(at + back.normalized() * cursorLift);
    c->set_rotation(panel->rotation());
    if (!go->activeSelf()) go->SetActive(true);
}

void PointerInputModule::Process(EventSystem& es) {
    UiSystem* ui = UiSystem::Of(this);
    UiHit hit;
    bool found = ui && UiRaycaster::Cast(ui->canvases(), source_, maxRayDistance, pokeRange, hit);
    // A poke ignores the button. For the other kinds, a source of None counts as up, so clearing
    // the pointer releases a held press.
    bool down = source_.kind == PointerSource::Kind::Poke
                    ? PokeDown(found, hit.distance)
                    : (pressed_ || (gamepadClickKey != KeyCode::None && Input::GetKey(gamepadClickKey))) &&
                          source_.kind != PointerSource::Kind::None;

    data_.kind = source_.kind;
    data_.screenPosition = source_.screenPosition;
    data_.hit = found ? hit.object : nullptr;
    data_.canvas = found ? hit.canvas : nullptr;
    // On a miss the position and distance keep the values of the last hit.
    if (found) {
        data_.worldPosition = hit.worldPosition;
        data_.distance = hit.distance;
    }
    data_.pressed = down;
    PlaceCursor(found, hit.worldPosition, hit.canvas);
    // Comes before the press handling, so a widget hears Enter before Down, and Exit before an Up
    // that happens elsewhere.
    UpdateHover(found ? hit.object : nullptr);
    // The first frame after Deactivate takes the current button state as the previous one. A
    // button still held gives no Down until it is let go and pressed again.
    if (resync_) {
        wasDown_ = down;
        resync_ = false;
    }

    if (down && !wasDown_) {
        GameObject* target = HandlerFor(data_.hit.get());
        // May be null for a press on empty space. Sliding onto a widget afterwards then sends it
        // no Down, Drag or Click.
        data_.pointerPress = target;
        // The starting point for drags, so holding still sends none.
        lastDragPosition_ = data_.worldPosition;
        // A press moves the focus: to the pressed widget, or away from everything.
        GameObject* selectable = nullptr;
        if (target && target->GetComponent<Selectable>()) selectable = target;
        es.SetSelectedGameObject(selectable);
        Send(data_.pointerPress.get(), Kind::Down, data_);
    } else if (down && wasDown_) {
        if (GameObject* press = data_.pointerPress.get()) {
            // Drags follow the pressed widget's plane, also past its edges.
            if (auto* rt = press->GetComponent<RectTransform>()) {
                Vector3 p;
                if (UiRaycaster::ProjectOnto(*rt, source_, p)) data_.worldPosition = p;
            }
            if (data_.worldPosition != lastDragPosition_) {
                lastDragPosition_ = data_.worldPosition;
                Send(press, Kind::Drag, data_);
            }
        }
    } else if (!down && wasDown_) {
        GameObject* press = data_.pointerPress.get();
        // Cleared before the handlers run, so pointer() no longer reports a press; they get the
        // pressed object in a copy.
        data_.pointerPress = nullptr;
        if (press) {
            PointerEventData up = data_;
            up.pointerPress = press;
            Send(press, Kind::Up, up);
            // Looked up after Up was sent, so an object whose handler switched itself off in Up
            // gets no Click.
            if (found && HandlerFor(hit.object) == press) {
                if (source_.kind == PointerSource::Kind::Poke) lastPokeClick_ = Time::unscaledTime;
                Send(press, Kind::Click, up);
            }
        }
    }
    wasDown_ = down;
}

// The press ends with Up before the hover gets its Exits, the reverse of a release in Process.
void PointerInputModule::Deactivate() {
    if (GameObject* press = data_.pointerPress.get()) {
        data_.pointerPress = nullptr;
        data_.pressed = false;
        PointerEventData up = data_;
        up.pointerPress = press;
        Send(press, Kind::Up, up);
    }
    data_.hit = nullptr;
    PlaceCursor(false, Vector3(), nullptr);
    UpdateHover(nullptr);
    pokeDown_ = false;
    resync_ = true;
}

void PointerInputModule::Register(TypeRegistry& types) {
    plat::Register<PointerInputModule>(types, [](TypeBuilder<PointerInputModule>& t) {
        t.Field("maxRayDistance", &PointerInputModule::maxRayDistance);
        t.Field("pokeRange", &PointerInputModule::pokeRange);
        t.Field("pokePressDistance", &PointerInputModule::pokePressDistance);
        t.Field("pokeReleaseDistance", &PointerInputModule::pokeReleaseDistance);
        t.Field("pokeClickInterval", &PointerInputModule::pokeClickInterval);
        t.Field("cursor", &PointerInputModule::cursor);
        t.Field("cursorLift", &PointerInputModule::cursorLift);
    });
}

}  // namespace plat
