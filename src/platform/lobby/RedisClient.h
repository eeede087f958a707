#pragma once
// One blocking connection to a Redis server with short time limits, so a Redis that is slow or
// gone costs the caller milliseconds. The client library's header stays in the .cpp.
#include <memory>
#include <string>
#include <vector>

namespace plat {

class RedisClient {
public:
    struct Reply {
        enum class Type { Nil, Integer, String, Array, Status, Error };
        Type type = Type::Nil;
        long long integer = 0;
        std::string text;  // a string, a status or an error
        std::vector<Reply> elements;
    };

    // With a password, each connection begins with AUTH; without one it is checked with PING, so
    // a Redis that wants a password is refused at connect rather than at the first write.
    RedisClient(std::string host, int port, int timeoutMs, std::string password = {});
    ~RedisClient();
    RedisClient(const RedisClient&) = delete;
    RedisClient& operator=(const RedisClient&) = delete;

    // False, with lastError(), when Redis does not answer.
    bool Connect();
    bool connected() const;
    void Close();
    // Sends every command in one round trip and reads every reply. False when the link failed
    // (it is closed then: Connect again); a command Redis refused comes back as an Error reply.
    bool Run(const std::vector<std::vector<std::string>>& commands, std::vector<Reply>& replies);
    const std::string& lastError() const { return error_; }
    const std::string& endpoint() const { return endpoint_; }
    long long commandsSent() const { return commands_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string host_;
    int port_;
    int timeoutMs_;
    std::string password_;
    std::string endpoint_, error_;
    long long commands_ = 0;
};

}  // namespace plat
