/*
 * Holds game rooms for clients that reach it over a polled transport. Update drives it all: it
 * polls, the transport calls back into OnConnected, OnReceived and OnDisconnected, and Handle
 * passes each parsed frame to the method for its operation. A client must say hello first, which
 * fixes the version and region key that its room searches run under. A Peer points at its room and
 * actor, and the Member in that room points back at the peer, so the two sides have to change
 * together. Outgoing messages are built in the one buffer out_, so a built frame lasts only until
 * the next Build.
 */
#include "platform/net/RoomServer.h"

#include <algorithm>

#include "platform/engine/data/Format.h"
#include "platform/engine/Log.h"

namespace plat {

namespace {

// Text a client chose, fit for one log line: control characters (newlines, terminal escapes)
// and bytes past ASCII are written as \xNN, a quote or backslash is escaped.
std::string LogSafe(std::string_view s) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        // The cast comes first because char may be signed: a byte such as 0xc3 would be negative,
        // fail the c >= 0x7f test and index kHex out of range. As 195 it is written as \xc3, since
        // 195 >> 4 is 12 and 195 & 15 is 3.
        auto c = uint8_t(ch);
        if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace

// There is no default case, so a compiler can warn when a new refusal has no text here. Count, or
// a value outside the enum, ends up at "unknown".
const char* NetRefusalName(NetRefusal r) {
    switch (r) {
        case NetRefusal::Malformed:
            return "malformed message";
        case NetRefusal::Oversized:
            return "oversized message";
        case NetRefusal::BadVersion:
            return "wrong wire version";
        case NetRefusal::NotInRoom:
            return "not in a room";
        case NetRefusal::NotMaster:
            return "master-only operation";
        case NetRefusal::NotOwner:
            return "view not owned by the sender";
        case NetRefusal::ForeignProperties:
            return "properties of another member";
        case NetRefusal::BadView:
            return "bad view id";
        case NetRefusal::BadTarget:
            return "no such target";
        case NetRefusal::Limit:
            return "limit reached";
        case NetRefusal::OverBudget:
            return "memory budget reached";
        case NetRefusal::BadRoomCode:
            return "bad room code";
        case NetRefusal::BadRejoin:
            return "rejoin refused";
        case NetRefusal::Count:
            break;
    }
    return "unknown";
}

RoomServer::RoomServer(NetTransport& transport, Limits limits, uint64_t seed)
    : transport_(transport), limits_(std::move(limits)), rng_(seed) {
    // The configured limit may be lower than what the frame format allows but not higher, so the
    // later checks against limits_.maxMessageBytes hold for both.
    limits_.maxMessageBytes = std::min(limits_.maxMessageBytes, NetFrame::kMaxMessageBytes);
}

RoomServer::~RoomServer() = default;

int RoomServer::totalRefusals() const {
    int n = 0;
    for (int c : refusals_) n += c;
    return n;
}

// Compares key and name together, so rooms of the same name can exist side by side for different
// versions or regions. The pointer is borrowed from rooms_ and dies with the room in DeleteRoom.
RoomServer::Room* RoomServer::FindRoom(const std::string& key, const std::string& name) const {
    for (auto& r : rooms_) {
        if (r->key == key && r->name == name) return r.get();
    }
    return nullptr;
}

// -1 means there is no such room, while 0 is a room that still exists with nobody in it. Members
// who dropped and may still rejoin are counted. The key is put together exactly as OnHello does
// it; change one and the other must follow.
int RoomServer::memberCount(const std::string& v, const std::string& region, const std::string& room) const {
    Room* r = FindRoom(v + "\n" + region, room);
    return r ? int(r->members.size()) : -1;
}

size_t RoomServer::bufferedCount(const std::string& v, const std::string& region,
                                 const std::string& room) const {
    Room* r = FindRoom(v + "\n" + region, room);
    return r ? r->buffer.size() : 0;
}

// An actor of 0 means the peer sits in no room. RemoveMember and Deactivate reset p.actor to 0, so
// callers that want the member named in the log have to call this before them.
std::string RoomServer::Who(NetPeerId id, const Peer& p) const {
    if (p.actor) return Format("actor {0} \"{1}\" (peer {2})", p.actor, LogSafe(p.nickName), id);
    return Format("peer {0}", id);
}

// Information and warnings draw on the same allowance of lines. Past it a line is only counted:
// suppressed_ is reported and cleared by Update when the next window opens, while suppressedTotal_
// keeps growing.
void RoomServer::Note(bool warning, const std::string& line) {
    if (logLines_ >= limits_.logLinesPerSecond) {
        ++suppressed_;
        ++suppressedTotal_;
        return;
    }
    ++logLines_;
    if (warning) {
        Log::Warning(line);
    } else {
        Log::Info(line);
    }
}

// Runs OnDisconnected itself, with the cause Closed, so the member leaves the room at once and
// keeps no seat for a rejoin. The peer's entry is erased on the way, so a Peer reference held by a
// caller is dead afterwards. An id that is already gone is ignored, which lets callers close the
// same peer twice.
void RoomServer::CloseLink(NetPeerId id, const char* why) {
    auto it = peers_.find(id);
    if (it == peers_.end()) return;
    Note(true, Format("RoomServer: disconnecting {0}: {1}", Who(id, it->second), why));
    transport_.Drop(id);
    OnDisconnected(id, NetDisconnectCause::Closed);
}

// --- transport events ---

void RoomServer::Update(double now) {
    // The server's clock does not run backwards even if the caller's does; every window and time
    // to live below subtracts an earlier now_ from a later one.
    now_ = std::max(now_, now);
    if (now_ - logWindowStart_ >= 1) {
        if (suppressed_)
            Log::Warning(Format("RoomServer: {0} more lines about peers not logged", suppressed_));
        logWindowStart_ = now_;
        logLines_ = suppressed_ = 0;
    }
    transport_.Poll(*this);
    // The timers and the pending room lists need not run at every wake: under a flood the
    // server wakes thousands of times a second.
    if (now_ >= nextTimers_) {
        nextTimers_ = now_ + kTimerInterval;
        RunTimers();
    }
    // Peers whose queue passed its budget while sending: dropped now, outside any loop over
    // members.
    std::vector<NetPeerId> overloaded;
    // Closing a link broadcasts PlayerLeft, which can overload further peers and append to
    // overloaded_. Swapping the list out keeps this loop on a fixed set; the newly added ones are
    // closed by the next Update.
    overloaded.swap(overloaded_);
    for (NetPeerId id : overloaded) CloseLink(id, "its send queue is full");
    // Comes last so that whatever the callbacks, timers and closed links queued in this call is
    // flushed in the same call.
    transport_.Flush();
}

void RoomServer::RunTimers() {
    // Runs before the loop at the end of this method, so lobby peers marked here because another
    // server's rooms changed can get their list in the same pass.
    if (shared_) ShareRooms();
    // Links that never said hello hold a slot each: they get a few seconds.
    std::vector<NetPeerId> silent;
    // The ids are gathered first because CloseLink erases from peers_, which would break an
    // iteration over it.
    for (const auto& [id, p] : peers_) {
        if (!p.hello && now_ - p.connectedAt >= limits_.helloDeadline) silent.push_back(id);
    }
    for (NetPeerId id : silent) CloseLink(id, "no hello in time");
    // This sweep is what ends an address lock: OnRejoin and OnJoinByCode look only at an address's
    // count, not at the age of its window. The record starts over when it is erased here, one
    // window after its first failure.
    std::erase_if(addresses_,
                  [&](const auto& kv) { return now_ - kv.second.windowStart >= limits_.rejoinWindow; });
    std::erase_if(codeMisses_,
                  [&](const auto& kv) { return now_ - kv.second.windowStart >= limits_.roomCodeWindow; });
    // Members whose time to live ran out, and rooms empty for too long.
    for (size_t i = 0; i < rooms_.size();) {
        Room& room = *rooms_[i];
        std::vector<int> expired;
        for (auto& [actor, m] : room.members) {
            // Only members without a link can expire. The option is in milliseconds and the clock
            // in seconds: a playerTtlMs of 5000 gives up the seat once 5.0 seconds have passed
            // since inactiveSince.
            if (!m.peer && now_ - m.inactiveSince >= room.options.playerTtlMs / 1000.0)
                expired.push_back(actor);
        }
        for (int a : expired) {
            Note(false, Format("RoomServer: actor {0} left room \"{1}\" (time to live ran out)", a,
                               LogSafe(room.name)));
            RemoveMember(room, a);
        }
        // A negative emptySince means somebody is linked. The time runs from the moment the last
        // link went, not from the last seat given up: with an emptyRoomTtlMs of 10000 and a
        // playerTtlMs of 60000 the room goes after about 10 seconds, along with the seats still
        // held in it.
        if (room.emptySince >= 0 && now_ - room.emptySince >= room.options.emptyRoomTtlMs / 1000.0) {
            DeleteRoom(&room);
            continue;
        }
        ++i;
    }
    for (auto& [id, p] : peers_) {
        if (p.listPending && now_ >= p.nextListAt) SendRoomList(id, p);
    }
}

void RoomServer::OnConnected(NetPeerId peer) {
    // A peer turned away here gets no entry in peers_, so anything the transport still reports
    // about it is ignored by the lookups in OnReceived and OnDisconnected.
    if (int(peers_.size()) >= limits_.maxPeers) {
        Note(true, Format("RoomServer: refused peer {0}: server full", peer));
        transport_.Disconnect(peer);
        return;
    }
    Peer& p = peers_[peer] = Peer{};
    p.connectedAt = now_;
    p.address = transport_.PeerAddress(peer);
}

void RoomServer::OnDisconnected(NetPeerId peer, NetDisconnectCause cause) {
    auto it = peers_.find(peer);
    if (it == peers_.end()) return;
    Peer& p = it->second;
    if (Room* room = p.room) {
        auto m = room->members.find(p.actor);
        if (m != room->members.end()) {
            // The seat is kept only if the room has a time to live for members and the link was
            // not closed on purpose. CloseLink passes Closed, so a peer the server threw out loses
            // its seat even in a room that allows rejoining.
            if (room->options.playerTtlMs > 0 && cause != NetDisconnectCause::Closed) {
                Note(false, Format("RoomServer: {0} dropped from room \"{1}\" ({2}); may rejoin",
                                   Who(peer, p), LogSafe(room->name), NetDisconnectCauseName(cause)));
                Deactivate(*room, m->second);
            } else {
                Note(false, Format("RoomServer: {0} left room \"{1}\" ({2})", Who(peer, p),
                                   LogSafe(room->name), NetDisconnectCauseName(cause)));
                RemoveMember(*room, p.actor);
            }
        }
    }
    // The entry goes last: the log lines need its name and actor, and Deactivate and RemoveMember
    // look the peer up to clear its room.
    peers_.erase(peer);
}

void RoomServer::OnReceived(NetPeerId id, const uint8_t* data, size_t size, NetChannel) {
    auto it = peers_.find(id);
    if (it == peers_.end()) return;
    Peer& p = it->second;
    // The configured limit can be below that of the frame format, so it is tested here before
    // Parse, which reports TooLarge by itself.
    if (size > limits_.maxMessageBytes) {
        Refuse(id, p, NetRefusal::Oversized, Format("{0} bytes", size));
        return;
    }
    NetOp op{};
    WireReader r(nullptr, 0);
    switch (NetFrame::Parse(data, size, op, r)) {
        case NetFrame::Result::Ok:
            break;
        case NetFrame::Result::TooLarge:
            Refuse(id, p, NetRefusal::Oversized, Format("{0} bytes", size));
            return;
        case NetFrame::Result::BadVersion:
            Refuse(id, p, NetRefusal::BadVersion, "");
            return;
        case NetFrame::Result::Malformed:
            Refuse(id, p, NetRefusal::Malformed, "bad header");
            return;
    }
    Handle(id, p, op, r);
}

// Counts and logs a request that breaks the rules, and may close the link. After it returns, the
// caller's Peer, and even its Member, may no longer exist, so callers leave at once or go on with
// the id alone. It sends the client nothing; that is what Fail is for.
void RoomServer::Refuse(NetPeerId id, const Peer& p, NetRefusal why, const std::string& detail) {
    ++refusals_[size_t(why)];
    Note(true, Format("RoomServer: refused {0} from {1}{2}{3}", NetRefusalName(why), Who(id, p),
                      detail.empty() ? "" : ": ", LogSafe(detail)));
    auto it = peers_.find(id);
    if (it == peers_.end()) return;
    Peer& peer = it->second;
    bool garbage =
        why == NetRefusal::Malformed || why == NetRefusal::Oversized || why == NetRefusal::BadVersion;
    // Unreadable frames have a count of their own, which does not fade with time. One that stays
    // below the limit goes on to count as a strike below as well.
    if (garbage && ++peer.garbage >= limits_.garbageLimit) return CloseLink(id, "too many bad messages");
    // Now and then a refusal is an honest race (a stream for a view just handed over); many in
    // a short time are not.
    peer.strikes = std::max(0.0, peer.strikes - (now_ - peer.strikesAt) * limits_.refusalDecay) + 1;
    // Strikes drain with time. With a refusalDecay of 2 and 5 strikes left 1.5 seconds ago, 5 - 3
    // leaves 2, and this refusal makes it 3. The floor of 0 means that a long quiet spell earns no
    // credit for later.
    peer.strikesAt = now_;
    if (peer.strikes >= limits_.refusalLimit) CloseLink(id, "too many refused requests");
}

// Tells the client why its request did not go through, without a strike. Where a method calls
// both, Fail comes before Refuse: Refuse may close the link, and SendFrame would then find no peer
// to send the answer to.
void RoomServer::Fail(NetPeerId id, NetOp op, NetFailure cause, const std::string& message) {
    SendTo(id, NetOp::OpFailed, OpFailedMsg{uint8_t(op), cause, message});
}

template <class M>
const std::vector<uint8_t>& RoomServer::Build(NetOp op, const M& m) {
    // Overwrites out_, so the returned reference holds this message only until the next Build,
    // including one made inside SendTo. Whoever needs the bytes for longer has to copy them, as
    // AddBuffered's callers do.
    NetFrame::Build(out_, op, [&](WireWriter& w) { m.Write(w); });
    return out_;
}

template <class M>
void RoomServer::SendTo(NetPeerId id, NetOp op, const M& m, NetChannel ch) {
    SendFrame(id, Build(op, m), ch);
}

void RoomServer::SendFrame(NetPeerId id, const std::vector<uint8_t>& frame, NetChannel ch) {
    auto it = peers_.find(id);
    // Once a peer is marked as overloaded nothing more is sent to it, so it gets no later messages
    // with a gap before them while it waits to be closed.
    if (it == peers_.end() || it->second.overloaded) return;
    // Two budgets are tested, one for this peer's queue and one for all queues together. With
    // 60000 bytes queued, a frame of 6000 and a peer limit of 65000, 66000 is too much and the
    // frame is dropped.
    if (transport_.QueuedBytes(id) + frame.size() > limits_.maxQueuedBytesPerPeer ||
        transport_.QueuedBytesTotal() + frame.size() > limits_.maxQueuedBytes) {
        ++droppedSends_;
        // A lost unreliable update costs nothing; a lost reliable one would leave the peer
        // out of step, so it goes.
        if (ch == NetChannel::Reliable) {
            // The peer is only marked here. CloseLink would erase a member under the iterator of
            // Broadcast, and its PlayerLeft message would overwrite out_ while that frame is still
            // being handed out.
            it->second.overloaded = true;
            overloaded_.push_back(id);
        }
        return;
    }
    transport_.Send(id, frame.data(), frame.size(), ch);
}

// Members without a link are passed over. An except of 0 leaves nobody out, as 0 stands for no
// actor.
void RoomServer::Broadcast(const Room& room, const std::vector<uint8_t>& frame, int except, NetChannel ch) {
    for (const auto& [actor, m] : room.members) {
        if (m.peer && actor != except) SendFrame(m.peer, frame, ch);
    }
}

// --- dispatch ---

void RoomServer::Handle(NetPeerId id, Peer& p, NetOp op, WireReader& r) {
    if (op == NetOp::Hello) return OnHello(id, p, r);
    if (!p.hello) return Refuse(id, p, NetRefusal::Malformed, "no hello yet");
    switch (op) {
        case NetOp::Ping: {
            PingMsg m;
            if (!ReadWhole(r, m)) return Refuse(id, p, NetRefusal::Malformed, "Ping");
            return SendTo(id, NetOp::Pong, m);
        }
        case NetOp::JoinLobby:
        case NetOp::LeaveLobby: {
            EmptyMsg m;
            if (!ReadWhole(r, m)) return Refuse(id, p, NetRefusal::Malformed, NetFrame::OpName(op));
            // Only a mark is set; the list goes out from RunTimers, and not before nextListAt.
            // Leaving the lobby also takes back a list that was still pending, and a peer inside a
            // room gets none.
            p.inLobby = op == NetOp::JoinLobby;
            // One list pending per peer, however often it asks.
            p.listPending = p.inLobby && !p.room;
            return;
        }
        case NetOp::CreateRoom:
            return OnCreate(id, p, r);
        case NetOp::JoinRoom:
            return OnJoin(id, p, r);
        case NetOp::JoinRandom:
            return OnJoinRandom(id, p, r);
        case NetOp::Rejoin:
            return OnRejoin(id, p, r);
        case NetOp::JoinByCode:
            return OnJoinByCode(id, p, r);
        default:
            break;
    }
    Room* room = p.room;
    // Operations are sorted before the room test, so an unknown one counts as malformed whether or
    // not the peer is in a room, and a known one sent from outside gets NotInRoom.
    switch (op) {
        case NetOp::LeaveRoom: {
            EmptyMsg m;
            if (!ReadWhole(r, m)) return Refuse(id, p, NetRefusal::Malformed, "LeaveRoom");
            // Leaving without being in a room is let pass quietly, so a repeated leave earns no
            // strike.
            if (!room) return;
            Note(false, Format("RoomServer: {0} left room \"{1}\"", Who(id, p), LogSafe(room->name)));
            RemoveMember(*room, p.actor);
            p.listPending = p.inLobby;
            return;
        }
        case NetOp::SetProperties:
        case NetOp::Rpc:
        case NetOp::Instantiate:
        case NetOp::Destroy:
        case NetOp::DestroyAll:
        case NetOp::RemoveBuffered:
        case NetOp::Stream:
        case NetOp::LoadLevel:
        case NetOp::Voice:
            break;
        default:
            return Refuse(id, p, NetRefusal::Malformed, Format("unknown operation {0}", int(op)));
    }
    if (!room) return Refuse(id, p, NetRefusal::NotInRoom, NetFrame::OpName(op));
    switch (op) {
        case NetOp::SetProperties:
            return OnSetProperties(id, p, *room, r);
        case NetOp::Rpc:
            return OnRpc(id, p, *room, r);
        case NetOp::Instantiate:
            return OnInstantiate(id, p, *room, r);
        case NetOp::Destroy:
            return OnDestroy(id, p, *room, r);
        case NetOp::DestroyAll: {
            EmptyMsg m;
            if (!ReadWhole(r, m)) return Refuse(id, p, NetRefusal::Malformed, "DestroyAll");
            return OnDestroyAll(id, p, *room);
        }
        case NetOp::RemoveBuffered:
            return OnRemoveBuffered(id, p, *room, r);
        case NetOp::Stream:
            return OnStream(id, p, *room, r);
        case NetOp::LoadLevel:
            return OnLoadLevel(id, p, *room, r);
        case NetOp::Voice:
            return OnVoice(id, p, *room, r);
        default:
            return;
    }
}

void RoomServer::OnHello(NetPeerId id, Peer& p, WireReader& r) {
    HelloMsg m;
    if (!ReadWhole(r, m)) return Refuse(id, p, NetRefusal::Malformed, "Hello");
    if (p.hello) return Refuse(id, p, NetRefusal::Malformed, "second hello");
    // An empty region means the first one configured. If none is configured the search below finds
    // nothing, and every hello is turned down.
    std::string region = m.region.empty() && !limits_.regions.empty() ? limits_.regions.front() : m.region;
    if (std::find(limits_.regions.begin(), limits_.regions.end(), region) == limits_.regions.end()) {
        Fail(id, NetOp::Hello, NetFailure::InvalidOperation, "unknown region " + m.region);
        transport_.Disconnect(id);
        // The entry can be erased directly, without OnDisconnected: a peer whose hello has not
        // been accepted cannot be in a room, so there is no seat to clear up.
        peers_.erase(id);
        return;
    }
    p.hello = true;
    // The key parts the players: version "1.2" in region "eu" gives "1.2", a newline and "eu", and
    // rooms are found, listed and matched only under an equal key.
    p.key = m.appVersion + "\n" + region;
    p.region = region;
    p.nickName = m.nickName;
    Note(false, Format("RoomServer: peer {0} \"{1}\" connected (version \"{2}\", region {3})", id,
                       LogSafe(m.nickName), LogSafe(m.appVersion), LogSafe(region)));
    SendTo(id, NetOp::Welcome, WelcomeMsg{now_});
}

// The counter makes each try differ from the one before, as in "room-7-4821". The local search
// runs first because ClaimName has an effect: on success the name is already claimed across
// servers, and DeleteRoom has to release it.
std::string RoomServer::UniqueRoomName(const std::string& key) {
    for (;;) {
        std::string name = Format("room-{0}-{1}", ++roomCounter_, rng_.Range(1000, 10000));
        if (!FindRoom(key, name) && (!shared_ || shared_->ClaimName(key, name))) return name;
    }
}

void RoomServer::ShareRooms() {
    // RoomListChanged appends a key for each change, so the same key can be there many times;
    // sorting and removing duplicates publishes each key once per pass.
    std::sort(sharedDirty_.begin(), sharedDirty_.end());
    sharedDirty_.erase(std::unique(sharedDirty_.begin(), sharedDirty_.end()), sharedDirty_.end());
    for (const auto& key : sharedDirty_) {
        std::vector<SharedRoom> mine;
        for (const auto& room : rooms_) {
            if (room->key != key) continue;
            SharedRoom r;
            r.info.name = room->name;
            r.info.maxPlayers = room->options.maxPlayers;
            r.info.isOpen = room->options.isOpen;
            // Only linked members are counted here, as in SendRoomList, while the joins test
            // members.size(), which includes held seats.
            for (const auto& [a, m] : room->members) r.info.playerCount += m.peer ? 1 : 0;
            for (const auto& k : room->options.lobbyProperties) {
                auto it = room->options.customProperties.find(k);
                if (it != room->options.customProperties.end()) r.info.listed.emplace_back(k, it->second);
            }
            r.isVisible = room->options.isVisible;
            r.code = room->code;
            mine.push_back(std::move(r));
        }
        // The whole set of rooms under the key is published each time, not the difference. When
        // the last room of a key has gone, the set is empty.
        shared_->Publish(key, std::move(mine));
    }
    sharedDirty_.clear();
    for (const auto& key : shared_->Update(now_)) {
        for (auto& [id, p] : peers_) {
            if (p.inLobby && !p.room && p.key == key) p.listPending = true;
        }
    }
}

// Sends the client to the server that holds the room; the peer itself stays as it was, linked and
// in no room. Only the address, the room's name and the separate code are used, which is why
// OnJoinByCode can pass an entry with little else filled in.
void RoomServer::Redirect(NetPeerId id, NetOp op, const SharedRoom& room, int code) {
    ++redirects_;
    Note(false, Format("RoomServer: peer {0} sent to {1} for room \"{2}\"", id, LogSafe(room.address),
                       LogSafe(room.info.name)));
    SendTo(id, NetOp::Redirect, RedirectMsg{uint8_t(op), room.address, room.info.name, code});
}

void RoomServer::OnCreate(NetPeerId id, Peer& p, WireReader& r) {
    CreateRoomMsg m;
    if (!ReadWhole(r, m)) return Refuse(id, p, NetRefusal::Malformed, "CreateRoom");
    if (p.room) return Fail(id, NetOp::CreateRoom, NetFailure::AlreadyInRoom, "already in a room");
    if (!m.name.empty() && FindRoom(p.key, m.name)) {
        return Fail(id, NetOp::CreateRoom, NetFailure::GameIdAlreadyExists, "a room of that name exists");
    }
    if (int(rooms_.size()) >= limits_.maxRooms) {
        return Fail(id, NetOp::CreateRoom, NetFailure::InvalidOperation, "server room limit reached");
    }
    // Covers only a name the client chose. For an empty name UniqueRoomName makes the claim
    // itself, further down.
    const bool claimLater = !m.name.empty() && shared_;
    std::string why;
    if (int(m.options.lobbyProperties.size()) > limits_.maxLobbyProperties) {
        why = "too many listed properties";
    } else if (int(m.options.customProperties.size()) > limits_.maxPropertiesPerTable) {
        why = "too many properties";
    } else {
        TableFits(m.options.customProperties, &why);
    }
    if (!why.empty()) {
        Fail(id, NetOp::CreateRoom, NetFailure::InvalidOperation, why);
        return Refuse(id, p, NetRefusal::Limit, why);
    }
    // One peer (or one address) must not hold every room the server has.
    int mine = 0, ours = 0;
    // Rooms count against their creator until they are deleted, even after the creator has left
    // them. The id changes with a new link, so the address is counted too; peers without a known
    // address are left out of that tally, or they would all share one.
    for (const auto& room : rooms_) {
        mine += room->creatorPeer == id;
        ours += !p.address.empty() && room->creatorAddress == p.address;
    }
    if (mine >= limits_.maxRoomsPerPeer || ours >= limits_.maxRoomsPerAddress) {
        Fail(id, NetOp::CreateRoom, NetFailure::InvalidOperation, "too many rooms of yours");
        return Refuse(id, p, NetRefusal::Limit, "rooms of one peer");
    }
    // The name is claimed across servers last, once nothing else can refuse the create.
    if (claimLater && !shared_->ClaimName(p.key, m.name)) {
        return Fail(id, NetOp::CreateRoom, NetFailure::GameIdAlreadyExists,
                    "a room of that name exists on another server");
    }
    auto room = std::make_unique<Room>();
    room->creatorPeer = id;
    room->creatorAddress = p.address;
    room->key = p.key;
    room->name = m.name.empty() ? UniqueRoomName(p.key) : m.name;
    room->options = std::move(m.options);
    auto& o = room->options;
    // Zero or less asks for as many as the server allows. With a limit of 16, a request for 0 or
    // 40 becomes 16 and a request for 4 stays 4.
    if (o.maxPlayers <= 0 || o.maxPlayers > limits_.maxPlayersPerRoom)
        o.maxPlayers = limits_.maxPlayersPerRoom;
    o.playerTtlMs = std::min(o.playerTtlMs, limits_.maxTtlMs);
    o.emptyRoomTtlMs = std::min(o.emptyRoomTtlMs, limits_.maxTtlMs);
    room->created = now_;
    if (!o.codeProperty.empty()) {
        // The key and name must be set by now, since the code is claimed for them. The code then
        // replaces whatever value the client sent under that property.
        room->code = UniqueRoomCode(room->key, room->name);
        o.customProperties.insert_or_assign(o.codeProperty, PropertyValue(room->code));
    }
    // The reference outlives the move in the next line: the pointer changes hands but the Room
    // stays where it is on the heap.
    Room& ref = *room;
    rooms_.push_back(std::move(room));
    Note(false, Format("RoomServer: {0} created room \"{1}\"", Who(id, p), LogSafe(ref.name)));
    EnterRoom(id, p, ref, Seat(ref), false);
}

void RoomServer::OnJoin(NetPeerId id, Peer& p, WireReader& r) {
    JoinRoomMsg m;
    if (!ReadWhole(r, m)) return Refuse(id, p, NetRefusal::Malformed, "JoinRoom");
    if (p.room) return Fail(id, NetOp::JoinRoom, NetFailure::AlreadyInRoom, "already in a room");
    Room* room = FindRoom(p.key, m.name);
    // A hidden room is entered by its code only; by name it is not there.
    if (room && !room->options.isVisible && !m.rejoin) room = nullptr;
    // Other servers are searched only when no room here answers to the name. A hidden room here
    // was turned into none above, so it gives the same answer as a missing one.
    if (!room && shared_ && !m.rejoin) {
        for (const auto& other : shared_->Others(p.key)) {
            if (other.isVisible && other.info.name == m.name) return Redirect(id, NetOp::JoinRoom, other, 0);
        }
    }
    if (!room) return Fail(id, NetOp::JoinRoom, NetFailure::GameDoesNotExist, "no room \"" + m.name + "\"");
    // The short token of the first wire form could be guessed: such a rejoin counts as a
    // failed one.
    if (m.rejoin) return RejoinFailed(id, p, nullptr, "the short rejoin token is no longer taken");
    if (!room->options.isOpen) return Fail(id, NetOp::JoinRoom, NetFailure::GameClosed, "the room is closed");
    // Seats held for dropped members count as taken. With a maxPlayers of 4, three linked members
    // and one who may rejoin make the room full, though the lobby shows 3 players.
    if (int(room->members.size()) >= room->options.maxPlayers) {
        return Fail(id, NetOp::JoinRoom, NetFailure::GameFull, "the room is full");
    }
    EnterRoom(id, p, *room, Seat(*room), false);
}

RoomServer::Member& RoomServer::Seat(Room& room) {
    // Fresh numbers first; after kMaxActor, the lowest free ones again (a room has at most 255
    // members, so one is always free).
    while (room.members.count(room.nextActor)) room.nextActor = room.nextActor % kMaxActor + 1;
    int actor = room.nextActor;
    // Steps past the number just given, so one that is freed does not go straight to the next
    // newcomer. From 7 this gives 8, and from kMaxActor it wraps to 0 + 1, so 0 is not reached.
    // The new member has no link yet: callers check for a free place first and pass the result to
    // EnterRoom right away.
    room.nextActor = room.nextActor % kMaxActor + 1;
    Member& m = room.members[actor];
    m.actor = actor;
    return m;
}

void RoomServer::OnRejoin(NetPeerId id, Peer& p, WireReader& r) {
    RejoinMsg m;
    if (!ReadWhole(r, m)) return Refuse(id, p, NetRefusal::Malformed, "Rejoin");
    if (p.room) return Fail(id, NetOp::JoinRoom, NetFailure::AlreadyInRoom, "already in a room");
    Room* room = FindRoom(p.key, m.name);
    // The default iterator stands in when there is no room; the next line tests room first, so it
    // is never compared or read.
    auto it = room ? room->members.find(m.actor) : std::map<int, Member>::iterator{};
    Member* seat = room && it != room->members.end() ? &it->second : nullptr;
    if (!seat) return RejoinFailed(id, p, nullptr, "no such member to take back");
    // The lock belongs to the seat and lasts for the rest of its window. While it holds, even the
    // right token is turned away.
    bool seatLocked = seat->rejoinFailures >= limits_.rejoinFailuresPerSeat &&
                      now_ - seat->rejoinWindowStart < limits_.rejoinWindow;
    auto addr = p.address.empty() ? addresses_.end() : addresses_.find(p.address);
    bool addressLocked =
        addr != addresses_.end() && addr->second.rejoinFailures >= limits_.rejoinFailuresPerAddress;
    // The token is compared even when the answer is already no, so timing tells nothing.
    bool match = seat->token.Matches(m.token);
    if (!match || seatLocked || addressLocked) {
        return RejoinFailed(id, p, seat,
                            seatLocked      ? "too many failed rejoins for that member"
                            : addressLocked ? "too many failed rejoins from that address"
                                            : "wrong token");
    }
    if (NetPeerId stale = seat->peer) {
        // The member's old link has not timed out yet; the token says this is the member.
        Note(false,
             Format("RoomServer: actor {0} rejoined over a new link; the old one is dropped", m.actor));
        // The old peer is cut loose from the room before its link is closed. Otherwise the report
        // of its disconnect would reach OnDisconnected with the room still set and take away the
        // seat that has just been handed over.
        auto old = peers_.find(stale);
        if (old != peers_.end()) {
            old->second.room = nullptr;
            old->second.actor = 0;
        }
        transport_.Disconnect(stale);
    }
    // Neither isOpen nor maxPlayers is tested, because the seat was held all along and is already
    // part of the room's count.
    EnterRoom(id, p, *room, *seat, true);
}

// Counts a failure against the seat, the address and the peer, as far as each is known; seat is
// null when no such member exists. The reason in why goes to the log only: the client gets the
// same text each time, so the answer does not tell a wrong token from a missing member or a lock.
void RoomServer::RejoinFailed(NetPeerId id, Peer& p, Member* seat, const std::string& why) {
    if (seat) {
        if (now_ - seat->rejoinWindowStart >= limits_.rejoinWindow) {
            seat->rejoinWindowStart = now_;
            seat->rejoinFailures = 0;
        }
        ++seat->rejoinFailures;
    }
    if (!p.address.empty()) {
        AddressRecord& a = addresses_[p.address];
        if (a.rejoinFailures == 0) a.windowStart = now_;
        ++a.rejoinFailures;
    }
    Fail(id, NetOp::JoinRoom, NetFailure::RejoinRefused, "no such member to take back");
    // Worked out before Refuse, which may close the link and erase p. CloseLink then goes by the
    // id and does nothing if the peer has already gone.
    bool last = ++p.rejoinFailures >= limits_.rejoinFailuresPerPeer;
    Refuse(id, p, NetRefusal::BadRejoin, why);
    if (last) CloseLink(id, "too many failed rejoins");
}

int RoomServer::UniqueRoomCode(const std::string& key, const std::string& name) {
    for (;;) {
        // From the operating system's random source: a hidden room's code is its lock.
        const RejoinToken t = RejoinToken::Generate();
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | t.bytes[size_t(i)];
        // Gives 100000 to 999999, so a code has six digits and is never 0, the value for a room
        // without one. Bytes 0, 1, 0, 0 make v 65536 and the code 165536; a v of 900000 wraps
        // round to 100000.
        const int code = 100000 + int(v % 900000u);
        bool taken = false;
        // A code must be unique only among rooms of the same key, because OnJoinByCode compares
        // the key too.
        for (const auto& room : rooms_) taken |= room->key == key && room->code == code;
        if (!taken && (!shared_ || shared_->ClaimCode(key, code, name))) return code;
    }
}

void RoomServer::OnJoinByCode(NetPeerId id, Peer& p, WireReader& r) {
    JoinByCodeMsg m;
    if (!ReadWhole(r, m)) return Refuse(id, p, NetRefusal::Malformed, "JoinByCode");
    if (p.room) return Fail(id, NetOp::JoinByCode, NetFailure::AlreadyInRoom, "already in a room");
    // The peer's own window is restarted here, while the address record below is renewed by being
    // erased in RunTimers.
    if (now_ - p.codeWindowStart >= limits_.roomCodeWindow) {
        p.codeWindowStart = now_;
        p.codeMisses = 0;
    }
    CodeMisses* addr = nullptr;
    if (!p.address.empty()) {
        addr = &codeMisses_[p.address];
        if (addr->misses == 0) addr->windowStart = now_;
    }
    // Tested before the code is looked up, so during a lock a right code is refused like a wrong
    // one and the answer gives nothing away.
    if (p.codeMisses >= limits_.roomCodeMissesPerPeer ||
        (addr && addr->misses >= limits_.roomCodeMissesPerAddress)) {
        Fail(id, NetOp::JoinByCode, NetFailure::InvalidOperation, "too many wrong room codes: wait a minute");
        return Refuse(id, p, NetRefusal::BadRoomCode, "too many wrong room codes");
    }
    Room* room = nullptr;
    for (const auto& each : rooms_) {
        // The test against 0 keeps a request for code 0 from landing in a room that has no code.
        // Whether the room is visible is not asked, since the code is the way into a hidden one.
        if (each->key == p.key && each->code != 0 && each->code == m.code) room = each.get();
    }
    if (!room && shared_) {
        if (auto owner = shared_->FindCode(p.key, m.code)) {
            SharedRoom there;
            there.address = owner->address;
            there.info.name = owner->room;
            return Redirect(id, NetOp::JoinByCode, there, m.code);
        }
    }
    if (!room) {
        // Only a code that matches nothing here or on another server counts as a miss. A right
        // code for a room that is closed or full costs nothing.
        ++p.codeMisses;
        if (addr) ++addr->misses;
        Fail(id, NetOp::JoinByCode, NetFailure::GameDoesNotExist, Format("no room with code {0}", m.code));
        return Refuse(id, p, NetRefusal::BadRoomCode, Format("code {0}", m.code));
    }
    if (!room->options.isOpen) return Fail(id, NetOp::JoinByCode, NetFailure::GameClosed, "the room is closed");
    if (int(room->members.size()) >= room->options.maxPlayers) {
        return Fail(id, NetOp::JoinByCode, NetFailure::GameFull, "the room is full");
    }
    EnterRoom(id, p, *room, Seat(*room), false);
}

void RoomServer::OnJoinRandom(NetPeerId id, Peer& p, WireReader& r) {
    JoinRandomMsg m;
    if (!ReadWhole(r, m)) return Refuse(id, p, NetRefusal::Malformed, "JoinRandom");
    if (p.room) return Fail(id, NetOp::JoinRandom, NetFailure::AlreadyInRoom, "already in a room");
    // Takes the first room that fits, oldest first, as rooms are appended on creation and keep
    // their order. A maxPlayers of 0 accepts any size and an empty filter matches any room.
    for (auto& room : rooms_) {
        const auto& o = room->options;
        if (room->key != p.key || !o.isOpen || !o.isVisible || int(room->members.size()) >= o.maxPlayers)
            continue;
        if (m.maxPlayers > 0 && o.maxPlayers != m.maxPlayers) continue;
        bool match = true;
        for (const auto& [key, value] : m.filter) {
            // Only what the lobby shows can be matched on.
            bool listed =
                std::find(o.lobbyProperties.begin(), o.lobbyProperties.end(), key) != o.lobbyProperties.end();
            auto it = o.customProperties.find(key);
            if (!listed || it == o.customProperties.end() || !(it->second == value)) {
                match = false;
                break;
            }
        }
        if (!match) continue;
        return EnterRoom(id, p, *room, Seat(*room), false);
    }
    // Then the other servers' rooms, by the same rules on what their lobby entries show; this
    // server's own come first, as they need no move.
    if (shared_) {
        for (const auto& other : shared_->Others(p.key)) {
            const RoomInfo& info = other.info;
            if (!info.isOpen || !other.isVisible || info.playerCount >= info.maxPlayers) continue;
            if (m.maxPlayers > 0 && info.maxPlayers != m.maxPlayers) continue;
            bool match = true;
            for (const auto& wanted : m.filter) {
                auto it = std::find_if(info.listed.begin(), info.listed.end(),
                                       [&](const auto& kv) { return kv.first == wanted.first; });
                if (it == info.listed.end() || !(it->second == wanted.second)) {
                    match = false;
                    break;
                }
            }
            if (match) return Redirect(id, NetOp::JoinRandom, other, 0);
        }
    }
    Fail(id, NetOp::JoinRandom, NetFailure::NoMatchFound, "no open room matches");
}

// The common last step of create, join and rejoin. It ties peer and member together, then sends
// the newcomer the state of the room, its token and the buffered frames, in that order. The member
// must already be in room.members, and any limits must have been checked.
void RoomServer::EnterRoom(NetPeerId id, Peer& p, Room& room, Member& m, bool rejoin) {
    m.peer = id;
    m.nickName = p.nickName;
    // Each entry gets a new token, so the one used for a rejoin is worthless afterwards.
    m.token = RejoinToken::Generate();
    p.room = &room;
    p.actor = m.actor;
    p.listPending = false;
    room.emptySince = -1;
    // A newcomer becomes master when there is none, or the one on record has gone or has no link.
    // The count comes before the index, as operator[] would otherwise create an empty member. A
    // master who rejoins keeps the role, because m.peer was set above.
    if (!room.master || !room.members.count(room.master) || !room.members[room.master].peer)
        room.master = m.actor;
    Note(false, Format("RoomServer: {0} {1} room \"{2}\"", Who(id, p), rejoin ? "rejoined" : "joined",
                       LogSafe(room.name)));

    JoinedRoomMsg j;
    j.roomName = room.name;
    j.actor = m.actor;
    j.master = room.master;
    j.maxPlayers = room.options.maxPlayers;
    j.isOpen = room.options.isOpen;
    j.isVisible = room.options.isVisible;
    j.roomProperties = room.options.customProperties;
    j.lobbyProperties = room.options.lobbyProperties;
    // The list includes the newcomer itself and the members without a link, who are marked as
    // inactive by peer == 0.
    for (const auto& [actor, mem] : room.members) {
        j.players.push_back(PlayerInfo{actor, mem.nickName, mem.peer == 0, mem.properties});
    }
    j.level = room.level;
    j.serverTime = now_;
    if (Build(NetOp::JoinedRoom, j).size() > limits_.maxMessageBytes) {
        // Too long for one message: each table (which always fits alone) goes first on its own,
        // the client applies them when JoinedRoom lands.
        if (!j.roomProperties.empty())
            SendTo(id, NetOp::JoinedRoomProperties, SetPropertiesMsg{0, 0, std::move(j.roomProperties)});
        j.roomProperties.clear();
        for (auto& player : j.players) {
            if (player.properties.empty()) continue;
            SendTo(id, NetOp::JoinedRoomProperties,
                   SetPropertiesMsg{0, player.actor, std::move(player.properties)});
            player.properties.clear();
        }
        // Built again because the SendTo calls above have overwritten out_. On either path out_
        // must hold JoinedRoom at this point, since the next line sends it.
        Build(NetOp::JoinedRoom, j);
    }
    SendFrame(id, out_);
    SendTo(id, NetOp::RejoinToken, RejoinTokenMsg{room.name, m.actor, m.token});
    Broadcast(
        room,
        Build(NetOp::PlayerEntered, PlayerEnteredMsg{PlayerInfo{m.actor, m.nickName, false, m.properties}}),
        m.actor);
    // What the room buffered, in the order it was sent.
    for (const auto& b : room.buffer) SendFrame(id, b.frame);
    RoomListChanged(room.key);
}

// Takes the link from a member but keeps the seat, with its properties, objects and buffered
// calls, for a rejoin. The peer is looked up before m.peer is cleared, and m.peer is cleared
// before the broadcast and the choice of master, so that neither still reaches for the lost link.
void RoomServer::Deactivate(Room& room, Member& m) {
    auto pit = peers_.find(m.peer);
    if (pit != peers_.end()) {
        pit->second.room = nullptr;
        pit->second.actor = 0;
    }
    m.peer = 0;
    m.inactiveSince = now_;
    Broadcast(room, Build(NetOp::PlayerLeft, PlayerLeftMsg{m.actor, true}), 0);
    if (room.master == m.actor) PickMaster(room);
    bool anyActive =
        std::any_of(room.members.begin(), room.members.end(), [](auto& kv) { return kv.second.peer; });
    if (!anyActive) room.emptySince = now_;
    RoomListChanged(room.key);
}

// The actor is passed by value for a reason: callers hand in p.actor, which is set to 0 a few
// lines down while the number is still needed.
void RoomServer::RemoveMember(Room& room, int actor) {
    auto it = room.members.find(actor);
    if (it == room.members.end()) return;
    if (NetPeerId peer = it->second.peer) {
        auto pit = peers_.find(peer);
        if (pit != peers_.end()) {
            pit->second.room = nullptr;
            pit->second.actor = 0;
        }
    }
    // Erased before the broadcasts below, so the member who leaves gets none of them. The objects
    // it owns are destroyed before PlayerLeft is sent.
    room.members.erase(it);
    // Its objects and everything it buffered go with it.
    std::vector<int> owned;
    for (const auto& [view, obj] : room.objects) {
        if (obj.owner == actor) owned.push_back(view);
    }
    for (int view : owned) DestroyObject(room, view, actor);
    // Only calls are removed here. The Instantiate frames of its own objects went with
    // DestroyObject; those it sent for room objects have owner 0 and stay, so later joiners still
    // see these objects.
    EraseBuffered(room, [&](const Buffered& b) { return b.sender == actor && b.op == NetOp::Rpc; });
    Broadcast(room, Build(NetOp::PlayerLeft, PlayerLeftMsg{actor, false}), 0);
    if (room.master == actor) PickMaster(room);
    bool anyActive =
        std::any_of(room.members.begin(), room.members.end(), [](auto& kv) { return kv.second.peer; });
    // Leaves a running count alone: if the last link went earlier, Deactivate has set emptySince,
    // and a seat that expires now must not prolong the life of the room.
    if (!anyActive && room.emptySince < 0) room.emptySince = now_;
    RoomListChanged(room.key);
}

// Members are sorted by actor number, so the lowest one with a link is chosen. If nobody is linked
// the master becomes 0 and nothing is sent; EnterRoom then gives the role to the next one in.
void RoomServer::PickMaster(Room& room) {
    int next = 0;
    for (const auto& [actor, m] : room.members) {
        if (m.peer) {
            next = actor;
            break;
        }
    }
    if (next == room.master) return;
    room.master = next;
    if (next) {
        Note(false, Format("RoomServer: actor {0} is now master of room \"{1}\"", next, LogSafe(room.name)));
        Broadcast(room, Build(NetOp::MasterSwitched, MasterSwitchedMsg{next}), 0);
    }
}

void RoomServer::DeleteRoom(Room* room) {
    Note(false, Format("RoomServer: room \"{0}\" closed", LogSafe(room->name)));
    // The room's buffer is not erased entry by entry, so its share is taken off the server's total
    // in one go. Without this, BufferFits would go on counting frames that no longer exist.
    bufferBytes_ -= room->bufferBytes;
    for (auto& [id, p] : peers_) {
        if (p.room == room) {
            p.room = nullptr;
            p.actor = 0;
        }
    }
    // A copy, because the room and its key are destroyed by the erase below, and RoomListChanged
    // needs the key once the room is out of rooms_.
    std::string key = room->key;
    if (shared_) {
        shared_->ReleaseName(key, room->name);
        if (room->code) shared_->ReleaseCode(key, room->code);
    }
    std::erase_if(rooms_, [&](const std::unique_ptr<Room>& r) { return r.get() == room; });
    RoomListChanged(key);
}

void RoomServer::RoomListChanged(const std::string& key) {
    if (shared_) sharedDirty_.push_back(key);
    for (auto& [id, p] : peers_) {
        if (p.inLobby && !p.room && p.key == key) p.listPending = true;
    }
}

void RoomServer::SendRoomList(NetPeerId id, Peer& p) {
    p.listPending = false;
    // Sets the earliest time for the next list. Changes until then only set listPending again, so
    // many of them end up in one message.
    p.nextListAt = now_ + limits_.roomListInterval;
    RoomListMsg list;
    for (const auto& room : rooms_) {
        if (room->key != p.key || !room->options.isVisible) continue;
        RoomInfo info;
        info.name = room->name;
        info.maxPlayers = room->options.maxPlayers;
        info.isOpen = room->options.isOpen;
        for (const auto& [a, m] : room->members) info.playerCount += m.peer ? 1 : 0;
        for (const auto& key : room->options.lobbyProperties) {
            auto it = room->options.customProperties.find(key);
            if (it != room->options.customProperties.end()) info.listed.emplace_back(key, it->second);
        }
        list.rooms.push_back(std::move(info));
    }
    if (shared_) {
        for (const auto& other : shared_->Others(p.key)) {
            if (other.isVisible) list.rooms.push_back(other.info);
        }
    }
    if (Build(NetOp::RoomList, list).size() <= limits_.maxMessageBytes) return SendFrame(id, out_);
    // Too long for one message: parts of whole rooms, each under the limit.
    const size_t room = limits_.maxMessageBytes - NetFrame::kHeaderBytes - 8;
    std::vector<std::pair<size_t, size_t>> parts;  // first room, count
    size_t bytes = 0;
    for (size_t i = 0; i < list.rooms.size(); ++i) {
        scratch_.clear();
        WireWriter w(scratch_);
        list.rooms[i].Write(w);
        // Fills a part until the next room would not fit. With 1000 bytes to spend and rooms of
        // 400, 500 and 300, the first part takes two rooms with 900 bytes, and the third opens a
        // new part at {2, 0}, which the count below makes {2, 1}.
        if (parts.empty() || bytes + scratch_.size() > room) {
            parts.emplace_back(i, 0);
            bytes = 0;
        }
        ++parts.back().second;
        bytes += scratch_.size();
    }
    RoomListPartMsg part;
    // Each part carries the total, which is why the rooms are measured and divided in one pass and
    // sent in a second.
    part.count = uint16_t(parts.size());
    for (size_t k = 0; k < parts.size(); ++k) {
        part.index = uint16_t(k);
        part.rooms.assign(
            std::make_move_iterator(list.rooms.begin() + std::ptrdiff_t(parts[k].first)),
            std::make_move_iterator(list.rooms.begin() + std::ptrdiff_t(parts[k].first + parts[k].second)));
        SendTo(id, NetOp::RoomListPart, part);
    }
}

size_t RoomServer::TableBytes(const PropertyTable& table) {
    scratch_.clear();
    WireWriter w(scratch_);
    w.Properties(table);
    return scratch_.size();
}

// Tests each property by its size on the wire, then the table as a whole. The text in why is
// written only when the answer is false, and OnCreate relies on that by testing whether it is
// empty. Both this and TableBytes overwrite scratch_.
bool RoomServer::TableFits(const PropertyTable& table, std::string* why) {
    for (const auto& [key, value] : table) {
        scratch_.clear();
        WireWriter w(scratch_);
        w.String(key);
        w.Value(NetValue::FromProperty(value));
        if (scratch_.size() > limits_.maxPropertyBytes) {
            *why = "property \"" + key + "\" is too large";
            return false;
        }
    }
    if (TableBytes(table) > limits_.maxTableBytes) {
        *why = "properties too large";
        return false;
    }
    return true;
}

// Must come before AddBuffered, which checks nothing. An account of 0 is the room itself and has
// no member limit. On false the refusal has already been made and may have closed the link, so the
// caller has to return without touching the peer or the room.
bool RoomServer::BufferFits(NetPeerId id, const Peer& p, const Room& room, int account, size_t bytes) {
    auto mine = room.bufferBytesOf.find(account);
    size_t memberBytes = mine == room.bufferBytesOf.end() ? 0 : mine->second;
    const char* what = nullptr;
    if (bufferBytes_ + bytes > limits_.maxBufferBytes) {
        what = "server";
    } else if (room.bufferBytes + bytes > limits_.maxRoomBufferBytes) {
        what = "room";
    } else if (account && memberBytes + bytes > limits_.maxMemberBufferBytes) {
        what = "member";
    }
    if (!what) return true;
    Refuse(id, p, NetRefusal::OverBudget, Format("{0} buffer", what));
    return false;
}

void RoomServer::AddBuffered(Room& room, Buffered b) {
    // Read before the frame is moved away at the end. The totals of the room, the account and the
    // server rise by the same amount here and fall by it in EraseBuffered.
    size_t bytes = b.frame.size();
    room.bufferBytes += bytes;
    room.bufferBytesOf[b.account] += bytes;
    bufferBytes_ += bytes;
    room.buffer.push_back(std::move(b));
}

// The one way to drop single frames, because it takes their bytes off all three totals. The frames
// that stay keep their order, which EnterRoom needs when it replays them. An account that reaches
// 0 is erased, so departed members leave no entries behind.
template <class Pred>
void RoomServer::EraseBuffered(Room& room, Pred pred) {
    std::erase_if(room.buffer, [&](const Buffered& b) {
        if (!pred(b)) return false;
        room.bufferBytes -= b.frame.size();
        bufferBytes_ -= b.frame.size();
        auto it = room.bufferBytesOf.find(b.account);
        if ((it->second -= b.frame.size()) == 0) room.bufferBytesOf.erase(it);
        return true;
    });
}

bool RoomServer::ControlsView(const Room& room, int actor, int viewId) const {
    auto it = room.objects.find(viewId);
    // Not instantiated through the room: a scene view (the room's), or an id from an actor's own
    // range that the client gave an object of its own (a pooled projectile).
    int owner = it != room.objects.end() ? it->second.owner
                                         : (viewId < kViewsPerActor ? 0 : viewId / kViewsPerActor);
    // An owner on record comes before the arithmetic. For other ids, with a kViewsPerActor of
    // 1000, view 3007 belongs to actor 3 and view 12 to the room. What belongs to the room is
    // controlled by its master.
    if (owner < 0) return false;
    return owner == actor || (owner == 0 && room.master == actor);
}

// --- room operations ---

void RoomServer::OnSetProperties(NetPeerId id, Peer& p, Room& room, WireReader& r) {
    SetPropertiesMsg m;
    if (!ReadWhole(r, m)) return Refuse(id, p, NetRefusal::Malformed, "SetProperties");
    // A targetActor of 0 means the room's own table, which only the master may write; any other
    // value must be the sender's own number.
    if (m.targetActor == 0 && room.master != p.actor) {
        return Refuse(id, p, NetRefusal::NotMaster, "room properties");
    }
    if (m.targetActor != 0 && m.targetActor != p.actor) {
        return Refuse(id, p, NetRefusal::ForeignProperties, Format("actor {0}", m.targetActor));
    }
    // The room code is the server's: a member writing it could take another room's code.
    if (m.targetActor == 0 && !room.options.codeProperty.empty() && m.properties.count(room.options.codeProperty)) {
        return Refuse(id, p, NetRefusal::ForeignProperties, "the room code");
    }
    PropertyTable& target = m.targetActor ? room.members[p.actor].properties : room.options.customProperties;
    size_t added = 0;
    // Only new keys make the table grow. With 18 properties held and 5 sent, of which 3 exist
    // already, added is 2 and the table would have 20.
    for (const auto& kv : m.properties) added += target.count(kv.first) ? 0 : 1;
    if (target.size() + added > size_t(limits_.maxPropertiesPerTable)) {
        return Refuse(id, p, NetRefusal::Limit, "properties");
    }
    {
        // The change is tried on a copy, so a refusal leaves the real table as it was and either
        // all the sent properties are applied or none.
        PropertyTable merged = target;
        for (const auto& [key, value] : m.properties) merged.insert_or_assign(key, value);
        std::string why;
        if (!TableFits(merged, &why)) return Refuse(id, p, NetRefusal::Limit, why);
    }
    bool listedChanged = false;
    for (auto& [key, value] : m.properties) {
        if (!m.targetActor) {
            const auto& listed = room.options.lobbyProperties;
            listedChanged |= std::find(listed.begin(), listed.end(), key) != listed.end();
        }
        target.insert_or_assign(key, value);
    }
    // The server fills in the sender itself, whatever the client wrote there, as the other relayed
    // operations do. The message goes to everyone, the sender included.
    m.sender = p.actor;
    Broadcast(room, Build(NetOp::PropertiesChanged, m), 0);
    if (listedChanged) RoomListChanged(room.key);
}

void RoomServer::OnRpc(NetPeerId id, Peer& p, Room& room, WireReader& r) {
    // rpc_ is reused from call to call, and frame below refers to out_. Nothing between the Build
    // and the last send may build another message.
    RpcMsg& m = rpc_;
    if (!ReadWhole(r, m)) return Refuse(id, p, NetRefusal::Malformed, "Rpc");
    m.sender = p.actor;
    m.serverTime = now_;
    const auto& frame = Build(NetOp::Rpc, m);
    switch (m.target) {
        case RpcTarget::All:
        case RpcTarget::Others:
            // The caller gets no copy for All, just as for Others; AllViaServer is the target that
            // sends the call back to it too.
            return Broadcast(room, frame, p.actor);
        case RpcTarget::AllViaServer:
            return Broadcast(room, frame, 0);
        case RpcTarget::MasterClient: {
            auto it = room.members.find(room.master);
            // If the caller is the master itself, or no master is linked, the call is dropped
            // without a refusal.
            if (room.master != p.actor && it != room.members.end() && it->second.peer)
                SendFrame(it->second.peer, frame);
            return;
        }
        case RpcTarget::Player: {
            auto it = room.members.find(m.targetActor);
            if (it == room.members.end() || !it->second.peer) {
                return Refuse(id, p, NetRefusal::BadTarget, Format("actor {0}", m.targetActor));
            }
            if (m.targetActor != p.actor) SendFrame(it->second.peer, frame);
            return;
        }
        case RpcTarget::AllBuffered: {
            if (int(room.buffer.size()) >= limits_.maxBufferedPerRoom) {
                return Refuse(id, p, NetRefusal::Limit, "buffered calls");
            }
            if (!BufferFits(id, p, room, p.actor, frame.size())) return;
            // Stores a copy of the frame, charged to the sender, so that EnterRoom can replay it
            // after out_ has been overwritten.
            AddBuffered(room, Buffered{NetOp::Rpc, p.actor, m.viewId, frame, p.actor});
            return Broadcast(room, frame, p.actor);
        }
        case RpcTarget::Count:
            return;
    }
}

void RoomServer::OnInstantiate(NetPeerId id, Peer& p, Room& room, WireReader& r) {
    InstantiateMsg m;
    if (!ReadWhole(r, m)) return Refuse(id, p, NetRefusal::Malformed, "Instantiate");
    // Room objects take views from kRoomObjectMin up to kViewsPerActor, and only the master may
    // make them. Others must come from the sender's own range: with a kViewsPerActor of 1000,
    // actor 3 may use 3001 to 3999, while 3000 is refused because its remainder is 0.
    if (m.roomObject) {
        if (room.master != p.actor) return Refuse(id, p, NetRefusal::NotMaster, "room object");
        if (m.viewId < kRoomObjectMin || m.viewId >= kViewsPerActor) {
            return Refuse(id, p, NetRefusal::BadView, Format("room object view {0}", m.viewId));
        }
    } else if (m.viewId / kViewsPerActor != p.actor || m.viewId % kViewsPerActor == 0) {
        return Refuse(id, p, NetRefusal::BadView, Format("view {0}", m.viewId));
    }
    if (room.objects.count(m.viewId))
        return Refuse(id, p, NetRefusal::BadView, Format("view {0} taken", m.viewId));
    if (int(room.objects.size()) >= limits_.maxObjectsPerRoom ||
        int(room.buffer.size()) >= limits_.maxBufferedPerRoom) {
        return Refuse(id, p, NetRefusal::Limit, "objects");
    }
    m.sender = p.actor;
    // Owner 0 gives the object to the room: it outlives the member who made it, and its frame is
    // not charged to that member.
    m.owner = m.roomObject ? 0 : p.actor;
    m.serverTime = now_;
    const auto& frame = Build(NetOp::Instantiate, m);
    // The budget is tested before the object is recorded, so a refusal leaves no object behind
    // whose frame later joiners would never get.
    if (!BufferFits(id, p, room, m.owner, frame.size())) return;
    room.objects[m.viewId] = Object{m.owner, p.actor};
    AddBuffered(room, Buffered{NetOp::Instantiate, p.actor, m.viewId, frame, m.owner});
    Broadcast(room, frame, p.actor);
}

void RoomServer::DestroyObject(Room& room, int viewId, int sender) {
    room.objects.erase(viewId);
    // Takes out the Instantiate frame together with the calls made on that view, so a later joiner
    // does not see the object appear or receive calls for it.
    EraseBuffered(room, [&](const Buffered& b) { return b.viewId == viewId; });
    Broadcast(room, Build(NetOp::Destroy, DestroyMsg{sender, viewId}), sender);
}

void RoomServer::OnDestroy(NetPeerId id, Peer& p, Room& room, WireReader& r) {
    DestroyMsg m;
    if (!ReadWhole(r, m)) return Refuse(id, p, NetRefusal::Malformed, "Destroy");
    // Only objects made through the room can be destroyed here. An id that ControlsView would
    // grant by arithmetic alone is refused as a bad view.
    if (!room.objects.count(m.viewId))
        return Refuse(id, p, NetRefusal::BadView, Format("view {0}", m.viewId));
    if (!ControlsView(room, p.actor, m.viewId))
        return Refuse(id, p, NetRefusal::NotOwner, Format("view {0}", m.viewId));
    DestroyObject(room, m.viewId, p.actor);
}

void RoomServer::OnDestroyAll(NetPeerId id, Peer& p, Room& room) {
    if (room.master != p.actor) return Refuse(id, p, NetRefusal::NotMaster, "destroy all");
    room.objects.clear();
    EraseBuffered(room, [](const Buffered&) { return true; });
    Broadcast(room, Build(NetOp::DestroyAll, DestroyMsg{p.actor, 0}), p.actor);
}

void RoomServer::OnRemoveBuffered(NetPeerId id, Peer& p, Room& room, WireReader& r) {
    RemoveBufferedMsg m;
    if (!ReadWhole(r, m)) return Refuse(id, p, NetRefusal::Malformed, "RemoveBuffered");
    // View 0 clears the caller's own calls on all views. For any other view the calls of every
    // sender go, provided the caller controls it. Instantiate frames stay in both cases, so the
    // object still appears for later joiners.
    if (m.viewId == 0) {
        EraseBuffered(room, [&](const Buffered& b) { return b.op == NetOp::Rpc && b.sender == p.actor; });
        return;
    }
    if (!ControlsView(room, p.actor, m.viewId))
        return Refuse(id, p, NetRefusal::NotOwner, Format("view {0}", m.viewId));
    EraseBuffered(room, [&](const Buffered& b) { return b.op == NetOp::Rpc && b.viewId == m.viewId; });
}

void RoomServer::OnStream(NetPeerId id, Peer& p, Room& room, WireReader& r) {
    StreamMsg& m = stream_;
    if (!ReadWhole(r, m)) return Refuse(id, p, NetRefusal::Malformed, "Stream");
    if (!ControlsView(room, p.actor, m.viewId))
        return Refuse(id, p, NetRefusal::NotOwner, Format("view {0}", m.viewId));
    m.sender = p.actor;
    // Sent unreliably and not buffered: under a full queue the update is simply dropped, and the
    // peer is not marked as overloaded.
    Broadcast(room, Build(NetOp::Stream, m), p.actor, NetChannel::Unreliable);
}

void RoomServer::OnLoadLevel(NetPeerId id, Peer& p, Room& room, WireReader& r) {
    LoadLevelMsg m;
    if (!ReadWhole(r, m)) return Refuse(id, p, NetRefusal::Malformed, "LoadLevel");
    if (room.master != p.actor) return Refuse(id, p, NetRefusal::NotMaster, "scene load");
    // Kept so that EnterRoom can tell later joiners which level the room is in; the message itself
    // is not buffered.
    room.level = m.scene;
    m.sender = p.actor;
    Broadcast(room, Build(NetOp::LoadLevel, m), p.actor);
}

int RoomServer::VoiceTeam(const Member& m) const {
    auto it = m.properties.find(limits_.voiceTeamProperty);
    if (it == m.properties.end()) return 0;
    // A team must fit the one byte that carries the group: 300 would turn into 44, and 256 into 0,
    // which addresses the whole room. A value out of range, or one that is not an int, counts as
    // no team.
    if (const int* v = std::get_if<int>(&it->second)) return *v > 0 && *v < 256 ? *v : 0;
    return 0;
}

// The listeners of a team packet are read from the members' teams as they stand now, so a member
// who switched sides hears its new team from the next packet on, and its old team no more.
void RoomServer::OnVoice(NetPeerId id, Peer& p, Room& room, WireReader& r) {
    VoiceMsg& m = voice_;
    if (!ReadWhole(r, m)) return Refuse(id, p, NetRefusal::Malformed, "Voice");
    // A token bucket per peer: voice is 50 packets a second; a flood is dropped, not relayed.
    if (p.voiceTokens < 0) {
        p.voiceTokens = limits_.voiceBurst;
        p.voiceAt = now_;
    }
    // The bucket refills with time up to voiceBurst. At 100 tokens a second and a burst of 20, 3
    // tokens become 8 after 0.05 seconds, and after a whole second they stop at 20. A token is
    // taken only when there is at least one, so the count does not fall below 0 again and start a
    // fresh bucket.
    p.voiceTokens = std::min(limits_.voiceBurst, p.voiceTokens + (now_ - p.voiceAt) * limits_.voicePacketsPerSecond);
    p.voiceAt = now_;
    if (p.voiceTokens < 1) {
        // Only counted, with no strike, so a talker who sends too fast loses packets but not the
        // link.
        ++voiceDropped_;
        return;
    }
    p.voiceTokens -= 1;
    auto self = room.members.find(p.actor);
    if (self == room.members.end()) return;
    m.sender = p.actor;
    if (m.group == 0) {
        ++voiceRelayed_;
        return Broadcast(room, Build(NetOp::Voice, m), p.actor, NetChannel::Unreliable);
    }
    const int team = VoiceTeam(self->second);
    // Without this test a sender with no team would match every other member without one, as
    // VoiceTeam gives 0 for them all.
    if (team == 0) {
        ++voiceDropped_;
        return;
    }
    // Any group other than 0 just means "my team": the number the client sent is replaced by its
    // own team, so it cannot address another one.
    m.group = uint8_t(team);
    ++voiceRelayed_;
    const std::vector<uint8_t>& frame = Build(NetOp::Voice, m);
    for (const auto& [actor, member] : room.members) {
        if (member.peer && actor != p.actor && VoiceTeam(member) == team) SendFrame(member.peer, frame, NetChannel::Unreliable);
    }
}

}  // namespace plat
