#pragma once
// A round cockpit gauge: a fill image showing the value, an icon and an optional text.
#include <string>
#include <string_view>

#include "platform/engine/Essentials.h"

namespace plat {
class Image;
class Text;
}  // namespace plat

class Dial : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Dial)

    plat::Ref<plat::Image> dial;
    plat::Ref<plat::Image> icon;
    plat::Ref<plat::Text> text;

    void SetIcon(std::string_view sprite);
    void SetColour(plat::Color colour);
    void SetFill(float value);
    // Empty hides the text object and leaves its old content.
    void SetText(std::string_view s);
    // Writes the digits only when the value changed.
    void SetTextAsValue(int value);

    void Start() override;

private:
    void ShowText();

    bool textShown = true;
    int cachedValue = -1;
    std::string stringBuilder;
};
