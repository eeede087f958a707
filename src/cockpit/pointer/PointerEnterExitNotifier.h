#pragma once
// Gives an interactive element the shared hover and click feedback. A disabled element gives no
// hover feedback but still answers a click.
#include "platform/ui/EventTrigger.h"

namespace plat {
class Selectable;
}

class PointerEnterExitNotifier : public plat::EventTrigger {
public:
    KORVANE_COMPONENT(PointerEnterExitNotifier)

    void Awake() override;
    void OnPointerEnter(const plat::PointerEventData& e) override;
    void OnPointerExit(const plat::PointerEventData& e) override;
    void OnPointerClick(const plat::PointerEventData& e) override;

private:
    plat::Ref<plat::Selectable> selectable;
};
