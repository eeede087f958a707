#pragma once
// Writes mono 48 kHz samples as an Ogg Vorbis file at a target quality (libvorbisenc's VBR
// scale, -0.1 to 1).
#include <string>
#include <vector>

class OggVorbisWriter {
public:
    // False (with `why`) when the encoder refuses or the file cannot be written.
    static bool Write(const std::string& path, const std::vector<float>& samples, int rate, float quality,
                      std::string& why);
};
