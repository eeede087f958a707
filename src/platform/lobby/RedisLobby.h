#pragma once
// The shared lobby kept in Redis. Under the game version and region each server keeps one entry
// holding all its rooms (set at once when they change, written again at every heartbeat with a
// time to live, so a server that dies drops out within it) and is named in the key's set of
// servers; room names and codes are keys of their own, claimed atomically by a server and held
// with the same time to live. Entries that do not read as this format, version and region are
// ignored. When Redis goes away the lobby holds only this server's rooms and every claim is
// granted; it tries again once a heartbeat and publishes everything when Redis is back.
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/lobby/RedisClient.h"
#include "platform/net/SharedLobby.h"

namespace plat {

class RedisLobby : public SharedLobby {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 6379;
        std::string publicAddress;  // "host:port" clients reach this server at
        double heartbeat = 1;       // seconds
        double ttl = 3;             // seconds an entry or claim outlives its last heartbeat
        int timeoutMs = 200;        // per connect and per command round trip
        std::string password;       // Redis's requirepass; empty: none
    };
    // The entry format; a different one is not read.
    static constexpr uint8_t kFormat = 1;

    explicit RedisLobby(Options options);
    ~RedisLobby() override;
    // The first connection; false (with the reason in lastError) when Redis is down. The lobby
    // keeps trying at each heartbeat either way.
    bool Start();
    const std::string& lastError() const { return redis_.lastError(); }
    long long commandsSent() const { return redis_.commandsSent(); }
    // Entries of other servers that were not read (another format, version or region).
    int ignoredEntries() const { return ignored_; }

    std::vector<std::string> Update(double now) override;
    bool online() const override { return redis_.connected(); }
    void Publish(const std::string& key, std::vector<SharedRoom> rooms) override;
    const std::vector<SharedRoom>& Others(const std::string& key) override;
    bool ClaimName(const std::string& key, const std::string& name) override;
    void ReleaseName(const std::string& key, const std::string& name) override;
    bool ClaimCode(const std::string& key, int code, const std::string& room) override;
    void ReleaseCode(const std::string& key, int code) override;
    std::optional<CodeOwner> FindCode(const std::string& key, int code) override;

    // The Redis key prefix of a lobby key (version "\n" region), and an entry for it.
    static std::string Prefix(const std::string& key);
    static std::string EncodeEntry(const std::string& key, const std::string& address,
                                   const std::vector<SharedRoom>& rooms);
    // False when the entry is not one of this format for this key and server.
    static bool DecodeEntry(const std::string& entry, const std::string& key, const std::string& address,
                            std::vector<SharedRoom>& rooms);

private:
    struct Watched {
        std::vector<SharedRoom> rooms;
        std::string signature;  // the entries as read, to tell a change
        double askedAt = 0;
    };
    bool Run(const std::vector<std::vector<std::string>>& commands);
    void GoOffline(std::vector<std::string>& changed);
    void Beat(std::vector<std::string>& changed);
    bool Claim(const std::string& redisKey, const std::string& value);
    void Release(const std::string& redisKey);

    Options o_;
    RedisClient redis_;
    double now_ = 0, nextBeat_ = 0, nextRetry_ = 0;
    bool toldDown_ = false;
    std::map<std::string, std::string> published_;  // key: entry
    std::set<std::string> dirty_, withdrawn_;
    std::map<std::string, Watched> watched_;
    std::map<std::string, std::string> claims_;  // Redis key: value
    std::set<std::string> ignoredFrom_;
    std::vector<std::string> changed_;  // found between updates, reported at the next
    int ignored_ = 0;
    std::vector<RedisClient::Reply> replies_;
    static const std::vector<SharedRoom> kNone;
};

}  // namespace plat
