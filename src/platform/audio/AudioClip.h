#pragma once
// A sound: a name, a length and, when it came from a WAV or Opus file or was made from samples, its
// samples as 16-bit integers (half the memory of floats, and as much as the files hold). Music comes
// from Ogg Vorbis files and is streamed: such a clip holds only its file, and each source playing
// it decodes a little at a time. Headless, the length is all that matters: a playing source ends
// once that much clip time has passed. A clip without samples plays as silence.
#include <memory>
#include <string>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/data/FieldCodec.h"

namespace plat {

class AudioClip {
public:
    AudioClip(std::string name, float lengthSeconds, int frequency = 44100, int channels = 1);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    int samples() const { return int(double(length_) * frequency_); }
    // Interleaved by channel, full scale 32768; empty for a clip that has only a length or streams.
    const std::vector<std::int16_t>& data() const { return data_; }
    float sample(size_t i) const { return float(data_[i]) * (1.0f / 32768); }
    // The Ogg Vorbis file a streamed clip plays from; empty for a clip held in memory.
    const std::string& streamFile() const { return streamFile_; }
    bool streamed() const { return !streamFile_.empty(); }

    // A clip of a stated length (negative or non-finite lengths give 0).
    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds, int frequency = 44100,
                                             int channels = 1);
    // A clip of these interleaved samples; its length follows from their count.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int frequency,
                                                  int channels);
    // A clip below content/resources by path without extension: a .wav, whose header gives the
    // length and samples, an .opus (Ogg Opus, decoded whole at load: the clips are short), an
    // .ogg (Ogg Vorbis, streamed as it plays) or a .json {"length": seconds}. Shared per file
    // while anything holds it: once no scene or source does, it is let go and a later load reads
    // the file again. nullptr when there is none; a file that cannot be read as a clip is also
    // logged.
    static std::shared_ptr<AudioClip> Load(std::string_view path);
    // Clips loaded and still held by someone (for the tests of the cache).
    static size_t LoadedCount();

private:
    std::string name_;
    float length_;
    int frequency_;
    int channels_;
    std::vector<std::int16_t> data_;
    std::string streamFile_;
};

// Scene fields name a clip by resource path; null means none.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static bool Read(const Json& j, std::shared_ptr<AudioClip>& v, LoadContext& ctx);
    static const char* Expected() { return "an audio clip path"; }
};

}  // namespace plat
