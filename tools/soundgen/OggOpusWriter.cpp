/*
 * Encodes float samples with libopus and wraps the packets in Ogg pages by hand. The write sends
 * two header packets, each on its own page, then feeds the encoder fixed-size frames and passes
 * each packet to a page builder that collects segments until it is flushed to the file. Positions
 * count samples at 48 kHz including the encoder's delay, which the header tells the player to
 * skip. The peak-seeking variant sits on top: it writes the file, decodes it again and rescales
 * the samples by the error.
 */
#include "OggOpusWriter.h"

#include <opus.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "platform/audio/OggOpusDecoder.h"

namespace {

constexpr int kRate = 48000;
constexpr int kFrame = 960;  // 20 ms

// Works from the top bit down, starts at zero and has no final inversion, as Ogg requires; the
// common zip-style CRC-32 uses the same polynomial but gives other values. The table is built
// once, on the first call.
std::uint32_t Crc(const std::vector<unsigned char>& data) {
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
    for (unsigned char c : data) crc = (crc << 8) ^ table[((crc >> 24) ^ c) & 0xff];
    return crc;
}

// Writes the lowest byte first, the order both Ogg and Opus headers use: 960 in two bytes becomes
// 0xC0, 0x03.
void Put(std::vector<unsigned char>& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back((unsigned char)(v >> (8 * i)));
}

class Pages {
public:
    explicit Pages(std::ofstream& out) : out_(out) {}
    // A packet's length is stored as a run of 255s closed by a smaller value: 600 bytes give 255,
    // 255, 90, and 510 give 255, 255, 0, where the 0 is needed to mark the end. A page holds at
    // most 255 such values, so a packet that would not fit first pushes out the waiting page,
    // which keeps packets whole.
    void Add(const std::vector<unsigned char>& packet) {
        const size_t laces = packet.size() / 255 + 1;
        if (lacing_.size() + laces > 255) Flush(granule_, false);
        for (size_t i = 0; i + 1 < laces; ++i) lacing_.push_back(255);
        lacing_.push_back((unsigned char)(packet.size() % 255));
        body_.insert(body_.end(), packet.begin(), packet.end());
    }
    // With nothing waiting, no page is written and the sequence number stays put. Otherwise the
    // page goes out and both lists are emptied for the next one.
    void Flush(std::int64_t granule, bool last) {
        if (lacing_.empty()) return;
        std::vector<unsigned char> page = {'O', 'g', 'g', 'S', 0};
        // Bit 2 marks the first page of the stream and bit 4 the last.
        page.push_back((unsigned char)((sequence_ == 0 ? 2 : 0) | (last ? 4 : 0)));
        Put(page, std::uint64_t(granule), 8);
        Put(page, 0x4b565231u, 4);  // stream serial number
        Put(page, sequence_++, 4);
        Put(page, 0, 4);  // CRC, filled below
        page.push_back((unsigned char)lacing_.size());
        page.insert(page.end(), lacing_.begin(), lacing_.end());
        page.insert(page.end(), body_.begin(), body_.end());
        // The checksum covers the whole page with its own field still zero, so it must be computed
        // after everything else is in place and then patched in at byte 22.
        const std::uint32_t crc = Crc(page);
        for (int i = 0; i < 4; ++i) page[22 + size_t(i)] = (unsigned char)(crc >> (8 * i));
        out_.write(reinterpret_cast<const char*>(page.data()), std::streamsize(page.size()));
        lacing_.clear();
        body_.clear();
    }
    // The caller sets this after Add, so a flush forced inside Add still carries the position of
    // the packet before the new one.
    std::int64_t granule_ = 0;  // of the last packet added

private:
    std::ofstream& out_;
    std::uint32_t sequence_ = 0;
    std::vector<unsigned char> lacing_, body_;
};

}  // namespace

bool OggOpusWriter::Write(const std::string& path, const std::vector<float>& samples, int bitrate, Kind kind,
                          std::string& why) {
    int error = 0;
    // From here on each return has to destroy the encoder.
    OpusEncoder* enc = opus_encoder_create(
        kRate, 1, kind == Kind::Speech ? OPUS_APPLICATION_VOIP : OPUS_APPLICATION_AUDIO, &error);
    if (error != OPUS_OK || !enc) {
        why = std::string("encoder: ") + opus_strerror(error);
        return false;
    }
    opus_encoder_ctl(enc, OPUS_SET_BITRATE(bitrate));
    opus_encoder_ctl(enc, OPUS_SET_COMPLEXITY(10));
    opus_encoder_ctl(enc, OPUS_SET_SIGNAL(kind == Kind::Speech ? OPUS_SIGNAL_VOICE : OPUS_SIGNAL_MUSIC));
    opus_int32 lookahead = 0;
    opus_encoder_ctl(enc, OPUS_GET_LOOKAHEAD(&lookahead));

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        opus_encoder_destroy(enc);
        why = "cannot write " + path;
        return false;
    }
    Pages pages(out);
    std::vector<unsigned char> head = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 1};
    Put(head, std::uint64_t(lookahead), 2);  // pre-skip: the encoder's delay
    Put(head, kRate, 4);
    Put(head, 0, 2);    // output gain
    head.push_back(0);  // mono/stereo mapping
    pages.Add(head);
    pages.Flush(0, false);
    std::vector<unsigned char> tags = {'O', 'p', 'u', 's', 'T', 'a', 'g', 's'};
    const std::string vendor = "korvane-soundgen";
    Put(tags, vendor.size(), 4);
    tags.insert(tags.end(), vendor.begin(), vendor.end());
    Put(tags, 0, 4);
    pages.Add(tags);
    pages.Flush(0, false);

    // The encoder's delay is fed as extra silence at the end, so the whole clip comes out.
    const size_t total = samples.size() + size_t(lookahead);
    std::vector<float> frame(kFrame);
    std::vector<unsigned char> packet(4000);
    int packetsOnPage = 0;
    for (size_t at = 0; at < total; at += kFrame) {
        // The encoder takes only whole frames, so reads past the end of the clip become silence.
        for (size_t i = 0; i < kFrame; ++i) frame[i] = at + i < samples.size() ? samples[at + i] : 0.0f;
        const opus_int32 n =
            opus_encode_float(enc, frame.data(), kFrame, packet.data(), opus_int32(packet.size()));
        if (n < 0) {
            opus_encoder_destroy(enc);
            why = std::string("encode: ") + opus_strerror(n);
            return false;
        }
        pages.Add(std::vector<unsigned char>(packet.begin(), packet.begin() + n));
        // The position stops at total instead of the frame's end. With 48000 samples and a delay
        // of 312, total is 48312; the 51st packet would end at 48960, so the player drops 648
        // samples at the end and 312 at the start, leaving 48000.
        pages.granule_ = std::int64_t(std::min(at + kFrame, total));
        if (++packetsOnPage == 50) {
            pages.Flush(pages.granule_, false);
            packetsOnPage = 0;
        }
    }
    pages.Flush(std::int64_t(total), true);
    opus_encoder_destroy(enc);
    if (!out) why = "write failed: " + path;
    return bool(out);
}

bool OggOpusWriter::WriteAtPeak(const std::string& path, std::vector<float> samples, double peakDb,
                                int bitrate, Kind kind, std::string& why) {
    auto peakOf = [](const std::vector<float>& b) {
        float p = 0;
        for (float v : b) p = std::max(p, std::fabs(v));
        return p;
    };
    const double target = std::pow(10.0, peakDb / 20);
    const float first = peakOf(samples);
    // Silence has no peak to scale by, so it is written as it is.
    if (first <= 0) return Write(path, samples, bitrate, kind, why);
    for (float& v : samples) v = float(v * target / first);
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (!Write(path, samples, bitrate, kind, why)) return false;
        // The file can be read back because its output stream was closed when Write returned.
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::vector<float> decoded;
        int channels = 0;
        if (!plat::OggOpusDecoder::Decode(bytes.str(), decoded, channels, why)) return false;
        const double got = peakOf(decoded);
        // With a target of 0.2 and a decoded peak of 0.22 the error is about 0.83 dB, so the
        // samples are multiplied by about 0.91 and encoded again. Corrections build on the samples
        // already scaled.
        if (got <= 0 || std::fabs(20 * std::log10(got / target)) < 0.3) return true;
        for (float& v : samples) v = float(v * target / got);
    }
    // After four tries the last file written stands; true means it was written and decoded, not
    // that the peak landed within the limit.
    return true;
}
