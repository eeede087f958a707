/*
 * Replaces control tokens in radio text with the player's bindings. The scan copies plain text
 * through and looks up each braced name as it goes.
 */
#include "missions/chatter/ChatterControls.h"

#include "core/Config.h"
#include "core/controls/ShipControl.h"
#include "core/controls/ShipControlData.h"

std::string ChatterControls::BindingName(const std::string& name) {
    // Starts at 1, so the enumerator with value 0 cannot be named by a token.
    for (int i = 1; i < int(ShipControl::COUNT); ++i) {
        const ShipControlInfo* info = ShipControlInfoOf(ShipControl(i));
        if (!info || name != info->name) continue;
        Config::Init();
        const ShipControlData* d = Config::controlDataByEnum()[size_t(i)];
        if (!d || d->hardwareType == ShipControlData::Hardware::None)
            return std::string("unbound: set ") + info->mnemonic + " on the controls screen";
        return d->ToDisplayString();
    }
    return "";
}

std::string ChatterControls::ForDisplay(const std::string& text) {
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('{', at);
        const size_t close = open == std::string::npos ? open : text.find('}', open);
        // With no brace pair left, the rest is copied unchanged after the loop.
        if (close == std::string::npos) break;
        const std::string binding = BindingName(text.substr(open + 1, close - open - 1));
        out.append(text, at, open - at);
        // In "Press {SelectTarget} now" only the token changes; "{foo}" matches no control, so it
        // goes back in with its braces.
        out += binding.empty() ? text.substr(open, close - open + 1) : binding;
        at = close + 1;
    }
    out.append(text, at, std::string::npos);
    return out;
}
