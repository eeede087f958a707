#pragma once
// Writes mono 48 kHz samples as an Ogg Opus file: the identification and comment headers, then
// 20 ms packets, about a second of them to a page; the last page's granule position trims the
// padding of the final packet, so the clip decodes to exactly its length.
#include <string>
#include <vector>

class OggOpusWriter {
public:
    enum class Kind { Effect, Speech };  // full band / voice-tuned
    // False (with `why`) when the encoder refuses or the file cannot be written.
    static bool Write(const std::string& path, const std::vector<float>& samples, int bitrate, Kind kind,
                      std::string& why);
    // Writes so that the decoded clip's loudest sample is `peakDb` below full scale: the codec
    // moves peaks of noisy sounds by a dB or two, so the file is decoded and rewritten scaled
    // until it lands within 0.3 dB (at most four tries).
    static bool WriteAtPeak(const std::string& path, std::vector<float> samples, double peakDb, int bitrate,
                            Kind kind, std::string& why);
};
