#pragma once
// The client of the room service, one per world; game code reaches the current world's through
// these static calls. Offline mode runs single player in a local one-member room, so code that
// asks "am I in a room, am I the master, is this mine" gets the same answers in both modes.
// Online it connects with a game version and region, joins the lobby, creates and joins rooms,
// rejoins after a drop, and relays remote calls, networked objects and state streams.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/WorldSystem.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/net/NetCallbacks.h"
#include "platform/net/NetFrame.h"
#include "platform/net/NetMessages.h"
#include "platform/net/NetPlayer.h"
#include "platform/net/NetTransport.h"

namespace plat {

class AsyncOperation;
class GameObject;
class NetView;

class NetClient : public WorldSystem, public NetTransportHandler {
public:
    using TransportFactory = std::function<std::unique_ptr<NetTransport>(const std::string& address)>;
    using ObjectFactory =
        std::function<GameObject*(const std::string& templateName, const Vector3&, const Quaternion&)>;
    using SceneLoader = std::function<std::shared_ptr<AsyncOperation>(const std::string& scene)>;

    struct ConnectSettings {
        std::string appVersion;
        std::string region;   // empty: the server's first
        std::string address;  // "host:port"; empty: DefaultServerAddress()
    };
    // The KORVANE_SERVER environment variable, else the local server's default port.
    static std::string DefaultServerAddress();
    enum class State { Disconnected, Connecting, ConnectedToMaster, Joining, InRoom };

    // The current world's client.
    static NetClient& Get();

    // Offline mode: no connection; rooms created now are local. Switching it on disconnects,
    // switching it off leaves the local room.
    static bool offlineMode();
    static void SetOfflineMode(bool offline);

    // The name other players see.
    static const std::string& nickName();
    static void SetNickName(std::string name);

    // Connection. Without a factory of its own the client speaks UDP to the address.
    static void SetTransportFactory(TransportFactory factory);
    static bool ConnectUsingSettings(const ConnectSettings& settings);
    static void Disconnect();
    static State state();
    static bool isConnected();          // a link to the server, whether ready or not
    static bool isConnectedAndReady();  // the server accepted us and we are not mid-join
    static bool JoinLobby();
    static bool LeaveLobby();
    static bool inLobby();
    static const std::vector<RoomInfo>& roomList();

    // Rooms. An empty name lets the server pick one. Online these need the server; the answer
    // comes through the callbacks.
    static bool CreateRoom(std::string_view name);
    static bool CreateRoom(std::string_view name, const RoomOptions& options);
    static bool JoinRoom(std::string_view name);
    // By the code the server gave the room (RoomOptions::codeProperty); a failure comes as
    // joinRoomFailed.
    static bool JoinRoomByCode(int code);
    static bool JoinRandomRoom(const PropertyTable& filter = {}, int maxPlayers = 0);
    // Back into the room we dropped out of, reconnecting first when the link is gone.
    static bool ReconnectAndRejoin();
    static void LeaveRoom();

    static bool inRoom();
    static const std::string& roomName();
    static bool isMasterClient();
    static int localActorNumber();  // 0 outside a room
    static int masterClientActor();
    static int playerCountInRoom();  // active members
    static int roomMaxPlayers();
    static const std::map<int, NetPlayer>& players();  // by actor number, inactive ones too
    static const NetPlayer* FindPlayer(int actor);
    static const NetPlayer* localPlayer();
    static const PropertyTable& roomProperties();
    static const std::vector<std::string>& roomLobbyProperties();
    // The server echoes a batch to every member, this one included, and the change lands then.
    static bool SetRoomProperties(const PropertyTable& properties);
    static bool SetLocalPlayerProperties(const PropertyTable& properties);
    static double serverTime();

    // Networked objects. The factory makes the object (default: the template of that name).
    // The object wakes before its view has its id and owner; the view raises `identitySet` once
    // they are set. While a networked instantiation builds its object this is true.
    static bool instantiating();
    static void SetObjectFactory(ObjectFactory factory);
    static GameObject* Instantiate(const std::string& templateName, const Vector3& position,
                                   const Quaternion& rotation, uint8_t group = 0, NetArray data = {});
    // Owned by the room and run by the master client; master only.
    static GameObject* InstantiateRoomObject(const std::string& templateName, const Vector3& position,
                                             const Quaternion& rotation, uint8_t group = 0,
                                             NetArray data = {});
    static bool Destroy(NetView* view);
    // Master only: every networked object and everything the room buffered.
    static bool DestroyAll();
    // Buffered calls of one view (owner or master), or all this client buffered (nullptr).
    static bool RemoveBufferedCalls(NetView* view);
    static NetView* FindView(int viewId);
    // A free view id of this client's own range for an object it made itself (a pooled
    // projectile that needs its own identity); 0 when there is none.
    static int AllocateViewId();
    // Gives a local view an id that another peer allocated, owned by that peer. Refused (false,
    // logged) when the id is not of the owner's range or another object holds it.
    static bool ClaimViewId(NetView* view, int viewId, int ownerActor);
    // Takes a view's id away: it leaves the room's list and reads 0.
    static void ReleaseViewId(NetView* view);

    // Scene sync: the master's loads are followed by every member, also by those joining later.
    static bool automaticallySyncScene();
    static void SetAutomaticallySyncScene(bool sync);
    static void SetSceneLoader(SceneLoader loader);
    static bool LoadLevel(const std::string& scene);
    static const std::string& loadedLevel();

    // One voice packet to everyone in the room (toTeam false) or to this member's team as the
    // server knows it; unreliable. False outside an online room.
    static bool SendVoice(bool toTeam, uint32_t sequence, const uint8_t* packet, size_t size);

    // State updates sent per second.
    static int serializationRate();
    static void SetSerializationRate(int perSecond);

    static NetCallbacks& callbacks();

    // Back to the state of process start (tests).
    static void Reset();

    // --- used by NetView ---
    static void RegisterView(NetView* view);
    static void UnregisterView(NetView* view);
    static void SendRpc(NetView* view, std::string_view method, RpcTarget target, int targetActor,
                        const NetArray& args);

    NetClient();
    ~NetClient() override;
    int Order() const override { return -100; }
    void Poll() override;
    void EndOfFrame() override;
    void OnConnected(NetPeerId peer) override;
    void OnDisconnected(NetPeerId peer, NetDisconnectCause cause) override;
    void OnReceived(NetPeerId peer, const uint8_t* data, size_t size, NetChannel channel) override;

private:
    struct Session;
    void Handle(const uint8_t* data, size_t size, bool replay);
    template <class M>
    void Send(NetOp op, const M& m, NetChannel ch = NetChannel::Reliable);
    void EnterOfflineRoom(std::string_view name, const RoomOptions& options);
    void ClearRoom();
    void DestroyNetworkedViews();
    void StartLevelLoad(const std::string& scene);
    void SendStreams();
    int NextViewId(bool roomObject);
    GameObject* Spawn(const InstantiateMsg& m);
    GameObject* InstantiateAs(bool roomObject, const std::string& templateName, const Vector3& position,
                              const Quaternion& rotation, uint8_t group, NetArray data);
    void RunLocally(NetView* view, std::string_view method, const NetArray& args);
    bool ConnectTransport();
    // Off to the server that holds the room asked for, and back home when it does not answer.
    void StartMove();
    void MoveFailed(const std::string& why);
    void RaiseJoinFailed(NetOp op, NetFailure cause, const std::string& message);

    std::unique_ptr<Session> s_;
};

}  // namespace plat
