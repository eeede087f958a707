// korvane-server: the room service over UDP. Loopback by default; stops on SIGINT or SIGTERM.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/engine/Log.h"
#include "platform/net/EnetTransport.h"
#include "platform/net/RoomServer.h"

namespace {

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
        "  --help               this text\n");
}

bool ParseInt(const char* s, int lo, int hi, int& out) {
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (!end || *end || v < lo || v > hi) return false;
    out = int(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 5056;
    std::string bind = "127.0.0.1";
    plat::RoomServer::Limits limits;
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
        } else if (a == "--regions") {
            limits.regions.clear();
            std::string list = v;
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
    auto transport = plat::EnetTransport::Listen(bind, uint16_t(port), limits.maxPeers, &error);
    if (!transport) {
        std::fprintf(stderr, "korvane-server: %s\n", error.c_str());
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    {
        plat::RoomServer server(*transport, limits);
        std::printf("korvane-server listening on %s:%u\n", bind.c_str(), unsigned(transport->port()));
        std::fflush(stdout);
        auto start = std::chrono::steady_clock::now();
        while (!stopRequested) {
            double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            server.Update(now);
            // Sleep until datagrams arrive, or the timers (resends, time to live) are due.
            transport->Wait(5);
        }
        plat::Log::Info("korvane-server: stopping");
    }
    transport.reset();
    std::printf("korvane-server stopped\n");
    return 0;
}
