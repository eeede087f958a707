#pragma once
// Drives world-space and overlay UI the way a player would: points the pointer at a widget found
// by scene path, presses, releases, types, and reads back what texts show. Each action runs the
// frames it needs. The driver owns the pointer: before each of its frames it switches off the
// world's input selectors (the game's "InputSelector", which would point the module at the
// mouse cursor or the gaze every frame), so a scene loaded meanwhile cannot take it back.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/engine/Essentials.h"
#include "platform/math/Vector2.h"

namespace plat {
class PointerInputModule;
class RectTransform;
}  // namespace plat

namespace test {

class UiDriver {
public:
    // Uses the world's current event system, or makes one (with a pointer module) when it has none.
    explicit UiDriver(plat::World& world);

    plat::PointerInputModule& module() const;

    // An active object by scene path ("Canvas/Panel/Ok"); a test failure when missing.
    plat::GameObject* Find(std::string_view path) const;
    template <class T>
    T* Get(std::string_view path) const {
        plat::GameObject* go = Find(path);
        T* c = go ? go->GetComponent<T>() : nullptr;
        if (go && !c) ADD_FAILURE() << "'" << path << "' has no such component";
        return c;
    }

    // Points at the centre of the widget (or a point of its rectangle) and runs a frame. True
    // when the pointer ended up over the widget or something on it.
    bool Hover(std::string_view path);
    bool HoverAt(plat::RectTransform* rt, plat::Vector2 local);
    // Points at nothing and runs a frame.
    void Leave();
    // Hover, press for a frame, release for a frame.
    bool Click(std::string_view path);
    bool ClickAt(plat::RectTransform* rt, plat::Vector2 local);
    // Clicks an input field to focus it, types, and submits unless told not to.
    bool Type(std::string_view path, std::string_view text, bool submit = true);
    // Clicks row `row` of a table, list view, list box or tree view (visible rows).
    bool SelectRow(std::string_view path, int row);
    // Clicks the table row with this key.
    bool SelectRow(std::string_view path, std::string_view key);
    // Presses a slider where it shows `value` and lets go.
    bool SetSlider(std::string_view path, float value);
    // The plain text of the object's text, else of the first text below it.
    std::string TextOf(std::string_view path) const;

    void Frame();

private:
    void AimAt(plat::RectTransform* rt, plat::Vector2 local);
    void SilenceSelectors() const;
    bool Over(plat::RectTransform* rt) const;
    plat::World& world_;
    mutable plat::Ref<plat::PointerInputModule> module_;
};

}  // namespace test
