// korvane-server: the room service over UDP. Loopback by default; stops on SIGINT or SIGTERM.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/engine/Log.h"
#include "platform/lobby/RedisLobby.h"
#include "platform/net/EnetTransport.h"
#include "platform/net/RoomServer.h"

namespace {

// The type a signal handler may write to; the main loop polls it.
volatile std::sig_atomic_t stopRequested = 0;

void OnSignal(int) {
    stopRequested = 1;
}

void Usage() {
    std::printf(
        "usage: korvane-server [options]\n"
        "  --port N             UDP port (default 5056; 0 picks a free one)\n"
        "  --bind ADDRESS       address to listen on (default 127.0.0.1; 0.0.0.0 for a LAN)\n"
        "  --max-peers N        connections at once (default 512)\n"
        "  --max-rooms N        rooms at once (default 256)\n"
        "  --max-players N      members per room at most (default 16)\n"
        "  --regions A,B,...    region names clients may ask for (default eu,us,asia,au,jp)\n"
        "  --redis HOST:PORT    share one lobby with the other servers of this Redis\n"
        "  --public-address HOST:PORT\n"
        "                       where clients reach this server (with --redis; default the\n"
        "                       bind address and port)\n"
        "  --lobby-heartbeat S  seconds between writes of this server's rooms to Redis (default 1)\n"
        "  --lobby-ttl S        seconds a room outlives its server's last heartbeat (default 3)\n"
        "Environment: KORVANE_REDIS_PASSWORD, the password of a Redis that asks for one.\n"
        "  --help               this text\n");
}

// Takes a number only if nothing follows it, so "80x" fails. A number too big for long comes back
// as the end of long's range, which the bounds used here refuse. On failure out keeps its default.
bool ParseInt(const char* s, int lo, int hi, int& out) {
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (!end || *end || v < lo || v > hi) return false;
    out = int(v);
    return true;
}

bool ParseSeconds(const char* s, double lo, double hi, double& out) {
    char* end = nullptr;
    double v = std::strtod(s, &end);
    // Written as a negated "inside" test so that NaN, which strtod accepts, fails: its comparisons
    // are false.
    if (!end || *end || !(v >= lo && v <= hi)) return false;
    out = v;
    return true;
}

bool SplitHostPort(const std::string& text, std::string& host, int& port) {
    // The last colon splits, so an IPv6 host keeps its own: "::1:6379" gives "::1" and 6379.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = text.substr(0, colon);
    return ParseInt(text.c_str() + colon + 1, 1, 65535, port);
}

}  // namespace

// Reads the options, opens the UDP port, joins the shared lobby if one was named, then serves
// until a signal. Returns 0 after a stop or --help, 1 when it cannot listen, and 2 for bad
// options.
int main(int argc, char** argv) {
    int port = 5056;
    std::string bind = "127.0.0.1";
    plat::RoomServer::Limits limits;
    std::string redis, publicAddress;
    double heartbeat = 1, ttl = 3;
    // Options come as name and value, so the loop moves two at a time. Help is tested before the
    // missing value, which lets it stand alone at the end.
    for (int i = 1; i < argc; i += 2) {
        std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = true;
        if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else if (!v) {
            std::fprintf(stderr, "korvane-server: %s needs a value (see --help)\n", a.c_str());
            return 2;
        } else if (a == "--port") {
            ok = ParseInt(v, 0, 65535, port);
        } else if (a == "--bind") {
            bind = v;
        } else if (a == "--max-peers") {
            ok = ParseInt(v, 1, 4000, limits.maxPeers);
        } else if (a == "--max-rooms") {
            ok = ParseInt(v, 1, 100000, limits.maxRooms);
        } else if (a == "--max-players") {
            ok = ParseInt(v, 1, 255, limits.maxPlayersPerRoom);
        } else if (a == "--redis") {
            std::string host;
            int p = 0;
            redis = v;
            // Only the form is checked here and the parts are dropped; the text is split again
            // when the lobby options are filled.
            ok = SplitHostPort(redis, host, p);
        } else if (a == "--public-address") {
            std::string host;
            int p = 0;
            publicAddress = v;
            ok = SplitHostPort(publicAddress, host, p);
        } else if (a == "--lobby-heartbeat") {
            ok = ParseSeconds(v, 0.05, 60, heartbeat);
        } else if (a == "--lobby-ttl") {
            ok = ParseSeconds(v, 0.1, 600, ttl);
        } else if (a == "--regions") {
            // The list replaces the default regions, it does not add to them.
            limits.regions.clear();
            std::string list = v;
            // Empty names are skipped: "eu,,us" gives eu and us. After the last name start is one
            // past the size, which ends the loop.
            for (size_t start = 0; start <= list.size();) {
                size_t comma = list.find(',', start);
                if (comma == std::string::npos) comma = list.size();
                if (comma > start) limits.regions.push_back(list.substr(start, comma - start));
                start = comma + 1;
            }
            ok = !limits.regions.empty();
        } else {
            std::fprintf(stderr, "korvane-server: unknown option %s\n", a.c_str());
            Usage();
            return 2;
        }
        if (!ok) {
            std::fprintf(stderr, "korvane-server: bad value for %s\n", a.c_str());
            return 2;
        }
    }

    plat::Log::SetEcho(true);
    std::string error;
    // Port 0 lets the system choose, so from here on the number comes from transport->port().
    auto transport = plat::EnetTransport::Listen(bind, uint16_t(port), limits.maxPeers, &error);
    if (!transport) {
        std::fprintf(stderr, "korvane-server: %s\n", error.c_str());
        return 1;
    }
    // Until these are set, a signal has its default action and ends the process without the
    // orderly stop below.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::unique_ptr<plat::RedisLobby> lobby;
    if (!redis.empty()) {
        // Compared after all options are read, as they may come in any order. A room must outlive
        // the gap between two writes, or it would drop out of the lobby while its server still
        // runs; 3 s against 1 s leaves room for a late one.
        if (ttl <= heartbeat) {
            std::fprintf(stderr, "korvane-server: --lobby-ttl must be longer than --lobby-heartbeat\n");
            return 2;
        }
        plat::RedisLobby::Options o;
        SplitHostPort(redis, o.host, o.port);
        // Uses the port really opened, so with --port 0 the address does not end in 0.
        o.publicAddress = publicAddress.empty() ? bind + ":" + std::to_string(transport->port()) : publicAddress;
        // These two mean every interface and are no address a client elsewhere could connect to.
        if (publicAddress.empty() && (bind == "0.0.0.0" || bind == "::")) {
            std::fprintf(stderr, "korvane-server: --redis with --bind %s needs --public-address\n", bind.c_str());
            return 2;
        }
        o.heartbeat = heartbeat;
        o.ttl = ttl;
        // From the environment, not the command line, which every user of the machine can read.
        if (const char* pw = std::getenv("KORVANE_REDIS_PASSWORD")) o.password = pw;
        lobby = std::make_unique<plat::RedisLobby>(o);
        // A failed start is not fatal: the lobby object is kept and still handed to the server.
        if (lobby->Start()) {
            std::printf("korvane-server: lobby shared through Redis at %s as %s\n", redis.c_str(),
                        o.publicAddress.c_str());
        } else {
            std::fprintf(stderr,
                         "korvane-server: error: Redis at %s does not answer (%s): running alone, with this "
                         "server's rooms only, and trying again every %g s\n",
                         redis.c_str(), lobby->lastError().c_str(), heartbeat);
        }
    }
    {
        // The server uses the transport and the lobby, so this block ends its life before either
        // is released.
        plat::RoomServer server(*transport, limits);
        if (lobby) server.SetSharedLobby(lobby.get());
        std::printf("korvane-server listening on %s:%u\n", bind.c_str(), unsigned(transport->port()));
        // Output to a pipe or file is held back in a buffer; the flush lets a script waiting for
        // this line see the port at once.
        std::fflush(stdout);
        auto start = std::chrono::steady_clock::now();
        while (!stopRequested) {
            // Seconds since the loop began, from a steady clock, so a change of the system time
            // does not disturb the timers.
            double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            server.Update(now);
            // Sleep until datagrams arrive, or the timers (resends, time to live) are due.
            transport->Wait(5);
        }
        plat::Log::Info("korvane-server: stopping");
        if (lobby) {
            std::printf("korvane-server: %d clients sent to other servers, %lld Redis commands\n",
                        server.redirects(), lobby->commandsSent());
        }
    }
    // Both are released by hand, so the last line is printed after they have closed.
    lobby.reset();
    transport.reset();
    std::printf("korvane-server stopped\n");
    return 0;
}
