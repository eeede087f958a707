#pragma once
// The lobby that several room servers share: each publishes its own rooms there and lists the
// rooms of the others, and room names and codes are claimed there so they stay unique across
// servers. RoomServer runs alone without one. An implementation that loses its store keeps
// answering: no rooms of others, every claim granted (the server is alone until it is back).
#include <optional>
#include <string>
#include <vector>

#include "platform/net/NetMessages.h"

namespace plat {

struct SharedRoom {
    RoomInfo info;  // name, players, open, listed properties
    bool isVisible = true;
    int code = 0;         // 0: none
    std::string address;  // the public "host:port" of the server that holds it
};

class SharedLobby {
public:
    virtual ~SharedLobby() = default;
    // Called at every server update, `now` in seconds; talks to the store when there is
    // something to write or a heartbeat is due. Returns the keys (version and region) whose
    // rooms of other servers changed.
    virtual std::vector<std::string> Update(double now) = 0;
    virtual bool online() const = 0;
    // This server's rooms of one key as they stand; an empty list withdraws them.
    virtual void Publish(const std::string& key, std::vector<SharedRoom> rooms) = 0;
    // The other servers' rooms of a key, as last read (hidden ones too). Asking for a key keeps
    // it read at each heartbeat.
    virtual const std::vector<SharedRoom>& Others(const std::string& key) = 0;
    // Atomic claims, held while this server refreshes them. False: another server holds it.
    virtual bool ClaimName(const std::string& key, const std::string& name) = 0;
    virtual void ReleaseName(const std::string& key, const std::string& name) = 0;
    virtual bool ClaimCode(const std::string& key, int code, const std::string& room) = 0;
    virtual void ReleaseCode(const std::string& key, int code) = 0;
    // The server and room that hold a code, when another server does.
    struct CodeOwner {
        std::string address, room;
    };
    virtual std::optional<CodeOwner> FindCode(const std::string& key, int code) = 0;
};

}  // namespace plat
