/*
 * Decodes a whole Ogg Opus file held in memory into one buffer of samples. Packets first walks the
 * pages, verifies each checksum and joins the segments into packets; Decode then checks the two
 * header packets, runs the rest through libopus in order and trims both ends. Each failure fills
 * `why` and leaves `out` empty. The codec keeps state between packets, so they must be decoded in
 * stream order.
 */
#include "platform/audio/OggOpusDecoder.h"

#include <opus.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace plat {
namespace {

// Ogg's page checksum: highest bit first, starting at 0, with no final inversion, so a CRC-32
// routine of the zip kind gives other values. The table is built once, on the first call.
std::uint32_t Crc(const unsigned char* p, size_t n) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = r & 0x80000000u ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (size_t i = 0; i < n; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ p[i]) & 0xff];
    return crc;
}

// Reads a little-endian number of up to 8 bytes, starting from the highest byte: 0x38 0x01 gives
// 0x0138, which is 312.
std::uint64_t Le(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

// Splits the stream into its packets, checking each page; the last granule position is kept.
bool Packets(const std::string& bytes, std::vector<std::string>& packets, std::int64_t& lastGranule,
             std::string& why) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t at = 0;
    std::string partial;
    std::vector<unsigned char> page;
    lastGranule = -1;
    while (at < bytes.size()) {
        // A page header has 27 fixed bytes before its segment table; the size is tested first so
        // the reads at at + 4 and at + 26 stay inside the data.
        if (bytes.size() - at < 27 || bytes.compare(at, 4, "OggS") != 0 || data[at + 4] != 0) {
            why = "not an Ogg page at byte " + std::to_string(at);
            return false;
        }
        const size_t segments = data[at + 26];
        if (bytes.size() - at < 27 + segments) {
            why = "truncated page";
            return false;
        }
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += data[at + 27 + i];
        const size_t size = 27 + segments + body;
        if (bytes.size() - at < size) {
            why = "truncated page";
            return false;
        }
        page.assign(data + at, data + at + size);
        // The checksum was computed with its own four bytes set to zero, so they are cleared in a
        // copy of the page before comparing.
        std::fill(page.begin() + 22, page.begin() + 26, 0);
        if (Crc(page.data(), page.size()) != std::uint32_t(Le(data + at + 22, 4))) {
            why = "damaged page at byte " + std::to_string(at);
            return false;
        }
        const auto granule = std::int64_t(Le(data + at + 6, 8));
        // A position of -1 marks a page on which no packet ends, so the earlier value stays.
        if (granule >= 0) lastGranule = granule;
        size_t offset = at + 27 + segments;
        for (size_t i = 0; i < segments; ++i) {
            const size_t lace = data[at + 27 + i];
            partial.append(bytes, offset, lace);
            offset += lace;
            // A segment shorter than 255 bytes ends a packet: 600 bytes are laced as 255, 255, 90,
            // and 510 bytes as 255, 255, 0. `partial` lives outside the page loop because a packet
            // may continue on the next page; one left unfinished at the end of the data is not
            // decoded.
            if (lace < 255) packets.push_back(std::move(partial)), partial.clear();
        }
        at += size;
    }
    return true;
}

}  // namespace

bool OggOpusDecoder::Decode(const std::string& bytes, std::vector<float>& out, int& channels,
                            std::string& why) {
    out.clear();
    std::vector<std::string> packets;
    std::int64_t lastGranule = -1;
    if (!Packets(bytes, packets, lastGranule, why)) return false;
    if (packets.size() < 2 || packets[0].size() < 19 || packets[0].compare(0, 8, "OpusHead") != 0 ||
        packets[1].compare(0, 8, "OpusTags") != 0) {
        why = "not an Opus stream";
        return false;
    }
    const auto* head = reinterpret_cast<const unsigned char*>(packets[0].data());
    channels = head[9];
    const auto preSkip = std::int64_t(Le(head + 10, 2));
    // Byte 18 is the channel mapping family; 0 is the plain mono or stereo layout that a single
    // OpusDecoder handles.
    if ((channels != 1 && channels != 2) || head[18] != 0) {
        why = "only mono and stereo Opus streams are played";
        return false;
    }
    int error = 0;
    OpusDecoder* decoder = opus_decoder_create(kRate, channels, &error);
    if (error != OPUS_OK || !decoder) {
        why = std::string("decoder: ") + opus_strerror(error);
        return false;
    }
    constexpr int kMaxFrame = 5760;  // 120 ms, the longest Opus packet
    std::vector<float> pcm(size_t(kMaxFrame) * size_t(channels));
    for (size_t i = 2; i < packets.size(); ++i) {
        const int n = opus_decode_float(decoder, reinterpret_cast<const unsigned char*>(packets[i].data()),
                                        opus_int32(packets[i].size()), pcm.data(), kMaxFrame, 0);
        if (n < 0) {
            opus_decoder_destroy(decoder);
            out.clear();
            why = std::string("packet ") + std::to_string(i) + ": " + opus_strerror(n);
            return false;
        }
        // n counts samples per channel, hence the multiplication for interleaved data.
        out.insert(out.end(), pcm.begin(), pcm.begin() + std::ptrdiff_t(n) * channels);
    }
    opus_decoder_destroy(decoder);
    const auto decoded = std::int64_t(out.size() / size_t(channels));
    // The granule position counts the pre-skip too, so both cuts are measured from the first
    // decoded frame and the end is cut first. With 48960 frames decoded, a last position of 48312
    // and a pre-skip of 312, frames 312 to 48311 remain, exactly 48000. A last position below the
    // pre-skip trims nothing at the end.
    const std::int64_t end = lastGranule >= preSkip ? std::min(decoded, lastGranule) : decoded;
    const std::int64_t start = std::min(preSkip, end);
    out.erase(out.begin() + std::ptrdiff_t(end * channels), out.end());
    out.erase(out.begin(), out.begin() + std::ptrdiff_t(start * channels));
    for (float& v : out) v = std::clamp(v, -1.0f, 1.0f);
    return true;
}

}  // namespace plat
