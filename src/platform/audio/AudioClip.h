#pragma once
// A sound: a name, a length and, when it came from a WAV or Opus file or was made from samples, its
// samples. Headless, the length is all that matters: a playing source ends once that much clip
// time has passed. A clip without samples plays as silence.
#include <memory>
#include <string>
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
    // Interleaved by channel, -1..1; empty for a clip that has only a length.
    const std::vector<float>& data() const { return data_; }

    // A clip of a stated length (negative or non-finite lengths give 0).
    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds, int frequency = 44100,
                                             int channels = 1);
    // A clip of these interleaved samples; its length follows from their count.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int frequency,
                                                  int channels);
    // A clip below content/resources by path without extension: a .wav, whose header gives the
    // length and samples, an .opus (Ogg Opus, decoded whole at load: the clips are short), or a
    // .json {"length": seconds}. Shared per file. nullptr when there is none; a file
    // that cannot be read as a clip is also logged.
    static std::shared_ptr<AudioClip> Load(std::string_view path);

private:
    std::string name_;
    float length_;
    int frequency_;
    int channels_;
    std::vector<float> data_;
};

// Scene fields name a clip by resource path; null means none.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static bool Read(const Json& j, std::shared_ptr<AudioClip>& v, LoadContext& ctx);
    static const char* Expected() { return "an audio clip path"; }
};

}  // namespace plat
