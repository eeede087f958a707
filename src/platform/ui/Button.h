#pragma once
// A push button: clicked by the pointer while interactable.
#include <vector>

#include "platform/engine/core/Event.h"
#include "platform/ui/BoundCall.h"
#include "platform/ui/Selectable.h"

namespace plat {

class Text;

class Button : public Selectable {
public:
    KORVANE_COMPONENT(Button)
    static void DescribeFields(TypeBuilder<Button>& t);

    Event<> onClick;
    std::vector<BoundCall> clickCalls;  // "onClick" in scene data

    // The label: the first text on the button or below it.
    Text* label() const;

    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace plat
