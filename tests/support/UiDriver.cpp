/*
 * Turns widget paths into pointer input and steps the world so the UI can answer. The calls build
 * on each other: AimAt makes a pointer source from a point of a widget's rectangle, HoverAt adds a
 * frame and checks what was hit, and ClickAt adds press and release. Type, SelectRow and SetSlider
 * end up in ClickAt too. The pointer state lives in the module, so each action sets it there first
 * and then runs a frame.
 */
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PointerInputModule.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Table.h"
#include "platform/ui/Text.h"
#include "platform/ui/TreeView.h"

using namespace plat;

namespace test {

UiDriver::UiDriver(World& world) : world_(world) {
    // Called for its side effect: an event system and a pointer module exist before the first
    // frame.
    module();
    SilenceSelectors();
}

void UiDriver::SilenceSelectors() const {
    // By name: the driver serves engine tests too, which do not link the game.
    for (auto& go : world_.objects()) {
        for (auto& c : go->components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (b && b->enabled() && std::string_view(b->TypeName()) == "InputSelector") b->set_enabled(false);
        }
    }
}

PointerInputModule& UiDriver::module() const {
    // A scene load may have replaced the event system: follow the current one. One switched
    // off by the test stays the one in use.
    EventSystem* es = EventSystem::current();
    // The cached module holds while no event system is current or the current one sits on the same
    // object; otherwise the lookup below replaces it.
    if (module_ && (!es || module_->gameObject() == es->gameObject())) return *module_.get();
    if (!es) es = FindObjectOfType<EventSystem>(true);
    if (!es) es = world_.CreateObject("EventSystem")->AddComponent<EventSystem>();
    auto* m = es->GetComponent<PointerInputModule>();
    if (!m) m = es->gameObject()->AddComponent<PointerInputModule>();
    module_ = m;
    return *m;
}

GameObject* UiDriver::Find(std::string_view path) const {
    GameObject* go = GameObject::Find(path);
    if (!go) ADD_FAILURE() << "no active object at '" << path << "'";
    return go;
}

void UiDriver::Frame() {
    SilenceSelectors();
    world_.Step(1.0f / 72.0f);
}

void UiDriver::AimAt(RectTransform* rt, Vector2 local) {
    Vector3 target = rt->LocalToWorld(local);
    Canvas* canvas = rt->GetComponentInParent<Canvas>(true);
    // The root canvas decides, since the widget's own canvas may be nested. In overlay mode the
    // world point's x and y serve directly as the cursor position.
    if (canvas && canvas->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay) {
        module().SetPointer(PointerSource::FromCursor({target.x, target.y}, nullptr));
        return;
    }
    // A ray from a metre in front of the panel, straight at it.
    Vector3 into = rt->transform()->forward();
    module().SetPointer(PointerSource::FromRay(Ray(target - into, into)));
}

// Climbs from the object hit to its ancestors, so a hit on a label inside a button counts as over
// the button. With nothing hit it is false.
bool UiDriver::Over(RectTransform* rt) const {
    GameObject* hit = module().pointer().hit.get();
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        if (t == rt->transform()) return true;
    }
    return false;
}

bool UiDriver::HoverAt(RectTransform* rt, Vector2 local) {
    if (!rt) return false;
    AimAt(rt, local);
    Frame();
    return Over(rt);
}

bool UiDriver::Hover(std::string_view path) {
    GameObject* go = Find(path);
    RectTransform* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    return rt && HoverAt(rt, rt->rect().center());
}

void UiDriver::Leave() {
    module().ClearPointer();
    Frame();
}

bool UiDriver::ClickAt(RectTransform* rt, Vector2 local) {
    // No press is sent when something else covers the point or the pointer misses.
    if (!HoverAt(rt, local)) return false;
    // Aimed again on each frame, as a hand follows a panel in a cockpit that flies on.
    AimAt(rt, local);
    // Press and release each get their own frame, so the module can see both states.
    module().SetPressed(true);
    Frame();
    AimAt(rt, local);
    module().SetPressed(false);
    Frame();
    return true;
}

bool UiDriver::Click(std::string_view path) {
    GameObject* go = Find(path);
    RectTransform* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    return rt && ClickAt(rt, rt->rect().center());
}

bool UiDriver::Type(std::string_view path, std::string_view text, bool submit) {
    auto* field = Get<InputField>(path);
    // Focus is checked after the click because the text goes straight to the field, not through
    // key events.
    if (!field || !Click(path) || !field->isFocused()) return false;
    field->TypeText(text);
    if (submit) field->Submit();
    Frame();
    return true;
}

bool UiDriver::SelectRow(std::string_view path, int row) {
    GameObject* go = Find(path);
    if (!go) return false;
    Rect r;
    if (auto* t = go->GetComponent<Table>())
        r = t->RowRect(row);
    else if (auto* l = go->GetComponent<ListView>())
        r = l->ItemRect(row);
    else if (auto* b = go->GetComponent<ListBox>())
        r = b->ItemRect(row);
    else if (auto* v = go->GetComponent<TreeView>())
        r = v->RowRect(row);
    else {
        ADD_FAILURE() << "'" << path << "' has no rows";
        return false;
    }
    // The row's rectangle is taken as local to the object's own RectTransform, which is what
    // ClickAt expects.
    return ClickAt(go->GetComponent<RectTransform>(), r.center());
}

bool UiDriver::SelectRow(std::string_view path, std::string_view key) {
    auto* table = Get<Table>(path);
    if (!table) return false;
    for (size_t i = 0; i < table->rows().size(); ++i) {
        // With duplicate keys the first row wins.
        if (table->rows()[i].key == key) return SelectRow(path, int(i));
    }
    ADD_FAILURE() << "table '" << path << "' has no row '" << key << "'";
    return false;
}

bool UiDriver::SetSlider(std::string_view path, float value) {
    auto* slider = Get<Slider>(path);
    if (!slider) return false;
    float span = slider->maxValue() - slider->minValue();
    // The fraction along the track: a range of 0 to 10 and a value of 2.5 give 0.25. On a track
    // from x -100 to 100 that is -50 left to right, or 50 right to left. An empty range gives 0
    // rather than a division by zero, and a value outside the range gives a point beyond the
    // rectangle.
    float t = span == 0 ? 0 : (value - slider->minValue()) / span;
    Rect r = slider->rectTransform()->rect();
    Vector2 at;
    switch (slider->direction) {
        case SliderDirection::LeftToRight:
            at = {r.x + r.width * t, r.center().y};
            break;
        case SliderDirection::RightToLeft:
            at = {r.xMax() - r.width * t, r.center().y};
            break;
        case SliderDirection::BottomToTop:
            at = {r.center().x, r.y + r.height * t};
            break;
        case SliderDirection::TopToBottom:
            at = {r.center().x, r.yMax() - r.height * t};
            break;
    }
    return ClickAt(slider->rectTransform(), at);
}

std::string UiDriver::TextOf(std::string_view path) const {
    GameObject* go = Find(path);
    Text* t = go ? go->GetComponentInChildren<Text>(true) : nullptr;
    // Tells a missing text from an empty one: both return an empty string, but only the missing
    // one fails the test. A missing object was already reported by Find.
    if (go && !t) ADD_FAILURE() << "'" << path << "' shows no text";
    return t ? t->plainText() : std::string();
}

}  // namespace test
