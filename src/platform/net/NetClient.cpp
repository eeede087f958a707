#include "platform/net/NetClient.h"

#include "platform/engine/Log.h"

namespace plat {
namespace {

struct State {
    bool offline = false;
    std::string nickName;
    bool inRoom = false;
    std::string roomName;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

bool NetClient::offlineMode() {
    return S().offline;
}

void NetClient::SetOfflineMode(bool offline) {
    if (S().offline == offline) return;
    if (!offline) LeaveRoom();
    S().offline = offline;
}

const std::string& NetClient::nickName() {
    return S().nickName;
}
void NetClient::SetNickName(std::string name) {
    S().nickName = std::move(name);
}

bool NetClient::CreateRoom(std::string_view name) {
    if (!S().offline) {
        Log::Error("NetClient: cannot create a room: not connected to the room service");
        return false;
    }
    S().inRoom = true;
    S().roomName = std::string(name);
    return true;
}

void NetClient::LeaveRoom() {
    S().inRoom = false;
    S().roomName.clear();
}

bool NetClient::inRoom() {
    return S().inRoom;
}
const std::string& NetClient::roomName() {
    return S().roomName;
}
bool NetClient::isMasterClient() {
    return S().inRoom && S().offline;
}
int NetClient::localActorNumber() {
    return S().inRoom ? 1 : 0;
}
int NetClient::playerCountInRoom() {
    return S().inRoom ? 1 : 0;
}

void NetClient::Reset() {
    S() = State{};
}

}  // namespace plat
