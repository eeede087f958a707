#pragma once
// The remote calls of matches: names, parameter order and types, targets, and who may send them.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/PerWorld.h"

#include "platform/net/NetMessageInfo.h"
#include "platform/net/NetMessages.h"

namespace plat {
class NetView;
}

class MultiplayerCalls {
public:
    enum class Sender { Master, Anyone, NonMaster, Voter, Victim };
    struct Call {
        const char* name;
        std::vector<plat::NetType> params;
        plat::RpcTarget target;
        Sender sender;
    };
    static const std::vector<Call>& All();
    static const Call* Find(std::string_view name);

    // Sends the call to its target; false (logged) when there is no view, the call is not one
    // of ours or the arguments do not fit it.
    static bool Send(plat::NetView* view, std::string_view name, const plat::NetArray& args);
    // The same for a call whose target is one player.
    static bool SendTo(plat::NetView* view, std::string_view name, int actor, const plat::NetArray& args);
    // Whether the stamped sender may have sent this call: master-only calls from the master, a
    // vote only for the voter itself, a death report only from the victim or the master.
    // Refusals are logged.
    static bool SenderMayCall(std::string_view name, const plat::NetMessageInfo& info,
                              const plat::NetArray& args);
    // How many calls of that name this peer refused, since its world began.
    static int Refused(std::string_view name);

private:
    static inline plat::PerWorld<std::map<std::string, int, std::less<>>> refused_{std::map<std::string, int, std::less<>>{}};
    static void CountRefusal(std::string_view name);
};
