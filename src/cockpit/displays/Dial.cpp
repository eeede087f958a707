/*
 * Drives a gauge's fill, icon and text, skipping parts that are not assigned. Start reads whether
 * the text object is active into textShown, which SetText and ShowText then keep in step, so the
 * object is switched only on a real change.
 */
#include "cockpit/displays/Dial.h"

#include <charconv>

#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace plat;

void Dial::Start() {
    if (icon) icon->set_enabled(!icon->sprite.empty());
    textShown = text && text->gameObject()->activeSelf();
    stringBuilder.reserve(64);
}

void Dial::SetIcon(std::string_view sprite) {
    if (!icon) return;
    icon->sprite = sprite;
    icon->set_enabled(!sprite.empty());
}

void Dial::SetColour(Color colour) {
    if (dial) dial->color = colour;
}

void Dial::SetFill(float value) {
    // Compares with the image's own fill, so no separate copy has to be kept.
    if (dial && dial->fillAmount() != value) dial->set_fillAmount(value);
}

void Dial::ShowText() {
    if (!textShown && text) {
        text->gameObject()->SetActive(true);
        textShown = true;
    }
}

void Dial::SetText(std::string_view s) {
    if (!text) return;
    if (s.empty()) {
        if (textShown) {
            text->gameObject()->SetActive(false);
            textShown = false;
        }
        return;
    }
    ShowText();
    text->set_text(s);
}

void Dial::SetTextAsValue(int value) {
    if (!text) return;
    ShowText();
    // Comes after ShowText, so a hidden text returns even when the number is the same as before.
    if (value == cachedValue) return;
    cachedValue = value;
    // Room enough for a 32-bit int, which needs at most 11 characters with its sign.
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    stringBuilder.assign(buf, end);
    text->set_text(stringBuilder);
}

void Dial::Register(plat::TypeRegistry& types) {
    plat::Register<Dial>(types, [](TypeBuilder<Dial>& t) {
        t.Field("dial", &Dial::dial);
        t.Field("icon", &Dial::icon);
        t.Field("text", &Dial::text);
    });
}
