/*
 * Awake collects the components that fly the bot, Start reads its identity and then launches
 * FollowMaster. That coroutine reports the bot to the match rules, then keeps the collected parts
 * switched to match whether this client is the master. The identity has to be read first, because
 * BotAdded is given the name and id.
 */
#include "flight/Bot.h"

#include <string_view>

#include "core/MatchRules.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/data/Format.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetView.h"

using namespace plat;

void Bot::Register(TypeRegistry& types) {
    plat::Register<Bot>(types, [](TypeBuilder<Bot>& t) {
        t.Field("botName", &Bot::botName);
        t.Field("id", &Bot::id);
        t.Bind("SetAIState", &Bot::SetAIState);
    });
}

void Bot::Awake() {
    static constexpr std::string_view kAi[] = {"AI_Steering", "AI_Firing", "AI_Target", "AI_PickTarget",
                                               "AI_Randomiser"};
    animator = Ref<Behaviour>(GetComponent<Animator>());
    for (Behaviour* b : GetComponents<Behaviour>()) {
        for (std::string_view kind : kAi) {
            // Matched by type name, so a renamed AI type would drop out of the list without an
            // error.
            if (kind == b->TypeName()) aiParts.emplace_back(b);
        }
    }
}

void Bot::ReadData() {
    if (NetView* view = GetComponent<NetView>(); view && view->viewId != 0) {
        // [0] primary, [1] secondary, [2] name, [3] id: a bot's data has exactly four entries.
        const NetArray& data = view->instantiationData();
        const std::string* name = data.size() == 4 ? data[2].get<std::string>() : nullptr;
        const int* botId = data.size() == 4 ? data[3].get<int>() : nullptr;
        // Name and id are taken together or not at all; an id of -1 or above is refused.
        if (name && botId && *botId < -1) {
            botName = *name;
            id = *botId;
        } else if (id == 0) {
            // The view id is not 0 here, so view 7 gives -9. An id already set on the component is
            // kept.
            id = FallbackId(view->viewId);
            Log::Warning(Format("Bot {0}: no name and id in its data; scored as {1}", gameObject()->name(), id));
        }
    }
}

void Bot::Start() {
    // The network sets the data after the object is made.
    ReadData();
    StartCoroutine(FollowMaster());
}

bool Bot::aiOn() const {
    // The animator speaks for the whole set; without one, the first AI part does.
    return animator ? animator->enabled() : !aiParts.empty() && aiParts.front() && aiParts.front()->enabled();
}

void Bot::SetAIState(bool turnOn) {
    if (animator) animator->set_enabled(turnOn);
    for (const Ref<Behaviour>& b : aiParts) {
        if (b) b->set_enabled(turnOn);
    }
}

Routine Bot::FollowMaster() {
    if (MatchRules* rules = MatchRules::current) rules->BotAdded(botName, id);
    while (enabled()) {
        const bool master = NetClient::isMasterClient();
        // Acts only on a mismatch, and the first check comes before any wait.
        if (aiOn() != master) SetAIState(master);
        co_await Wait::Seconds(kOwnershipCheckSeconds);
    }
}
