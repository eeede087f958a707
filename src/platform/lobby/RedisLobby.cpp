/*
 * Turns lobby calls into batches of Redis commands and keeps local copies of this server's entries
 * and claims, so they can be written again after a lost link. Publish only encodes rooms and marks
 * the key dirty; Update, called regularly with the current time, flushes dirty keys or, when a
 * heartbeat is due, lets Beat rewrite everything and read the other servers. Claims, releases and
 * code lookups go to Redis immediately when it is connected. The batches share replies_, so a
 * reply has to be used before the next batch runs.
 */
#include "platform/lobby/RedisLobby.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/net/WireReader.h"
#include "platform/net/WireWriter.h"

namespace plat {

namespace {

// First field of an entry; DecodeEntry compares it before reading anything else.
constexpr const char* kMagic = "korvane-lobby";
// Rooms of a key nobody asked about for this long are no longer read.
constexpr double kWatchSeconds = 30;

// Takes the claim when it is free or already ours (then refreshes it).
constexpr const char* kClaimScript =
    "local v = redis.call('GET', KEYS[1]) "
    "if v == false then redis.call('SET', KEYS[1], ARGV[1], 'PX', ARGV[2]) return 1 end "
    "if v == ARGV[1] then redis.call('PEXPIRE', KEYS[1], ARGV[2]) return 1 end "
    "return 0";
// Deletes the claim only while it still holds our value. A claim of ours that ran out may since
// have been taken by another server, and a plain DEL would remove that one.
constexpr const char* kReleaseScript =
    "if redis.call('GET', KEYS[1]) == ARGV[1] then return redis.call('DEL', KEYS[1]) end return 0";

// Splits at the first newline: "1.2\neu" gives version "1.2" and region "eu". Without a newline
// the whole key is the version and the region is empty.
void SplitKey(const std::string& key, std::string& version, std::string& region) {
    const size_t nl = key.find('\n');
    version = key.substr(0, nl);
    region = nl == std::string::npos ? std::string() : key.substr(nl + 1);
}

}  // namespace

const std::vector<SharedRoom> RedisLobby::kNone;

// o_ is declared before redis_, so it already holds the options when the client is built from
// them.
RedisLobby::RedisLobby(Options options) : o_(std::move(options)), redis_(o_.host, o_.port, o_.timeoutMs, o_.password) {}

// Without a connection nothing is sent, and the entries and claims simply run out in Redis.
RedisLobby::~RedisLobby() {
    if (!redis_.connected()) return;
    // Out of the lobby at once rather than at the end of the time to live.
    std::vector<std::vector<std::string>> cmds;
    for (const auto& [key, entry] : published_) {
        cmds.push_back({"DEL", Prefix(key) + ":server:" + o_.publicAddress});
        cmds.push_back({"SREM", Prefix(key) + ":servers", o_.publicAddress});
    }
    // Claims go through the release script, so one that has passed to another server is left
    // alone.
    for (const auto& [k, v] : claims_) cmds.push_back({"EVAL", kReleaseScript, "1", k, v});
    if (!cmds.empty()) redis_.Run(cmds, replies_);
}

// For "1.2\neu" the prefix ends in ":1:1.2:eu". The format number is part of it, so servers
// writing different formats never share keys.
std::string RedisLobby::Prefix(const std::string& key) {
    std::string version, region;
    SplitKey(key, version, region);
    return "korvane:lobby:" + std::to_string(kFormat) + ":" + version + ":" + region;
}

// The order of the fields is the format: DecodeEntry reads them in exactly this sequence, so a
// change here needs the same change there and a new kFormat.
std::string RedisLobby::EncodeEntry(const std::string& key, const std::string& address,
                                    const std::vector<SharedRoom>& rooms) {
    std::string version, region;
    SplitKey(key, version, region);
    std::vector<uint8_t> bytes;
    WireWriter w(bytes);
    w.String(kMagic);
    w.U8(kFormat);
    w.String(version);
    w.String(region);
    w.String(address);
    w.U32(uint32_t(rooms.size()));
    for (const auto& r : rooms) {
        r.info.Write(w);
        w.Bool(r.isVisible);
        w.I32(r.code);
    }
    return std::string(bytes.begin(), bytes.end());
}

// On false, rooms may be left partly filled, so the caller has to discard it, as Beat does with
// its local list.
bool RedisLobby::DecodeEntry(const std::string& entry, const std::string& key, const std::string& address,
                             std::vector<SharedRoom>& rooms) {
    std::string version, region;
    SplitKey(key, version, region);
    WireReader r(reinterpret_cast<const uint8_t*>(entry.data()), entry.size());
    std::string magic, v, g, a;
    uint8_t format = 0;
    uint32_t n = 0;
    // The && chain stops at the first field that fails to read or match, so the room count is
    // reached only when format, version, region and address all agree.
    if (!(r.String(magic, 64) && magic == kMagic && r.U8(format) && format == kFormat && r.String(v, 256) &&
          v == version && r.String(g, 256) && g == region && r.String(a, 256) && a == address &&
          r.Count(n, 22)))
        return false;
    rooms.clear();
    rooms.resize(n);
    for (auto& room : rooms) {
        if (!(room.info.Read(r) && r.Bool(room.isVisible) && r.I32(room.code))) return false;
        room.address = address;
    }
    // Bytes left over after the last room also reject the entry.
    return r.AtEnd();
}

// A failure here is not final: nextRetry_ is still 0, so Update tries again at its first call.
bool RedisLobby::Start() {
    if (redis_.Connect()) {
        Log::Info("RedisLobby: sharing the lobby through Redis at " + redis_.endpoint() + " as " +
                  o_.publicAddress);
        return true;
    }
    toldDown_ = true;
    return false;
}

// An empty batch counts as success and leaves replies_ as it was, so callers need not check for
// one first.
bool RedisLobby::Run(const std::vector<std::vector<std::string>>& commands) {
    return commands.empty() || redis_.Run(commands, replies_);
}

// Drops the other servers' rooms and reports each key that had some. published_ and claims_ are
// kept, because the first Beat after reconnecting sends them again.
void RedisLobby::GoOffline(std::vector<std::string>& changed) {
    Log::Warning("RedisLobby: Redis at " + redis_.endpoint() + " went away (" + redis_.lastError() +
                 "): rooms keep playing, the lobby lists this server's rooms only until it is back");
    redis_.Close();
    toldDown_ = true;
    nextRetry_ = now_ + o_.heartbeat;
    for (auto& [key, w] : watched_) {
        if (!w.rooms.empty()) changed.push_back(key);
        w.rooms.clear();
        // With the signature cleared, the same entries read after a reconnect count as a change
        // and fill rooms again.
        w.signature.clear();
    }
}

// Returns the keys whose list of other servers' rooms changed, including those found by Claim or
// FindCode since the last call.
std::vector<std::string> RedisLobby::Update(double now) {
    now_ = now;
    std::vector<std::string> changed;
    changed.swap(changed_);
    if (!redis_.connected()) {
        if (now < nextRetry_) return changed;
        // Set before connecting, so a failed attempt also waits a heartbeat; Connect blocks, and
        // trying on every update would stall the caller each time.
        nextRetry_ = now + o_.heartbeat;
        if (!redis_.Connect()) return changed;
        Log::Info("RedisLobby: Redis at " + redis_.endpoint() + " is back: the lobby is shared again");
        toldDown_ = false;
        // Makes the heartbeat due in this same call, which skips the dirty flush below and writes
        // all entries and claims again.
        nextBeat_ = now;
    }
    // Redis takes PX and PEXPIRE in milliseconds: a ttl of 3 seconds becomes "3000".
    const std::string ttl = std::to_string(int(o_.ttl * 1000));
    // Only needed between heartbeats, since Beat handles the dirty keys itself.
    if (!dirty_.empty() && now < nextBeat_) {
        std::vector<std::vector<std::string>> cmds;
        for (const auto& key : dirty_) {
            const std::string prefix = Prefix(key);
            auto it = published_.find(key);
            if (it != published_.end()) {
                cmds.push_back({"SET", prefix + ":server:" + o_.publicAddress, it->second, "PX", ttl});
                cmds.push_back({"SADD", prefix + ":servers", o_.publicAddress});
                cmds.push_back({"PEXPIRE", prefix + ":servers", ttl});
            } else {
                cmds.push_back({"DEL", prefix + ":server:" + o_.publicAddress});
                cmds.push_back({"SREM", prefix + ":servers", o_.publicAddress});
            }
        }
        // Cleared even if the batch then fails: published entries are sent again on reconnect, and
        // withdrawn ones run out with their time to live.
        dirty_.clear();
        if (!Run(cmds)) GoOffline(changed);
    }
    if (redis_.connected() && now >= nextBeat_) {
        nextBeat_ = now + o_.heartbeat;
        Beat(changed);
    }
    return changed;
}

// Works in two round trips: the first writes entries, renews claims and lists the servers of each
// watched key, the second fetches those servers' entries. A third follows only when there are
// expired servers to remove.
void RedisLobby::Beat(std::vector<std::string>& changed) {
    const std::string ttl = std::to_string(int(o_.ttl * 1000));
    std::vector<std::vector<std::string>> cmds;
    for (const auto& [key, entry] : published_) {
        const std::string prefix = Prefix(key);
        cmds.push_back({"SET", prefix + ":server:" + o_.publicAddress, entry, "PX", ttl});
        cmds.push_back({"SADD", prefix + ":servers", o_.publicAddress});
        cmds.push_back({"PEXPIRE", prefix + ":servers", ttl});
    }
    for (const auto& key : dirty_) {
        // Keys still published were written above; what remains are withdrawals.
        if (published_.count(key)) continue;
        cmds.push_back({"DEL", Prefix(key) + ":server:" + o_.publicAddress});
        cmds.push_back({"SREM", Prefix(key) + ":servers", o_.publicAddress});
    }
    dirty_.clear();
    // Replies come back in command order, so these two offsets find them again. Two published
    // keys, no withdrawals and one claim give firstClaim 6 and firstRead 7.
    const size_t firstClaim = cmds.size();
    for (const auto& [k, v] : claims_) cmds.push_back({"EVAL", kClaimScript, "1", k, v, ttl});
    // Has to happen before the reads are queued: the later loop walks watched_ again and expects
    // one reply per key in the same order.
    std::erase_if(watched_, [&](const auto& kv) { return now_ - kv.second.askedAt > kWatchSeconds; });
    const size_t firstRead = cmds.size();
    for (const auto& [key, w] : watched_) cmds.push_back({"SMEMBERS", Prefix(key) + ":servers"});
    if (!Run(cmds)) return GoOffline(changed);
    {
        size_t i = firstClaim;
        for (const auto& [k, v] : claims_) {
            if (replies_[i].type == RedisClient::Reply::Type::Integer && replies_[i].integer == 0)
                Log::Warning("RedisLobby: another server took " + k + " while Redis was away");
            ++i;
        }
    }
    // The entries of every server named in each set, in a second round trip.
    std::vector<std::pair<std::string, std::vector<std::string>>> servers;  // key, addresses
    cmds.clear();
    size_t i = firstRead;
    for (const auto& [key, w] : watched_) {
        std::vector<std::string> addresses;
        for (const auto& e : replies_[i++].elements) {
            // Our own entry is skipped, as the lists hold other servers' rooms only.
            if (e.text != o_.publicAddress) addresses.push_back(e.text);
        }
        std::vector<std::string> mget{"MGET"};
        for (const auto& a : addresses) mget.push_back(Prefix(key) + ":server:" + a);
        // MGET without keys is an error in Redis. A harmless command takes its place, so that
        // reply k still belongs to servers[k].
        if (addresses.empty()) mget = {"ECHO", ""};
        cmds.push_back(std::move(mget));
        servers.emplace_back(key, std::move(addresses));
    }
    if (!Run(cmds)) return GoOffline(changed);
    std::vector<std::vector<std::string>> stale;
    for (size_t k = 0; k < servers.size(); ++k) {
        const auto& [key, addresses] = servers[k];
        Watched& w = watched_[key];
        std::vector<SharedRoom> rooms;
        std::string signature;
        for (size_t a = 0; a < addresses.size(); ++a) {
            // An element missing from the reply becomes a default Nil reply and is treated like an
            // expired entry.
            const auto& reply = replies_[k].elements.size() > a ? replies_[k].elements[a] : RedisClient::Reply{};
            if (reply.type != RedisClient::Reply::Type::String) {
                // Its entry ran out: the server is gone.
                stale.push_back({"SREM", Prefix(key) + ":servers", addresses[a]});
                continue;
            }
            std::vector<SharedRoom> theirs;
            if (!DecodeEntry(reply.text, key, addresses[a], theirs)) {
                ++ignored_;
                // Every unreadable entry is counted at every heartbeat, but each address is logged
                // only once.
                if (ignoredFrom_.insert(addresses[a]).second)
                    Log::Warning("RedisLobby: ignored the entry of " + addresses[a] +
                                 ": another format, version or region");
                continue;
            }
            // The raw entries joined in reply order. Redis promises no order for set members, so
            // the same entries in another order also count as a change.
            signature += reply.text;
            for (auto& r : theirs) rooms.push_back(std::move(r));
        }
        if (signature != w.signature) {
            w.signature = std::move(signature);
            w.rooms = std::move(rooms);
            changed.push_back(key);
        }
    }
    if (!Run(stale)) GoOffline(changed);
}

// Sends nothing itself; the next Update does. An empty list withdraws the entry, and withdrawing a
// key that was never published does nothing.
void RedisLobby::Publish(const std::string& key, std::vector<SharedRoom> rooms) {
    if (rooms.empty()) {
        if (published_.erase(key)) dirty_.insert(key);
        return;
    }
    std::string entry = EncodeEntry(key, o_.publicAddress, rooms);
    auto& slot = published_[key];
    // Unchanged rooms cost no extra write, as the heartbeat renews the time to live anyway.
    if (slot == entry) return;
    slot = std::move(entry);
    dirty_.insert(key);
}

// The first call for a key returns an empty list and starts the watch; the rooms arrive with a
// later Update. The reference points into watched_, so a later Update may change the list or drop
// it once the key goes unasked for too long.
const std::vector<SharedRoom>& RedisLobby::Others(const std::string& key) {
    auto it = watched_.find(key);
    if (it == watched_.end()) {
        it = watched_.emplace(key, Watched{}).first;
        // Read at the next update rather than a heartbeat later.
        nextBeat_ = std::min(nextBeat_, now_);
    }
    it->second.askedAt = now_;
    return it->second.rooms;
}

// The claim is recorded before Redis is asked, so one granted while offline is sent by the next
// Beat. Only an answer other than 1 takes it back.
bool RedisLobby::Claim(const std::string& redisKey, const std::string& value) {
    claims_[redisKey] = value;
    if (!redis_.connected()) return true;
    if (!redis_.Run({{"EVAL", kClaimScript, "1", redisKey, value, std::to_string(int(o_.ttl * 1000))}},
                    replies_)) {
        // Outside Update there is no list to return, so the affected keys wait in changed_.
        GoOffline(changed_);
        return true;
    }
    if (replies_[0].type == RedisClient::Reply::Type::Integer && replies_[0].integer == 1) return true;
    claims_.erase(redisKey);
    return false;
}

// Acts only on claims this server holds. While offline it just forgets the claim, which then runs
// out because Beat no longer renews it.
void RedisLobby::Release(const std::string& redisKey) {
    auto it = claims_.find(redisKey);
    if (it == claims_.end()) return;
    if (redis_.connected()) redis_.Run({{"EVAL", kReleaseScript, "1", redisKey, it->second}}, replies_);
    claims_.erase(it);
}

bool RedisLobby::ClaimName(const std::string& key, const std::string& name) {
    return Claim(Prefix(key) + ":name:" + name, o_.publicAddress);
}

void RedisLobby::ReleaseName(const std::string& key, const std::string& name) {
    Release(Prefix(key) + ":name:" + name);
}

bool RedisLobby::ClaimCode(const std::string& key, int code, const std::string& room) {
    // The value is address, newline, room, which FindCode splits again.
    return Claim(Prefix(key) + ":code:" + std::to_string(code), o_.publicAddress + "\n" + room);
}

void RedisLobby::ReleaseCode(const std::string& key, int code) {
    Release(Prefix(key) + ":code:" + std::to_string(code));
}

// Finds codes held by other servers only; one of our own gives nullopt, as do an unknown code and
// a lost link.
std::optional<SharedLobby::CodeOwner> RedisLobby::FindCode(const std::string& key, int code) {
    if (!redis_.connected()) return std::nullopt;
    if (!redis_.Run({{"GET", Prefix(key) + ":code:" + std::to_string(code)}}, replies_)) {
        GoOffline(changed_);
        return std::nullopt;
    }
    const std::string& v = replies_[0].text;
    const size_t nl = v.find('\n');
    if (replies_[0].type != RedisClient::Reply::Type::String || nl == std::string::npos) return std::nullopt;
    // "hostA:7000\nDen" splits at index 10 into "hostA:7000" and "Den". Both are copies, so they
    // outlive replies_.
    CodeOwner owner{v.substr(0, nl), v.substr(nl + 1)};
    if (owner.address == o_.publicAddress) return std::nullopt;
    return owner;
}

}  // namespace plat
