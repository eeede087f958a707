/*
 * Turns match events into lines of one text component. Start subscribes to the scene's
 * MultiplayerEventLog, and OnEvent appends a line for each event raised there, dropping the oldest
 * once the limit is passed.
 */
#include "multiplayer/MultiplayerEventGui.h"

#include "multiplayer/MultiplayerEventLog.h"
#include "multiplayer/MultiplayerText.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/Text.h"

void MultiplayerEventGui::Register(plat::TypeRegistry& types) {
    plat::Register<MultiplayerEventGui>(types, [](plat::TypeBuilder<MultiplayerEventGui>& t) {
        t.Field("mainText", &MultiplayerEventGui::mainText);
        t.Field("maxDisplayedEvents", &MultiplayerEventGui::maxDisplayedEvents);
    });
}

void MultiplayerEventGui::Start() {
    if (!mainText) mainText = GetComponent<plat::Text>();
    events = MultiplayerEventLog::instance.get();
    // Without an event log there is nothing to show, so the component removes itself.
    if (!events) {
        plat::Destroy(this);
        return;
    }
    events->OnEvent.Add(plat::Ref<plat::Object>(this),
                        [this](Multiplayer::Event et, int a, int b) { OnEvent(et, a, b); });
}

void MultiplayerEventGui::OnEvent(Multiplayer::Event et, int playerID, int other) {
    if (!mainText) return;
    std::string text = mainText->text() + MultiplayerText::EventToString(et, playerID, other) + "\n";
    // Each event adds one line ending in a newline. With a limit of 5, the sixth event raises the
    // count to 6, the text up to the first newline is cut, and the count returns to 5.
    if (++displayedEvents > maxDisplayedEvents) {
        text.erase(0, text.find('\n') + 1);
        --displayedEvents;
    }
    mainText->set_text(text);
}
