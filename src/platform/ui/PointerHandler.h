#pragma once
// Components that want pointer events implement this next to their Component base.
#include "platform/ui/PointerEventData.h"

namespace plat {

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    // Press and release over the same handler.
    virtual void OnPointerClick(const PointerEventData&) {}
    // The pointer moved while this handler held the press.
    virtual void OnDrag(const PointerEventData&) {}
};

}  // namespace plat
