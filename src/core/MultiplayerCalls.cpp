/*
 * Sends and checks match calls against one table, so both ends agree on form, target and permitted
 * sender. Send and SendTo look the name up, compare the arguments and pass the call to the network
 * view with the table's target or the given actor. For a received call SenderMayCall makes the
 * same form check and then applies the sender rule of the row; a refusal is logged and counted by
 * name for Refused. It just answers, so the receiver must ask before it acts.
 */
#include "core/MultiplayerCalls.h"

#include "platform/engine/data/Format.h"
#include "platform/engine/Log.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetView.h"

using plat::NetType;
using plat::RpcTarget;

const std::vector<MultiplayerCalls::Call>& MultiplayerCalls::All() {
    // Built on first use and unchanged after, so pointers from Find stay valid. A row gives name,
    // parameter types in order, target and sender: UpdateScore takes three integers and goes from
    // the master to the others. Rows with the Voter or Victim rule need an integer first, because
    // SenderMayCall compares it with the sender's number.
    static const std::vector<Call> calls{
        {"AddKill", {NetType::Int, NetType::Int}, RpcTarget::MasterClient, Sender::Victim},
        {"UpdateScore", {NetType::Int, NetType::Int, NetType::Int}, RpcTarget::Others, Sender::Master},
        {"UpdateTeamScore", {NetType::Int, NetType::Int}, RpcTarget::Others, Sender::Master},
        {"PublishScores", {}, RpcTarget::MasterClient, Sender::NonMaster},
        {"ReceiveEvent", {NetType::Int, NetType::Int, NetType::Int}, RpcTarget::AllViaServer, Sender::Master},
        {"Spectate", {}, RpcTarget::AllBuffered, Sender::Master},
        {"SubmitVote", {NetType::Int, NetType::String}, RpcTarget::MasterClient, Sender::Voter},
        {"UpdateVotes", {NetType::String, NetType::Int}, RpcTarget::Others, Sender::Master},
        // Combat: the receivers check the sender against the entity's owner or the hit's authority.
        {"ApplyRemoteDamage", {NetType::Int, NetType::Int}, RpcTarget::Others, Sender::Anyone},
        {"RemoteFire",
         {NetType::Bool, NetType::Vector3, NetType::Quaternion, NetType::Vector3, NetType::Float, NetType::Vector3,
          NetType::Int},
         RpcTarget::Others, Sender::Anyone},
        {"RemoteAddOneMissile", {}, RpcTarget::Player, Sender::Anyone},
        {"OnTargetted", {}, RpcTarget::Player, Sender::Anyone},
        // The missile's copies check that its owner sent it.
        {"RemoveRemoteMissile", {}, RpcTarget::Others, Sender::Anyone},
        // Only the master decides a pickup; through the server so that every peer heals in order.
        {"RemoteOnHealthPickedUp", {}, RpcTarget::AllViaServer, Sender::Master},
    };
    return calls;
}

const MultiplayerCalls::Call* MultiplayerCalls::Find(std::string_view name) {
    for (const Call& c : All()) {
        if (name == c.name) return &c;
    }
    return nullptr;
}

namespace {

// Count and types must match exactly, with no conversion: a Float where the row says Int fails.
bool Fits(const MultiplayerCalls::Call& c, const plat::NetArray& args) {
    if (args.size() != c.params.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].type() != c.params[i]) return false;
    }
    return true;
}

}  // namespace

bool MultiplayerCalls::Send(plat::NetView* view, std::string_view name, const plat::NetArray& args) {
    if (!view) {
        plat::Log::Error(plat::Format("Remote call \"{0}\" not sent: the object has no network view", name));
        return false;
    }
    const Call* c = Find(name);
    if (!c || !Fits(*c, args)) {
        plat::Log::Error(
            plat::Format("Remote call \"{0}\" not sent: {1}", name, c ? "wrong arguments" : "unknown call"));
        return false;
    }
    view->RPC(name, c->target, args);
    return true;
}

bool MultiplayerCalls::SendTo(plat::NetView* view, std::string_view name, int actor, const plat::NetArray& args) {
    if (!view) {
        plat::Log::Error(plat::Format("Remote call \"{0}\" not sent: the object has no network view", name));
        return false;
    }
    const Call* c = Find(name);
    // Refuses a broadcast call too: sent to one actor, it would not reach the other peers it is
    // meant for.
    if (!c || c->target != RpcTarget::Player || !Fits(*c, args)) {
        plat::Log::Error(plat::Format("Remote call \"{0}\" not sent to actor {1}: {2}", name, actor,
                                      c ? "not a call to one player, or wrong arguments" : "unknown call"));
        return false;
    }
    view->RPC(name, actor, args);
    return true;
}

bool MultiplayerCalls::SenderMayCall(std::string_view name, const plat::NetMessageInfo& info,
                                     const plat::NetArray& args) {
    const Call* c = Find(name);
    // Must come before the switch, which reads args[0] as an integer without looking. Unknown
    // names count as refusals as well.
    if (!c || !Fits(*c, args)) {
        plat::Log::Warning(plat::Format(
            "Remote call \"{0}\" from actor {1} ignored: not a match call of that form", name, info.sender));
        CountRefusal(name);
        return false;
    }
    int master = plat::NetClient::masterClientActor();
    bool ok = true;
    switch (c->sender) {
        case Sender::Anyone:
            break;
        case Sender::Master:
            ok = info.sender == master;
            break;
        case Sender::NonMaster:
            ok = info.sender != master;
            break;
        case Sender::Voter:
            // A vote names its voter: from actor 3, SubmitVote passes with 3 as first argument and
            // fails with 4.
            ok = *args[0].get<int>() == info.sender;
            break;
        case Sender::Victim:
            // The master may report for others: AddKill with first argument 4 passes from actor 4
            // or the master, not from another.
            ok = *args[0].get<int>() == info.sender || info.sender == master;
            break;
    }
    if (!ok) {
        plat::Log::Warning(plat::Format(
            "Remote call \"{0}\" from actor {1} ignored: that sender may not send it", name, info.sender));
        CountRefusal(name);
    }
    return ok;
}

void MultiplayerCalls::CountRefusal(std::string_view name) {
    auto& counts = refused_.get();
    auto it = counts.find(name);
    // The map's std::less<> lets find take the view directly, so a string is made just for a
    // name's first refusal.
    if (it == counts.end()) it = counts.emplace(std::string(name), 0).first;
    ++it->second;
}

int MultiplayerCalls::Refused(std::string_view name) {
    const auto& counts = refused_.get();
    auto it = counts.find(name);
    return it == counts.end() ? 0 : it->second;
}
