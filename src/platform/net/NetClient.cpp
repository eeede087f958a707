/*
 * Runs the client's side of the room service: the link to the server, the joined room and its
 * players, networked objects, remote calls, streams and voice. Requests check the Session's state,
 * change it and send a frame. Answers come in when Poll polls the transport, which reaches Handle
 * through OnReceived, and Handle updates the Session before it raises the matching callback. Poll
 * must therefore run regularly, with EndOfFrame after it to push out what the frame sent. In
 * offline mode the same calls work on the Session directly, and nothing is sent.
 */
#include "platform/net/NetClient.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "platform/engine/scene/AsyncOperation.h"
#include "platform/engine/data/Format.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Templates.h"
#include "platform/engine/World.h"
#include "platform/net/EnetTransport.h"
#include "platform/net/NetFrame.h"
#include "platform/net/NetStream.h"
#include "platform/net/NetView.h"
#include "platform/net/RoomServer.h"

namespace plat {

struct NetClient::Session {
    bool offline = false;
    int instantiating = 0;  // networked instantiations building their object now
    std::string nickName;
    State state = State::Disconnected;
    ConnectSettings settings;
    TransportFactory transportFactory;
    std::unique_ptr<NetTransport> transport;
    std::vector<std::unique_ptr<NetTransport>> retired;  // closed during their own poll
    // What the game asked for, whereas inLobby is set by the first room list that arrives. It
    // outlives a dropped link, so the next Welcome asks for the lobby again.
    bool wantLobby = false;
    bool inLobby = false;
    std::vector<RoomInfo> roomList;
    // A room list arriving in parts, and the next part expected.
    std::vector<RoomInfo> listParts;
    // Goes to -1 once a part is missed, which turns away the rest of that list until a part with
    // index 0 comes.
    int nextListPart = 0;
    // Tables that came ahead of JoinedRoom because they did not fit in it.
    std::vector<SetPropertiesMsg> joinProperties;

    bool inRoom = false;
    // Set by CreateRoom and read when JoinedRoom arrives, to decide whether createdRoom is raised
    // ahead of joinedRoom.
    bool creating = false;
    std::string roomName;
    // Both this and master are 0 outside a room; actors in a room are numbered from 1.
    int actor = 0;
    int master = 0;
    int maxPlayers = 0;
    std::map<int, NetPlayer> players;
    PropertyTable roomProperties;
    std::vector<std::string> lobbyProperties;
    double serverTimeOffset = 0;

    // Where to come back to after a drop.
    std::string rejoinRoom;
    // The three rejoin fields survive ClearRoom, so a room lost through a drop can be asked for
    // again. LeaveRoom empties rejoinRoom, which ends that chance.
    int rejoinActor = 0;
    RejoinToken rejoinToken;
    bool rejoinPending = false;

    // A join answered by the address of another server of the shared lobby: the client goes
    // there and asks again, the game none the wiser. `home` is where it came from, gone back to
    // when the room's server does not answer.
    bool moveRequested = false;
    bool moving = false;
    RedirectMsg move;
    std::string home;
    bool quiet = false;  // back home after a failed move: no new connection callbacks

    // Keyed by view id and not owning: a view has to be unregistered before it goes away, or the
    // pointer here dangles.
    std::map<int, NetView*> views;
    int nextViewId = 1;
    int nextRoomViewId = RoomServer::kRoomObjectMin;
    ObjectFactory objectFactory;

    bool syncScene = true;
    SceneLoader sceneLoader;
    std::string loadedLevel;
    std::shared_ptr<AsyncOperation> loading;
    // Raw frames about objects that arrived while the scene was loading, in order of arrival; Poll
    // replays them.
    std::vector<std::vector<uint8_t>> held;

    int serializationRate = 20;
    double nextStreamAt = 0;
    NetCallbacks callbacks;
    // One buffer reused for outgoing frames, so a frame must be built and handed to the transport
    // before the next one is begun.
    std::vector<uint8_t> out;
    VoiceMsg voiceIn;
};

namespace {

// Compares sequence numbers that may wrap round. With a = 2 and b = 0xFFFFFFFF the difference is
// 3, so a is newer although it is the smaller number. Equal numbers give 0 and count as not newer.
bool Newer(uint32_t a, uint32_t b) {
    return int32_t(a - b) > 0;
}

double Now() {
    return World::Current().clock().realtimeSinceStartup;
}

}  // namespace

NetClient::NetClient() : s_(std::make_unique<Session>()) {}
NetClient::~NetClient() = default;

// The client is looked up in the current World, so the static calls work on that World's session.
NetClient& NetClient::Get() {
    return World::Current().System<NetClient>();
}

// --- offline mode and names ---

bool NetClient::offlineMode() {
    return Get().s_->offline;
}

// Setting the mode it already has does nothing. Going offline closes the link and raises the
// callbacks from here, because a retired transport is not polled again and so cannot report its
// own close.
void NetClient::SetOfflineMode(bool offline) {
    Session& s = *Get().s_;
    if (s.offline == offline) return;
    if (offline) {
        // Offline at once: the link goes now, so nothing it says later touches the local room.
        s.moving = s.moveRequested = s.quiet = false;
        if (s.transport) {
            // The flush has to come before the transport is retired, or the notice of leaving
            // might not go out. It is retired and not destroyed because this call may come from a
            // callback raised inside that transport's own poll.
            s.transport->Disconnect(0);
            s.transport->Flush();
            s.retired.push_back(std::move(s.transport));
            // Read first, since ClearRoom resets inRoom.
            bool wasInRoom = s.inRoom;
            Get().ClearRoom();
            s.state = State::Disconnected;
            s.inLobby = false;
            s.rejoinPending = false;
            if (wasInRoom) s.callbacks.leftRoom.Raise();
            s.callbacks.disconnected.Raise(NetDisconnectCause::Closed);
        }
    } else {
        // Runs while `offline` is still true, so LeaveRoom sends nothing and ends in Disconnected,
        // the state from which ConnectUsingSettings can start.
        LeaveRoom();
    }
    s.offline = offline;
}

const std::string& NetClient::nickName() {
    return Get().s_->nickName;
}

void NetClient::SetNickName(std::string name) {
    Get().s_->nickName = std::move(name);
}

// --- connection ---

void NetClient::SetTransportFactory(TransportFactory factory) {
    Get().s_->transportFactory = std::move(factory);
}

std::string NetClient::DefaultServerAddress() {
    // A variable that is set but empty counts as not set.
    const char* env = std::getenv("KORVANE_SERVER");
    return env && *env ? std::string(env) : std::string("127.0.0.1:5056");
}

// Sets Connecting on success and leaves the state alone on failure, so a caller must be in
// Disconnected already or put the state right itself, as StartMove does through MoveFailed. The
// former transport is retired, not destroyed, since its poll may be what led here.
bool NetClient::ConnectTransport() {
    Session& s = *s_;
    if (s.settings.address.empty()) s.settings.address = DefaultServerAddress();
    if (s.transport) s.retired.push_back(std::move(s.transport));
    if (s.transportFactory) {
        s.transport = s.transportFactory(s.settings.address);
    } else {
        std::string error;
        s.transport = EnetTransport::Connect(s.settings.address, &error);
        if (!s.transport) Log::Error("NetClient: " + error);
    }
    if (!s.transport) {
        Log::Error(Format("NetClient: could not reach {0}", s.settings.address));
        return false;
    }
    s.state = State::Connecting;
    return true;
}

// True means that the attempt has begun. Its outcome comes later through Poll, as
// connectedToMaster or disconnected. Leftovers of an earlier move or rejoin are cleared so that
// the new Welcome is not taken for part of them.
bool NetClient::ConnectUsingSettings(const ConnectSettings& settings) {
    NetClient& c = Get();
    Session& s = *c.s_;
    if (s.offline) {
        Log::Warning("NetClient: cannot connect in offline mode");
        return false;
    }
    if (s.state != State::Disconnected) return false;
    s.settings = settings;
    s.rejoinPending = false;
    s.moving = s.moveRequested = s.quiet = false;
    s.home.clear();
    return c.ConnectTransport();
}

// Leaves the state as it is; OnDisconnected changes it when the transport reports the close. With
// `moving` cleared first, that close is not mistaken for a failed move, which would connect back
// home.
void NetClient::Disconnect() {
    Session& s = *Get().s_;
    s.moving = s.moveRequested = s.quiet = false;  // a move under way ends here too
    if (s.transport && s.state != State::Disconnected) s.transport->Disconnect(0);
}

NetClient::State NetClient::state() {
    return Get().s_->state;
}

// True while a join is waiting for its answer, which isConnectedAndReady leaves out.
bool NetClient::isConnected() {
    return Get().s_->state != State::Disconnected && Get().s_->state != State::Connecting;
}

bool NetClient::isConnectedAndReady() {
    State st = Get().s_->state;
    return st == State::ConnectedToMaster || st == State::InRoom;
}

// Allowed while joining or in a room as well. Membership shows in inLobby only once the first room
// list has come.
bool NetClient::JoinLobby() {
    NetClient& c = Get();
    Session& s = *c.s_;
    if (s.state == State::Disconnected || s.state == State::Connecting) {
        Log::Warning("NetClient: cannot join the lobby: not connected");
        return false;
    }
    s.wantLobby = true;
    c.Send(NetOp::JoinLobby, EmptyMsg{});
    return true;
}

bool NetClient::LeaveLobby() {
    NetClient& c = Get();
    Session& s = *c.s_;
    if (!s.wantLobby) return false;
    // Cleared before the callback and the message, so that a room list still on its way is ignored
    // when it arrives.
    s.wantLobby = false;
    if (s.inLobby) {
        s.inLobby = false;
        s.callbacks.leftLobby.Raise();
    }
    c.Send(NetOp::LeaveLobby, EmptyMsg{});
    return true;
}

bool NetClient::inLobby() {
    return Get().s_->inLobby;
}

const std::vector<RoomInfo>& NetClient::roomList() {
    return Get().s_->roomList;
}

// --- rooms ---

void NetClient::EnterOfflineRoom(std::string_view name, const RoomOptions& options) {
    // The local player becomes actor 1 and the master, so the master checks elsewhere pass offline
    // without a special case. Both callbacks run before CreateRoom returns, while online they come
    // from a later Poll.
    Session& s = *s_;
    ClearRoom();
    s.inRoom = true;
    s.state = State::InRoom;
    s.roomName = std::string(name);
    s.actor = s.master = 1;
    s.maxPlayers = options.maxPlayers;
    s.roomProperties = options.customProperties;
    s.lobbyProperties = options.lobbyProperties;
    s.players[1] = NetPlayer{1, s.nickName, true, false, {}};
    s.callbacks.createdRoom.Raise();
    s.callbacks.joinedRoom.Raise();
}

bool NetClient::CreateRoom(std::string_view name) {
    return CreateRoom(name, RoomOptions{});
}

// Online, true means that the request was sent. The result is createdRoom followed by joinedRoom,
// or createRoomFailed.
bool NetClient::CreateRoom(std::string_view name, const RoomOptions& options) {
    NetClient& c = Get();
    Session& s = *c.s_;
    if (s.offline) {
        c.EnterOfflineRoom(name, options);
        return true;
    }
    if (s.state != State::ConnectedToMaster) {
        Log::Error(s.state == State::Disconnected
                       ? "NetClient: cannot create a room: not connected to the room service"
                       : "NetClient: cannot create a room now");
        return false;
    }
    // Joining turns away further requests until JoinedRoom or OpFailed answers this one. It is
    // also the state in which Handle accepts Redirect and JoinedRoomProperties.
    s.state = State::Joining;
    s.creating = true;
    c.Send(NetOp::CreateRoom, CreateRoomMsg{std::string(name), options});
    return true;
}

// Offline this is refused, because the state is then either Disconnected or InRoom.
bool NetClient::JoinRoom(std::string_view name) {
    NetClient& c = Get();
    Session& s = *c.s_;
    if (s.state != State::ConnectedToMaster) {
        Log::Error("NetClient: cannot join a room: not connected to the room service");
        return false;
    }
    s.state = State::Joining;
    c.Send(NetOp::JoinRoom, JoinRoomMsg{std::string(name)});
    return true;
}

// A refusal is reported through joinRoomFailed, the same as for a join by name.
bool NetClient::JoinRoomByCode(int code) {
    NetClient& c = Get();
    Session& s = *c.s_;
    if (s.state != State::ConnectedToMaster) {
        Log::Error("NetClient: cannot join a room: not connected to the room service");
        return false;
    }
    s.state = State::Joining;
    c.Send(NetOp::JoinByCode, JoinByCodeMsg{code});
    return true;
}

bool NetClient::JoinRandomRoom(const PropertyTable& filter, int maxPlayers) {
    NetClient& c = Get();
    Session& s = *c.s_;
    if (s.state != State::ConnectedToMaster) {
        Log::Error("NetClient: cannot join a room: not connected to the room service");
        return false;
    }
    s.state = State::Joining;
    c.Send(NetOp::JoinRandom, JoinRandomMsg{filter, maxPlayers});
    return true;
}

// With a connection at hand the request goes out at once. From Disconnected it first connects to
// the address last used, which after a move is that of the room's own server, and Welcome then
// sends the request. While connecting, joining or in a room it returns false.
bool NetClient::ReconnectAndRejoin() {
    NetClient& c = Get();
    Session& s = *c.s_;
    if (s.offline || s.rejoinRoom.empty()) return false;
    if (s.state == State::ConnectedToMaster) {
        s.state = State::Joining;
        c.Send(NetOp::Rejoin, RejoinMsg{s.rejoinRoom, s.rejoinActor, s.rejoinToken});
        return true;
    }
    if (s.state != State::Disconnected) return false;
    s.rejoinPending = true;
    return c.ConnectTransport();
}

// Takes effect here at once, without waiting for the server. Room messages still on their way are
// dropped by Handle because inRoom is false.
void NetClient::LeaveRoom() {
    NetClient& c = Get();
    Session& s = *c.s_;
    if (!s.inRoom) return;
    if (!s.offline) c.Send(NetOp::LeaveRoom, EmptyMsg{});
    c.DestroyNetworkedViews();
    c.ClearRoom();
    s.rejoinRoom.clear();
    if (s.state == State::InRoom) s.state = s.offline ? State::Disconnected : State::ConnectedToMaster;
    // Raised last, when the state already allows a new request, so a handler may create or join
    // the next room straight away.
    s.callbacks.leftRoom.Raise();
}

// Leaves the state, the views and joinProperties to its callers. JoinedRoom relies on this: it
// clears the old room first and then applies the tables gathered for the new one. Held frames go
// too, as they concern objects of the room being dropped.
void NetClient::ClearRoom() {
    Session& s = *s_;
    s.inRoom = false;
    s.creating = false;
    s.roomName.clear();
    s.actor = s.master = 0;
    s.maxPlayers = 0;
    s.players.clear();
    s.roomProperties.clear();
    s.lobbyProperties.clear();
    s.held.clear();
    s.loadedLevel.clear();
}

void NetClient::DestroyNetworkedViews() {
    // Collected first, because UnregisterView erases from the map this loop walks. Views that were
    // not instantiated over the network, such as those placed in a scene, are left in place.
    std::vector<NetView*> doomed;
    for (auto& [id, v] : s_->views) {
        if (v->networked_) doomed.push_back(v);
    }
    for (NetView* v : doomed) {
        // Unregistered here so that FindView stops returning the view at once, whenever the object
        // itself goes.
        UnregisterView(v);
        World::Current().Destroy(v->gameObject());
    }
}

bool NetClient::inRoom() {
    return Get().s_->inRoom;
}
bool NetClient::instantiating() {
    return Get().s_->instantiating > 0;
}
const std::string& NetClient::roomName() {
    return Get().s_->roomName;
}
bool NetClient::isMasterClient() {
    const Session& s = *Get().s_;
    // The inRoom test is needed because outside a room master and actor are both 0 and would
    // compare equal.
    return s.inRoom && s.master == s.actor;
}
int NetClient::localActorNumber() {
    return Get().s_->actor;
}
int NetClient::masterClientActor() {
    return Get().s_->master;
}
// Leaves out dropped players who may still return, although players() lists them: with four
// entries of which one is inactive, this gives 3.
int NetClient::playerCountInRoom() {
    int n = 0;
    for (auto& [a, p] : Get().s_->players) n += p.isInactive ? 0 : 1;
    return n;
}
int NetClient::roomMaxPlayers() {
    return Get().s_->maxPlayers;
}
const std::map<int, NetPlayer>& NetClient::players() {
    return Get().s_->players;
}
// The pointer leads into the player map. It stays good until that player is erased or the room is
// cleared, so it should not be kept across polls.
const NetPlayer* NetClient::FindPlayer(int actor) {
    auto& p = Get().s_->players;
    auto it = p.find(actor);
    return it == p.end() ? nullptr : &it->second;
}
const NetPlayer* NetClient::localPlayer() {
    return FindPlayer(localActorNumber());
}
const PropertyTable& NetClient::roomProperties() {
    return Get().s_->roomProperties;
}
const std::vector<std::string>& NetClient::roomLobbyProperties() {
    return Get().s_->lobbyProperties;
}

// Online the local table does not change here; it does so when a PropertiesChanged message
// arrives. Offline the change and its callback happen before this returns. Keys that are not named
// keep their values.
bool NetClient::SetRoomProperties(const PropertyTable& properties) {
    NetClient& c = Get();
    Session& s = *c.s_;
    if (!s.inRoom) return false;
    if (s.offline) {
        for (auto& [k, v] : properties) s.roomProperties.insert_or_assign(k, v);
        s.callbacks.roomPropertiesUpdate.Raise(properties);
        return true;
    }
    c.Send(NetOp::SetProperties, SetPropertiesMsg{0, 0, properties});
    return true;
}

// Works as SetRoomProperties does, with the local actor's number as the target in place of 0,
// which stands for the room.
bool NetClient::SetLocalPlayerProperties(const PropertyTable& properties) {
    NetClient& c = Get();
    Session& s = *c.s_;
    if (!s.inRoom) return false;
    if (s.offline) {
        NetPlayer& me = s.players[s.actor];
        for (auto& [k, v] : properties) me.customProperties.insert_or_assign(k, v);
        s.callbacks.playerPropertiesUpdate.Raise(me, properties);
        return true;
    }
    c.Send(NetOp::SetProperties, SetPropertiesMsg{0, s.actor, properties});
    return true;
}

// False means that nothing was sent: no room, offline, no link, or a packet that is empty or over
// the size limit. It goes unreliably, since a late voice packet is of no use.
bool NetClient::SendVoice(bool toTeam, uint32_t sequence, const uint8_t* packet, size_t size) {
    Session& s = *Get().s_;
    if (!s.inRoom || s.offline || !s.transport || !packet || size == 0 || size > VoiceMsg::kMaxPacketBytes)
        return false;
    // Written straight into the outgoing frame: a packet 50 times a second copies nothing else.
    NetFrame::Build(s.out, NetOp::Voice, [&](WireWriter& w) {
        // The order and widths written here must match how a VoiceMsg is read, as that message's
        // own Write is bypassed.
        w.I32(0);
        w.U8(toTeam ? 1 : 0);
        w.U32(sequence);
        w.Bytes(packet, size);
    });
    s.transport->Send(0, s.out.data(), s.out.size(), NetChannel::Unreliable);
    return true;
}

// The offset is measured when Welcome and JoinedRoom arrive. If the server says 500 when the local
// clock reads 20, the offset is 480, and at local time 25 this gives 505. Before any connection it
// is the local clock.
double NetClient::serverTime() {
    return Now() + Get().s_->serverTimeOffset;
}

// --- networked objects ---

void NetClient::SetObjectFactory(ObjectFactory factory) {
    Get().s_->objectFactory = std::move(factory);
}

// Hands out the next id in a range, skipping those in use, and 0 when the tries run out. An
// actor's ids start at its number times kViewsPerActor: if that were 1000, actor 3 would get 3001
// to 3999. Room objects use the ids from kRoomObjectMin up to kViewsPerActor, below those of actor
// 1. Counting on, instead of taking the lowest free id, keeps the id of a destroyed object from
// being reused soon.
int NetClient::NextViewId(bool roomObject) {
    Session& s = *s_;
    for (int tries = 0; tries < RoomServer::kViewsPerActor; ++tries) {
        int id;
        if (roomObject) {
            if (s.nextRoomViewId >= RoomServer::kViewsPerActor) s.nextRoomViewId = RoomServer::kRoomObjectMin;
            id = s.nextRoomViewId++;
        } else {
            if (s.nextViewId >= RoomServer::kViewsPerActor) s.nextViewId = 1;
            id = s.actor * RoomServer::kViewsPerActor + s.nextViewId++;
        }
        if (!s.views.count(id)) return id;
    }
    return 0;
}

// Builds the object for both local and received instantiations, so both go through the same steps.
// Returns null if the object could not be made or did not outlive its identitySet handlers.
GameObject* NetClient::Spawn(const InstantiateMsg& m) {
    Session& s = *s_;
    GameObject* go = nullptr;
    {
        // Lets code that runs inside the factory learn from instantiating() that its view has yet
        // to get its identity. It is a count because such code may instantiate another object, and
        // the destructor lowers it even if the factory throws.
        struct Building {
            int& depth;
            explicit Building(int& d) : depth(d) { ++depth; }
            ~Building() { --depth; }
        } building(s.instantiating);
        go = s.objectFactory ? s.objectFactory(m.templateName, m.position, m.rotation)
                             : plat::Instantiate(m.templateName, m.position, m.rotation);
    }
    if (!go) {
        Log::Error(Format("NetClient: could not make networked object \"{0}\"", m.templateName));
        return nullptr;
    }
    NetView* view = go->GetComponent<NetView>();
    if (!view) view = go->AddComponent<NetView>();
    // The view may have registered under an id from its template. That entry has to go before
    // viewId changes, because UnregisterView finds it by the current id.
    UnregisterView(view);
    view->viewId = m.viewId;
    view->owner_ = m.owner;
    view->group_ = m.group;
    view->data_ = m.data;
    view->networked_ = true;
    RegisterView(view);
    // A handler of identitySet may destroy the object, so the result is read back through a Ref
    // and not from the raw pointer.
    Ref<GameObject> alive(go);
    view->identitySet.Raise();
    return alive.get();
}

GameObject* NetClient::Instantiate(const std::string& templateName, const Vector3& position,
                                   const Quaternion& rotation, uint8_t group, NetArray data) {
    return Get().InstantiateAs(false, templateName, position, rotation, group, std::move(data));
}

GameObject* NetClient::InstantiateRoomObject(const std::string& templateName, const Vector3& position,
                                             const Quaternion& rotation, uint8_t group, NetArray data) {
    // Also catches a call outside a room, where isMasterClient is false.
    if (!isMasterClient()) {
        Log::Error("NetClient: only the master client makes room objects");
        return nullptr;
    }
    return Get().InstantiateAs(true, templateName, position, rotation, group, std::move(data));
}

GameObject* NetClient::InstantiateAs(bool roomObject, const std::string& templateName,
                                     const Vector3& position, const Quaternion& rotation, uint8_t group,
                                     NetArray data) {
    Session& s = *s_;
    if (!s.inRoom) {
        Log::Error(Format("NetClient: cannot instantiate \"{0}\" outside a room", templateName));
        return nullptr;
    }
    InstantiateMsg m;
    m.viewId = NextViewId(roomObject);
    m.sender = s.actor;
    // A room object has owner 0, since it belongs to no single player; `sender` still tells who
    // made it.
    m.owner = roomObject ? 0 : s.actor;
    m.templateName = templateName;
    m.position = position;
    m.rotation = rotation;
    m.group = group;
    m.roomObject = roomObject;
    m.data = std::move(data);
    // Made here first and announced afterwards, so a template that cannot be built locally is not
    // sent to the others.
    GameObject* go = Spawn(m);
    if (go && !s.offline) Send(NetOp::Instantiate, m);
    return go;
}

// Only a view that was instantiated over the network and is ours can be destroyed this way.
// Without a room the message is left out and the object is still removed locally.
bool NetClient::Destroy(NetView* view) {
    NetClient& c = Get();
    Session& s = *c.s_;
    if (!view) return false;
    if (!view->networked_) {
        Log::Warning(Format("NetClient: view {0} was not instantiated over the network", view->viewId));
        return false;
    }
    if (!view->isMine()) {
        Log::Error(Format("NetClient: cannot destroy view {0}: owned by actor {1}", view->viewId,
                          view->ownerActor()));
        return false;
    }
    if (!s.offline && s.inRoom) c.Send(NetOp::Destroy, DestroyMsg{s.actor, view->viewId});
    UnregisterView(view);
    World::Current().Destroy(view->gameObject());
    return true;
}

// The local objects go at once, without waiting for the server's DestroyAll.
bool NetClient::DestroyAll() {
    NetClient& c = Get();
    Session& s = *c.s_;
    if (!isMasterClient()) {
        Log::Error("NetClient: only the master client clears the room");
        return false;
    }
    if (!s.offline) c.Send(NetOp::DestroyAll, EmptyMsg{});
    c.DestroyNetworkedViews();
    return true;
}

// A null view skips the ownership test and is sent as view id 0.
bool NetClient::RemoveBufferedCalls(NetView* view) {
    NetClient& c = Get();
    Session& s = *c.s_;
    if (!s.inRoom) return false;
    if (view && !view->isMine()) {
        Log::Error(Format("NetClient: cannot clear the calls of view {0}: not ours", view->viewId));
        return false;
    }
    if (!s.offline) c.Send(NetOp::RemoveBuffered, RemoveBufferedMsg{view ? view->viewId : 0});
    return true;
}

NetView* NetClient::FindView(int viewId) {
    auto& v = Get().s_->views;
    auto it = v.find(viewId);
    return it == v.end() ? nullptr : it->second;
}

// Gives 0 outside a room, where there is no actor number to base an id on. The id is not
// registered, so the caller has to put it on a view, for instance through ClaimViewId.
int NetClient::AllocateViewId() {
    NetClient& c = Get();
    if (!c.s_->inRoom) return 0;
    return c.NextViewId(false);
}

// An id is accepted if it lies in the owner's range and no other view holds it. If kViewsPerActor
// were 1000, actor 3 could claim 3007, but not 3000, whose remainder is 0, nor 4001. Claiming
// again the id a view already holds is allowed. A refusal leaves the view as it was.
bool NetClient::ClaimViewId(NetView* view, int viewId, int ownerActor) {
    const bool inRange = ownerActor > 0 && viewId / RoomServer::kViewsPerActor == ownerActor &&
                         viewId % RoomServer::kViewsPerActor != 0;
    NetView* holder = FindView(viewId);
    if (!inRange || (holder && holder != view)) {
        Log::Warning(Format("NetClient: view id {0} refused for actor {1}: {2}", viewId, ownerActor,
                            inRange ? "another object holds it" : "not of that actor's range"));
        return false;
    }
    UnregisterView(view);
    view->viewId = viewId;
    view->owner_ = ownerActor;
    RegisterView(view);
    return true;
}

void NetClient::ReleaseViewId(NetView* view) {
    // Has to come before the id is cleared, as the entry is found by it.
    UnregisterView(view);
    view->viewId = 0;
}

// The first view to take an id keeps it and a second is logged and left out of the map. Ids of 0
// or less mean no identity and are not registered. Registering the same view twice does no harm.
void NetClient::RegisterView(NetView* view) {
    if (view->viewId <= 0) return;
    auto& views = Get().s_->views;
    auto [it, added] = views.emplace(view->viewId, view);
    if (!added && it->second != view) {
        Log::Error(Format("NetClient: two objects claim view {0}; \"{1}\" keeps it", view->viewId,
                          it->second->gameObject()->name()));
    }
}

// Avoids Get because a view may go away when the World or its client no longer exists.
void NetClient::UnregisterView(NetView* view) {
    World* w = World::CurrentOrNull();
    NetClient* c = w ? w->FindSystem<NetClient>() : nullptr;
    if (!c) return;
    auto& views = c->s_->views;
    auto it = views.find(view->viewId);
    // The entry is compared with the view, so that one which lost a contest for an id does not
    // remove the holder.
    if (it != views.end() && it->second == view) views.erase(it);
}

// --- remote calls ---

void NetClient::RunLocally(NetView* view, std::string_view method, const NetArray& args) {
    // The method gets the same kind of info as for a received call, with ourselves as the sender.
    NetMessageInfo info{s_->actor, serverTime(), view};
    view->Receive(method, args, info);
}

void NetClient::SendRpc(NetView* view, std::string_view method, RpcTarget target, int targetActor,
                        const NetArray& args) {
    NetClient& c = Get();
    Session& s = *c.s_;
    if (!s.inRoom) {
        Log::Warning(Format("NetClient: remote call \"{0}\" not sent: not in a room", method));
        return;
    }
    // `self` runs the call here before this returns, and `send` passes it to the server. A call
    // meant for one actor takes just one of the two ways: if actor 2 calls Player with target 2,
    // it runs locally and nothing is sent.
    bool self = false, send = !s.offline;
    switch (target) {
        case RpcTarget::All:
        case RpcTarget::AllBuffered:
            self = true;
            break;
        // Offline neither flag is set, so the call does nothing: there is nobody else in the room.
        case RpcTarget::Others:
            break;
        // The server echoes it back, in the order everyone else sees it; offline there is no server.
        case RpcTarget::AllViaServer:
            self = s.offline;
            break;
        case RpcTarget::MasterClient:
            self = s.master == s.actor;
            send = send && !self;
            break;
        case RpcTarget::Player:
            self = targetActor == s.actor;
            send = send && !self;
            break;
        case RpcTarget::Count:
            return;
    }
    if (send) {
        RpcMsg m;
        m.sender = s.actor;
        m.viewId = view->viewId;
        m.target = target;
        m.targetActor = targetActor;
        m.method = std::string(method);
        m.args = args;
        c.Send(NetOp::Rpc, m);
    }
    // Runs after the message has been sent, so calls made by the method itself reach the server
    // after the one that caused them.
    if (self) c.RunLocally(view, method, args);
}

// --- scenes ---

bool NetClient::automaticallySyncScene() {
    return Get().s_->syncScene;
}
void NetClient::SetAutomaticallySyncScene(bool sync) {
    Get().s_->syncScene = sync;
}
void NetClient::SetSceneLoader(SceneLoader loader) {
    Get().s_->sceneLoader = std::move(loader);
}
const std::string& NetClient::loadedLevel() {
    return Get().s_->loadedLevel;
}

// While `loading` is set and not done, Handle holds back messages about objects. A loader that
// returns null holds nothing back.
void NetClient::StartLevelLoad(const std::string& scene) {
    Session& s = *s_;
    s.loadedLevel = scene;
    s.loading = s.sceneLoader ? s.sceneLoader(scene) : SceneManager::LoadSceneAsync(scene);
}

// Outside a room anyone may load a scene and nobody is told. In a room the master starts its own
// load at once and announces it if scene syncing is on.
bool NetClient::LoadLevel(const std::string& scene) {
    NetClient& c = Get();
    Session& s = *c.s_;
    if (s.inRoom && !isMasterClient()) {
        Log::Error(Format("NetClient: only the master client loads the room's scene (\"{0}\")", scene));
        return false;
    }
    c.StartLevelLoad(scene);
    if (s.inRoom && !s.offline && s.syncScene) c.Send(NetOp::LoadLevel, LoadLevelMsg{s.actor, scene});
    return true;
}

int NetClient::serializationRate() {
    return Get().s_->serializationRate;
}
void NetClient::SetSerializationRate(int perSecond) {
    // At least 1, because SendStreams divides by it; 0 or -5 becomes one update a second.
    Get().s_->serializationRate = std::max(1, perSecond);
}

NetCallbacks& NetClient::callbacks() {
    return Get().s_->callbacks;
}

// Puts every field back to its default, the callbacks and factories included, and forgets the
// views without destroying their objects. References taken earlier from callbacks(), players() or
// roomList() dangle afterwards, so this must not be called from within a callback.
void NetClient::Reset() {
    NetClient& c = Get();
    c.s_ = std::make_unique<Session>();
}

// --- the link ---

template <class M>
void NetClient::Send(NetOp op, const M& m, NetChannel ch) {
    Session& s = *s_;
    // Without a link the message is dropped without a word; callers that care check the state
    // first.
    if (!s.transport) return;
    NetFrame::Build(s.out, op, [&](WireWriter& w) { m.Write(w); });
    s.transport->Send(0, s.out.data(), s.out.size(), ch);
}

void NetClient::Poll() {
    Session& s = *s_;
    // Transports retired since the last poll are destroyed here, before any transport's code runs
    // again.
    s.retired.clear();
    // Held frames are replayed before the transport is polled, so they come ahead of newer
    // messages.
    if (!s.held.empty() && !(s.loading && !s.loading->isDone)) {
        // Taken out of the session first: a replayed call may leave the room, and ClearRoom would
        // then empty the list under this loop. The remaining frames are then dropped by Handle, as
        // there is no room.
        std::vector<std::vector<uint8_t>> held;
        held.swap(s.held);
        for (auto& f : held) Handle(f.data(), f.size(), true);
    }
    if (s.loading && s.loading->isDone) s.loading.reset();
    if (s.transport) s.transport->Poll(*this);
    // Outside the old link's poll, which must not hear of its own close.
    if (s.moveRequested) StartMove();
    SendStreams();
}

void NetClient::StartMove() {
    Session& s = *s_;
    s.moveRequested = false;
    Log::Info(Format("NetClient: room \"{0}\" is on {1}: moving there", s.move.roomName, s.move.address));
    // Set on the first move and kept over later ones, so a client sent from one room server to
    // another still knows where it started.
    if (s.home.empty()) s.home = s.settings.address;
    if (s.transport) {
        s.transport->Disconnect(0);
        s.transport->Flush();
        s.retired.push_back(std::move(s.transport));
    }
    // From here Welcome repeats the join on the new server, and a refusal or a lost link is
    // treated as the end of the move.
    s.moving = true;
    s.settings.address = s.move.address;
    if (!ConnectTransport()) MoveFailed("the room's server cannot be reached");
}

// Starts back towards home before it reports the failure, so a handler finds the client connecting
// again if that attempt began. `quiet` keeps the coming Welcome from raising connectedToMaster a
// second time.
void NetClient::MoveFailed(const std::string& why) {
    Session& s = *s_;
    s.moving = false;
    if (s.transport) s.retired.push_back(std::move(s.transport));
    s.state = State::Disconnected;
    s.settings.address = s.home;
    s.home.clear();
    s.quiet = true;
    ConnectTransport();
    RaiseJoinFailed(NetOp(s.move.op), NetFailure::GameDoesNotExist, why);
}

// Maps a failed request to the callback the game expects for it. An op that is not listed raises
// nothing.
void NetClient::RaiseJoinFailed(NetOp op, NetFailure cause, const std::string& message) {
    Session& s = *s_;
    switch (op) {
        case NetOp::CreateRoom:
            s.callbacks.createRoomFailed.Raise(cause, message);
            break;
        case NetOp::JoinRoom:
        case NetOp::JoinByCode:
            s.callbacks.joinRoomFailed.Raise(cause, message);
            break;
        case NetOp::JoinRandom:
            s.callbacks.joinRandomFailed.Raise(cause, message);
            break;
        default:
            break;
    }
}

void NetClient::EndOfFrame() {
    // What this frame sent leaves now, not with the next frame's poll.
    if (s_->transport) s_->transport->Flush();
}

// The state stays Connecting, since the link alone is not enough: it is the Welcome answering this
// Hello that makes the client connected.
void NetClient::OnConnected(NetPeerId) {
    Session& s = *s_;
    HelloMsg hello{s.settings.appVersion, s.settings.region, s.nickName};
    Send(NetOp::Hello, hello);
}

void NetClient::OnDisconnected(NetPeerId, NetDisconnectCause cause) {
    Session& s = *s_;
    // A close that has already been dealt with is not reported twice.
    if (s.state == State::Disconnected) return;
    if (s.moving) return MoveFailed("the room's server does not answer");
    if (s.rejoinPending && !s.home.empty() && s.state == State::Connecting) {
        // The server of the room we dropped out of is gone: back to the lobby at home.
        Log::Info(Format("NetClient: the server of room \"{0}\" is gone: back to {1}", s.rejoinRoom, s.home));
        s.retired.push_back(std::move(s.transport));
        s.state = State::Disconnected;
        s.rejoinPending = false;
        s.rejoinRoom.clear();
        s.settings.address = s.home;
        s.home.clear();
        // Not marked quiet as after a failed move: the game was told of the earlier drop, so it is
        // told of the new connection as well.
        ConnectTransport();
        s.callbacks.joinRoomFailed.Raise(NetFailure::RejoinRefused, "the room's server is gone");
        return;
    }
    bool wasInRoom = s.inRoom;
    s.state = State::Disconnected;
    s.inLobby = false;
    // Kept until the next Poll, because this runs inside that transport's own poll.
    s.retired.push_back(std::move(s.transport));
    if (wasInRoom) {
        // The objects stay until the game decides; the room is gone from here.
        ClearRoom();
    }
    // Cleared before the callbacks, so that a disconnected handler may call ReconnectAndRejoin,
    // which sets it again.
    s.rejoinPending = false;
    Log::Info(Format("NetClient: disconnected ({0})", NetDisconnectCauseName(cause)));
    if (wasInRoom) s.callbacks.leftRoom.Raise();
    s.callbacks.disconnected.Raise(cause);
}

void NetClient::OnReceived(NetPeerId, const uint8_t* data, size_t size, NetChannel) {
    Handle(data, size, false);
}

void NetClient::SendStreams() {
    Session& s = *s_;
    if (!s.inRoom || s.offline || !s.transport) return;
    double now = Now();
    if (now < s.nextStreamAt) return;
    // Steps from the planned time, not from now, which keeps the average rate. At 20 a second, a
    // round due at 10.00 and sent at 10.01 puts the next at 10.05. After a stall until 12.00 the
    // plan moves to 12.00, so missed rounds are not made up in a burst.
    s.nextStreamAt = std::max(s.nextStreamAt + 1.0 / s.serializationRate, now);
    for (auto& entry : s.views) {
        NetView* view = entry.second;
        if (!view->observed || !view->isMine() || !view->isActiveAndEnabled()) continue;
        NetStream stream(view->stream_, true);
        NetMessageInfo info{s.actor, serverTime(), view};
        // Must not destroy its view: unregistering would erase the map entry this loop stands on.
        view->observed->OnNetSerialize(stream, info);
        // Cuts off what a longer earlier update left behind: after five values and now three, the
        // last two go. A view that wrote nothing sends nothing and uses up no sequence number.
        view->stream_.resize(stream.count());
        if (stream.count() == 0) continue;
        ++view->sendSequence_;
        NetFrame::Build(s.out, NetOp::Stream, [&](WireWriter& w) {
            // Written by hand to avoid copying the values into a StreamMsg, so a change to that
            // message's layout has to be made here too.
            w.I32(s.actor);
            w.I32(view->viewId);
            w.U32(view->sendSequence_);
            w.Values(view->stream_);
        });
        s.transport->Send(0, s.out.data(), s.out.size(), NetChannel::Unreliable);
    }
}

// The first switch takes messages that make sense outside a room, the second those that need one.
// `replay` marks a frame from the held list, which must run now and not be held again.
void NetClient::Handle(const uint8_t* data, size_t size, bool replay) {
    Session& s = *s_;
    NetOp op{};
    WireReader r(nullptr, 0);
    if (NetFrame::Parse(data, size, op, r) != NetFrame::Result::Ok) {
        Log::Warning("NetClient: dropped a malformed message from the server");
        return;
    }
    // While the room's scene loads, what concerns its objects waits for it.
    bool objectMessage = op == NetOp::Rpc || op == NetOp::Instantiate || op == NetOp::Destroy ||
                         op == NetOp::DestroyAll || op == NetOp::Stream;
    // A held list that is not yet empty also holds newer messages back, or they would overtake it
    // between the end of the load and the next Poll. Streams are dropped and not held, because a
    // newer update will replace them.
    if (objectMessage && !replay && ((s.loading && !s.loading->isDone) || !s.held.empty())) {
        if (op != NetOp::Stream) s.held.emplace_back(data, data + size);
        return;
    }
    auto bad = [&] {
        Log::Warning(Format("NetClient: dropped a malformed {0} message", NetFrame::OpName(op)));
    };
    switch (op) {
        case NetOp::Welcome: {
            WelcomeMsg m;
            if (!ReadWhole(r, m)) return bad();
            s.state = State::ConnectedToMaster;
            s.serverTimeOffset = m.serverTime - Now();
            // The room's server has answered, so the join is asked again here without telling the
            // game. A code in the redirect takes precedence over the name.
            if (s.moving) {
                s.state = State::Joining;
                if (s.move.code) {
                    Send(NetOp::JoinByCode, JoinByCodeMsg{s.move.code});
                } else {
                    Send(NetOp::JoinRoom, JoinRoomMsg{s.move.roomName});
                }
                return;
            }
            if (s.quiet) {
                s.quiet = false;
                if (s.wantLobby) Send(NetOp::JoinLobby, EmptyMsg{});
                return;
            }
            s.callbacks.connectedToMaster.Raise();
            if (s.wantLobby) Send(NetOp::JoinLobby, EmptyMsg{});
            // The state is checked again because the connectedToMaster handler may have begun a
            // join of its own.
            if (s.rejoinPending && s.state == State::ConnectedToMaster) {
                s.rejoinPending = false;
                s.state = State::Joining;
                Send(NetOp::Rejoin, RejoinMsg{s.rejoinRoom, s.rejoinActor, s.rejoinToken});
            }
            return;
        }
        case NetOp::RoomList: {
            RoomListMsg m;
            if (!ReadWhole(r, m)) return bad();
            // A list sent before the server heard of LeaveLobby must not bring the lobby back.
            if (!s.wantLobby) return;
            s.roomList = std::move(m.rooms);
            if (!s.inLobby) {
                s.inLobby = true;
                s.callbacks.joinedLobby.Raise();
            }
            s.callbacks.roomListUpdate.Raise(s.roomList);
            return;
        }
        case NetOp::RoomListPart: {
            RoomListPartMsg m;
            if (!ReadWhole(r, m)) return bad();
            if (!s.wantLobby) return;
            if (m.index == 0) {
                s.listParts.clear();
                s.nextListPart = 0;
            }
            // A part out of turn spoils the list being gathered; the next list starts afresh.
            if (m.index != s.nextListPart) {
                s.nextListPart = -1;
                return;
            }
            ++s.nextListPart;
            std::move(m.rooms.begin(), m.rooms.end(), std::back_inserter(s.listParts));
            // With a count of 3 the list is complete after index 2. If index 1 is lost, index 2
            // does not match the expected 1, the gathered parts are given up and roomList keeps
            // its earlier content.
            if (m.index + 1 < m.count) return;
            s.roomList = std::move(s.listParts);
            s.listParts.clear();
            s.nextListPart = 0;
            if (!s.inLobby) {
                s.inLobby = true;
                s.callbacks.joinedLobby.Raise();
            }
            s.callbacks.roomListUpdate.Raise(s.roomList);
            return;
        }
        case NetOp::JoinedRoomProperties: {
            SetPropertiesMsg m;
            if (!ReadWhole(r, m)) return bad();
            if (s.state == State::Joining) s.joinProperties.push_back(std::move(m));
            return;
        }
        case NetOp::RejoinToken: {
            RejoinTokenMsg m;
            if (!ReadWhole(r, m)) return bad();
            // A token for a room left in the meantime is ignored, as it would not fit the room and
            // actor kept for a rejoin.
            if (s.inRoom && m.roomName == s.roomName && m.actor == s.actor) s.rejoinToken = m.token;
            return;
        }
        case NetOp::JoinedRoom: {
            JoinedRoomMsg m;
            if (!ReadWhole(r, m)) return bad();
            s.moving = false;
            // Read before ClearRoom resets it.
            bool created = s.creating;
            ClearRoom();
            s.state = State::InRoom;
            s.inRoom = true;
            s.inLobby = false;
            s.roomName = m.roomName;
            s.actor = m.actor;
            s.master = m.master;
            s.maxPlayers = m.maxPlayers;
            s.roomProperties = std::move(m.roomProperties);
            s.lobbyProperties = std::move(m.lobbyProperties);
            for (auto& p : m.players) {
                s.players[p.actor] =
                    NetPlayer{p.actor, p.nickName, p.actor == m.actor, p.inactive, std::move(p.properties)};
            }
            // Applied after the message's own tables, so a key found in both takes the value from
            // the part. Target 0 is the room, and a part for an unknown actor is skipped.
            for (auto& part : s.joinProperties) {
                PropertyTable* into = &s.roomProperties;
                if (part.targetActor) {
                    auto it = s.players.find(part.targetActor);
                    if (it == s.players.end()) continue;
                    into = &it->second.customProperties;
                }
                for (auto& [k, v] : part.properties) into->insert_or_assign(k, std::move(v));
            }
            s.joinProperties.clear();
            // After a rejoin the list may still show us as dropped, although we are plainly back.
            s.players[m.actor].isInactive = false;
            s.rejoinRoom = m.roomName;
            s.rejoinActor = m.actor;
            // The old token must not be sent along with the new room's name and actor.
            s.rejoinToken = {};  // follows in RejoinToken
            s.serverTimeOffset = m.serverTime - Now();
            if (created) s.callbacks.createdRoom.Raise();
            s.callbacks.joinedRoom.Raise();
            // Tests inRoom again, because a joinedRoom handler may have left the room.
            if (s.syncScene && !m.level.empty() && s.inRoom) StartLevelLoad(m.level);
            return;
        }
        case NetOp::OpFailed: {
            OpFailedMsg m;
            if (!ReadWhole(r, m)) return bad();
            Log::Warning(Format("NetClient: {0} failed: {1} ({2})", NetFrame::OpName(NetOp(m.op)),
                                NetFailureName(m.cause), m.message));
            // A failure that arrives in a room leaves the state alone.
            if (s.state == State::Joining) s.state = State::ConnectedToMaster;
            s.creating = false;
            s.joinProperties.clear();
            NetOp op = NetOp(m.op);
            if (s.moving) {
                // The room's server turned us down: its lobby lists the same rooms as home's.
                s.moving = false;
                // The game hears of the request it made, not of the one repeated here: if the
                // redirect names JoinRandom, a refused JoinRoom on this server raises
                // joinRandomFailed.
                op = NetOp(s.move.op);
                if (s.wantLobby) Send(NetOp::JoinLobby, EmptyMsg{});
            }
            RaiseJoinFailed(op, m.cause, m.message);
            return;
        }
        case NetOp::Redirect: {
            RedirectMsg m;
            if (!ReadWhole(r, m)) return bad();
            // Followed only while a join is waiting for its answer. A second redirect during a
            // move is ignored, so the client is not passed on from server to server.
            if (s.state != State::Joining || s.moving || m.address.empty()) return;
            s.move = std::move(m);
            s.moveRequested = true;
            return;
        }
        default:
            break;
    }
    // Stops room messages that were still on their way when LeaveRoom was called.
    if (!s.inRoom) return;
    switch (op) {
        case NetOp::PlayerEntered: {
            PlayerEnteredMsg m;
            if (!ReadWhole(r, m)) return bad();
            // Overwrites an existing entry, so a dropped player who returns under the same number
            // becomes active again.
            NetPlayer& p = s.players[m.player.actor];
            p = NetPlayer{m.player.actor, m.player.nickName, false, false, std::move(m.player.properties)};
            s.callbacks.playerEntered.Raise(p);
            return;
        }
        case NetOp::PlayerLeft: {
            PlayerLeftMsg m;
            if (!ReadWhole(r, m)) return bad();
            auto it = s.players.find(m.actor);
            if (it == s.players.end() || m.actor == s.actor) return;
            // A copy, because the entry may be erased before the handlers get to see the player.
            // An inactive one stays in the map and can still be found.
            NetPlayer gone = it->second;
            gone.isInactive = m.inactive;
            if (m.inactive) {
                it->second.isInactive = true;
            } else {
                s.players.erase(it);
            }
            s.callbacks.playerLeft.Raise(gone, m.inactive);
            return;
        }
        case NetOp::MasterSwitched: {
            MasterSwitchedMsg m;
            if (!ReadWhole(r, m)) return bad();
            s.master = m.master;
            // The master is recorded even if that player is not in the map; just the callback is
            // left out.
            if (const NetPlayer* p = FindPlayer(m.master)) s.callbacks.masterClientSwitched.Raise(*p);
            return;
        }
        case NetOp::PropertiesChanged: {
            SetPropertiesMsg m;
            if (!ReadWhole(r, m)) return bad();
            if (m.targetActor == 0) {
                for (auto& [k, v] : m.properties) s.roomProperties.insert_or_assign(k, v);
                s.callbacks.roomPropertiesUpdate.Raise(m.properties);
            } else if (auto it = s.players.find(m.targetActor); it != s.players.end()) {
                for (auto& [k, v] : m.properties) it->second.customProperties.insert_or_assign(k, v);
                s.callbacks.playerPropertiesUpdate.Raise(it->second, m.properties);
            }
            return;
        }
        case NetOp::Rpc: {
            RpcMsg m;
            if (!ReadWhole(r, m)) return bad();
            NetView* view = FindView(m.viewId);
            // The object may have been destroyed while the call was on its way.
            if (!view) {
                Log::Warning(
                    Format("NetClient: remote call \"{0}\" from actor {1} for missing view {2} dropped",
                           m.method, m.sender, m.viewId));
                return;
            }
            // Uses the time carried in the message, so a call held during a scene load does not
            // look newer than it is.
            NetMessageInfo info{m.sender, m.serverTime, view};
            view->Receive(m.method, m.args, info);
            return;
        }
        case NetOp::Instantiate: {
            InstantiateMsg m;
            if (!ReadWhole(r, m)) return bad();
            if (FindView(m.viewId)) return;  // ours, replayed after a rejoin
            Spawn(m);
            return;
        }
        case NetOp::Destroy: {
            DestroyMsg m;
            if (!ReadWhole(r, m)) return bad();
            if (NetView* view = FindView(m.viewId)) {
                UnregisterView(view);
                World::Current().Destroy(view->gameObject());
            }
            return;
        }
        case NetOp::DestroyAll: {
            // The server's message is read as a DestroyMsg, while the client's own request is an
            // EmptyMsg, so the two directions do not share a layout.
            DestroyMsg m;
            if (!ReadWhole(r, m)) return bad();
            DestroyNetworkedViews();
            return;
        }
        case NetOp::Stream: {
            StreamMsg m;
            if (!ReadWhole(r, m)) return bad();
            NetView* view = FindView(m.viewId);
            if (!view || !view->observed || view->isMine()) return;
            // Newest wins: an update older than one already applied is dropped.
            if (view->received_ && !Newer(m.sequence, view->lastReceived_)) return;
            // The first update is accepted whatever its number. After 9 has been applied, a late 7
            // or a second 9 is dropped.
            view->received_ = true;
            view->lastReceived_ = m.sequence;
            view->stream_.swap(m.values);
            NetStream stream(view->stream_, false);
            NetMessageInfo info{m.sender, serverTime(), view};
            view->observed->OnNetSerialize(stream, info);
            return;
        }
        case NetOp::LoadLevel: {
            LoadLevelMsg m;
            if (!ReadWhole(r, m)) return bad();
            // Object messages that follow are held from here on until the load is done.
            if (s.syncScene) StartLevelLoad(m.scene);
            return;
        }
        case NetOp::Voice: {
            if (!ReadWhole(r, s.voiceIn)) return bad();
            s.callbacks.voiceReceived.Raise(s.voiceIn);
            return;
        }
        default:
            return;
    }
}

}  // namespace plat
