#include "platform/net/RejoinToken.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace plat {

namespace {

bool FillFromUrandom(uint8_t* out, size_t n) {
    FILE* f = std::fopen("/dev/urandom", "rb");
    if (!f) return false;
    size_t got = std::fread(out, 1, n, f);
    std::fclose(f);
    return got == n;
}

}  // namespace

RejoinToken RejoinToken::Generate() {
    RejoinToken t;
    for (;;) {
        size_t filled = 0;
        while (filled < t.bytes.size()) {
            ssize_t got = getrandom(t.bytes.data() + filled, t.bytes.size() - filled, 0);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            filled += size_t(got);
        }
        // A token that can be guessed is worse than no server: refuse to hand one out.
        if (filled < t.bytes.size() && !FillFromUrandom(t.bytes.data(), t.bytes.size()))
            throw std::runtime_error("no operating system random source for rejoin tokens");
        if (!t.empty()) return t;
    }
}

bool RejoinToken::empty() const {
    uint8_t any = 0;
    for (uint8_t b : bytes) any |= b;
    return any == 0;
}

bool RejoinToken::Matches(const RejoinToken& other) const {
    uint8_t diff = 0;
    for (size_t i = 0; i < bytes.size(); ++i) diff |= uint8_t(bytes[i] ^ other.bytes[i]);
    // An empty token proves nothing, even against another empty one.
    return diff == 0 && !empty();
}

bool RejoinToken::Read(WireReader& r) {
    for (auto& b : bytes) {
        if (!r.U8(b)) return false;
    }
    return true;
}

}  // namespace plat
