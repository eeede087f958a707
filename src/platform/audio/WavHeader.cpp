/*
 * Walks the chunks of a RIFF stream until it meets the sample data, picking up the format on the
 * way. Read counts its own position from the start of the file, so the stream must stand at byte 0
 * when it is called; ReadFile opens the file, measures it and rewinds for that reason. Fields are
 * written as they are found, so the result counts only after a true return.
 */
#include "platform/audio/WavHeader.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace plat {
namespace {

uint32_t U32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

}  // namespace

bool WavHeader::Read(std::istream& in, std::uint64_t fileSize, WavHeader& out) {
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::string(riff, riff + 4) != "RIFF" ||
        std::string(riff + 8, riff + 12) != "WAVE") {
        return false;
    }
    uint32_t byteRate = 0;
    bool haveFormat = false;
    uint64_t pos = 12;
    while (pos + 8 <= fileSize) {
        unsigned char h[8];
        if (!in.read(reinterpret_cast<char*>(h), 8)) return false;
        const uint64_t size = U32(h + 4);
        const std::string id(h, h + 4);
        pos += 8;
        if (id == "fmt ") {
            // Zeroed because a short format chunk fills just its first 16 or so bytes; anything
            // longer than 40 is skipped by the seek below.
            unsigned char f[40] = {};
            if (size < 16 || !in.read(reinterpret_cast<char*>(f), std::streamsize(std::min<uint64_t>(size, 40))))
                return false;
            out.encoding = U16(f);
            out.channels = U16(f + 2);
            // Dropping the top bit keeps the rate from turning negative as an int.
            out.frequency = int(U32(f + 4) & 0x7fffffffu);
            byteRate = U32(f + 8);
            out.bitsPerSample = U16(f + 14);
            // An extensible header names the real encoding in the first two bytes of its GUID.
            if (out.encoding == 0xFFFE && size >= 40) out.encoding = U16(f + 24);
            haveFormat = out.channels > 0 && out.frequency > 0 && byteRate > 0;
            // Chunks are padded to an even length, so a size of 5 takes 6 bytes. The position
            // counter below advances by the same sum and must stay in step with this seek.
            in.seekg(std::streamoff(pos + size + (size & 1)));
        } else if (id == "data") {
            // The length needs the byte rate, so data ahead of a usable format is refused; this
            // also rules out a division by zero.
            if (!haveFormat) return false;
            // The loop condition guarantees that the position is not past the file's end, so the
            // subtraction cannot wrap. A chunk claiming 1000 bytes with 600 left gives 600.
            const uint64_t bytes = std::min<uint64_t>(size, fileSize - pos);
            out.length = float(double(bytes) / double(byteRate));
            out.dataOffset = pos;
            out.dataBytes = bytes;
            return true;
        } else {
            in.seekg(std::streamoff(pos + size + (size & 1)));
        }
        pos += size + (size & 1);
    }
    return false;
}

bool WavHeader::decodable() const {
    if (encoding == 1) return bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 24 || bitsPerSample == 32;
    return encoding == 3 && bitsPerSample == 32;
}

bool WavHeader::ReadFile(const std::string& path, WavHeader& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    in.seekg(0);
    return Read(in, std::uint64_t(size), out);
}

}  // namespace plat
