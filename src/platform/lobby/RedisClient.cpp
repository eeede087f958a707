/*
 * Talks to a Redis server over one blocking hiredis connection. Connect opens it, applies the time
 * limit and proves it usable with a first command sent through Run. Run sends a batch of commands
 * together and then collects one reply for each, converted into the client's own Reply type. A
 * transport failure closes the connection and leaves its reason in error_, so the caller must
 * Connect again before the next Run.
 */
#include "platform/lobby/RedisClient.h"

#include <hiredis.h>
#include <sys/time.h>

namespace plat {

// Owns the hiredis context, which is freed with the client if still open.
struct RedisClient::Impl {
    redisContext* c = nullptr;
    ~Impl() {
        if (c) redisFree(c);
    }
};

namespace {

timeval Millis(int ms) {
    timeval tv{};
    tv.tv_sec = ms / 1000;
    // The remainder becomes microseconds: 2500 ms gives 2 s and 500000 us.
    tv.tv_usec = (ms % 1000) * 1000;
    return tv;
}

// Copies the reply into owned strings, recursing into arrays, so the result outlives the hiredis
// object. Types not listed, nil among them, become Nil.
RedisClient::Reply Convert(const redisReply* r) {
    RedisClient::Reply out;
    switch (r->type) {
        case REDIS_REPLY_STRING:
            out.type = RedisClient::Reply::Type::String;
            // The explicit length keeps values that contain zero bytes whole.
            out.text.assign(r->str, r->len);
            break;
        case REDIS_REPLY_STATUS:
            out.type = RedisClient::Reply::Type::Status;
            out.text.assign(r->str, r->len);
            break;
        case REDIS_REPLY_ERROR:
            out.type = RedisClient::Reply::Type::Error;
            out.text.assign(r->str, r->len);
            break;
        case REDIS_REPLY_INTEGER:
            out.type = RedisClient::Reply::Type::Integer;
            out.integer = r->integer;
            break;
        case REDIS_REPLY_ARRAY:
            out.type = RedisClient::Reply::Type::Array;
            for (size_t i = 0; i < r->elements; ++i) out.elements.push_back(Convert(r->element[i]));
            break;
        default:
            out.type = RedisClient::Reply::Type::Nil;
            break;
    }
    return out;
}

}  // namespace

RedisClient::RedisClient(std::string host, int port, int timeoutMs, std::string password)
    : impl_(std::make_unique<Impl>()),
      host_(std::move(host)),
      port_(port),
      timeoutMs_(timeoutMs),
      password_(std::move(password)) {
    endpoint_ = host_ + ":" + std::to_string(port_);
}

RedisClient::~RedisClient() = default;

bool RedisClient::Connect() {
    // Drops any earlier connection first, so a repeated Connect does not leak its context.
    Close();
    redisContext* c = redisConnectWithTimeout(host_.c_str(), port_, Millis(timeoutMs_));
    // hiredis reports failure either as null or as a context with `err` set; the latter must still
    // be freed, after its text is copied.
    if (!c || c->err) {
        error_ = c ? c->errstr : "out of memory";
        if (c) redisFree(c);
        return false;
    }
    // The limit given above covers only connecting; this one covers later reads and writes.
    if (redisSetTimeout(c, Millis(timeoutMs_)) != REDIS_OK) {
        error_ = "cannot set the time limit";
        redisFree(c);
        return false;
    }
    // Run refuses to work without a context, so it is stored before the first command.
    impl_->c = c;
    error_.clear();
    std::vector<Reply> replies;
    const std::vector<std::string> hello =
        password_.empty() ? std::vector<std::string>{"PING"} : std::vector<std::string>{"AUTH", password_};
    // On failure Run has already set error_ and closed the connection.
    if (!Run({hello}, replies)) return false;
    if (replies[0].type == Reply::Type::Error) {
        // Redis's refusal names no password, so it can be shown as it is.
        error_ = password_.empty() ? "Redis wants a password (KORVANE_REDIS_PASSWORD): " + replies[0].text
                                   : "Redis refused the password: " + replies[0].text;
        Close();
        return false;
    }
    return true;
}

bool RedisClient::connected() const {
    return impl_->c != nullptr;
}

void RedisClient::Close() {
    if (impl_->c) redisFree(impl_->c);
    impl_->c = nullptr;
}

// True means every command got a reply, not that Redis accepted it: a refusal arrives as an Error
// reply. Replies stand in command order. After a failure partway, `replies` may hold the ones read
// so far.
bool RedisClient::Run(const std::vector<std::vector<std::string>>& commands, std::vector<Reply>& replies) {
    replies.clear();
    if (!impl_->c) {
        error_ = "not connected";
        return false;
    }
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const auto& cmd : commands) {
        argv.clear();
        lengths.clear();
        for (const auto& a : cmd) {
            argv.push_back(a.data());
            lengths.push_back(a.size());
        }
        // Only queues the command in hiredis's output buffer, which copies the arguments, so both
        // vectors can be reused for the next one.
        if (redisAppendCommandArgv(impl_->c, int(argv.size()), argv.data(), lengths.data()) != REDIS_OK) {
            error_ = impl_->c->errstr;
            Close();
            return false;
        }
        ++commands_;
    }
    for (size_t i = 0; i < commands.size(); ++i) {
        void* raw = nullptr;
        // The first call sends everything queued, then waits for a reply.
        if (redisGetReply(impl_->c, &raw) != REDIS_OK || !raw) {
            // The text lives in the context, so it is copied before Close frees it.
            error_ = impl_->c->err ? impl_->c->errstr : "no reply";
            Close();
            return false;
        }
        replies.push_back(Convert(static_cast<redisReply*>(raw)));
        freeReplyObject(raw);
    }
    return true;
}

}  // namespace plat
