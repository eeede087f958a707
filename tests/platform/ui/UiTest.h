#pragma once
// A world with an event system and helpers that build canvases and widgets in code.
#include <string>

#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerInputModule.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"
#include "support/UiDriver.h"

namespace uitest {

class UiTest : public test::WorldTest {
protected:
    UiTest() : ui(world()) {}

    // A world-space canvas facing a viewer who looks along +z; 100 canvas units per metre.
    plat::Canvas* MakeCanvas(const std::string& name, plat::Vector3 position, plat::Vector2 size = {400, 300}) {
        plat::GameObject* go = plat::GameObject::Create(name);
        go->transform()->set_position(position);
        go->transform()->set_localScale({0.01f, 0.01f, 0.01f});
        plat::RectTransform::Of(go)->set_sizeDelta(size);
        return go->AddComponent<plat::Canvas>();
    }

    // A widget of type T under parent, its pivot at `at` from the parent's centre.
    template <class T>
    T* Make(plat::Component* parent, const std::string& name, plat::Vector2 at = {}, plat::Vector2 size = {100, 40}) {
        plat::GameObject* go = plat::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = plat::RectTransform::Of(go);
        rt->set_sizeDelta(size);
        rt->set_anchoredPosition(at);
        return go->AddComponent<T>();
    }

    // A ray from the origin along +z through (x, y).
    void AimForward(float x = 0, float y = 0) {
        ui.module().SetPointer(plat::PointerSource::FromRay(plat::Ray({x, y, 0}, plat::Vector3::forward())));
    }
    void Press() {
        ui.module().SetPressed(true);
        Frames(1);
    }
    void Release() {
        ui.module().SetPressed(false);
        Frames(1);
    }

    test::UiDriver ui;
};

}  // namespace uitest
