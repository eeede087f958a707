/*
 * Turns a resource path into a shared clip. Load resolves the path to a file, returns the clip
 * still held for that file if there is one, and otherwise picks a reader by extension: WAV and
 * Opus are decoded whole to 16-bit samples, Ogg Vorbis gives its format, length and file, and JSON
 * gives a length alone. The finished clip goes into a cache of weak references, whose lock Load
 * and LoadedCount both take. The field codec at the end passes clip paths from scene data to Load.
 */
#include "platform/audio/AudioClip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <istream>
#include <streambuf>
#include <string>
#include <map>
#include <mutex>

#include "platform/audio/OggOpusDecoder.h"
#include "platform/audio/VorbisStream.h"
#include "platform/audio/WavDecoder.h"
#include "platform/audio/WavHeader.h"
#include "platform/engine/scene/Content.h"
#include "platform/engine/Log.h"
#include "platform/engine/scene/Resources.h"

namespace plat {
namespace {

// A seekable stream over bytes already read, for the header and sample readers.
class ReadOnlyBuffer : public std::streambuf {
public:
    // The string itself becomes the read area, with no copy, so it must outlive the buffer and
    // keep its size.
    explicit ReadOnlyBuffer(std::string& bytes) { setg(bytes.data(), bytes.data(), bytes.data() + bytes.size()); }

protected:
    // The base class fails every seek, so readers that jump about need this. A target from 0 up to
    // and including the size is accepted; anything else returns -1 and leaves the position where
    // it was.
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
        const off_type base = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? gptr() - eback()
                                                                                          : egptr() - eback();
        const off_type to = base + off;
        if (to < 0 || to > egptr() - eback()) return pos_type(off_type(-1));
        setg(eback(), eback() + to, egptr());
        return pos_type(to);
    }
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
        return seekoff(off_type(pos), std::ios_base::beg, which);
    }
};

// The loaded clips by file. Weak: the cache shares a clip while scenes use it and lets it go after;
// content is read-only, so worlds on other threads may share it, under the lock.
struct ClipCache {
    std::mutex lock;
    std::map<std::string, std::weak_ptr<AudioClip>, std::less<>> clips;
};
ClipCache& Cache() {
    static ClipCache cache;
    return cache;
}

// Full scale is 32768, so 0.5 becomes 16384 and -1 becomes -32768, while 1 would be 32768 and is
// held at 32767. The clamp has to come before the narrowing, which would wrap a louder sample
// round to the opposite sign. NaN and infinities become silence.
std::int16_t ToInt16(float x) {
    const float scaled = std::isfinite(x) ? x * 32768.0f : 0.0f;
    return std::int16_t(std::lrint(std::clamp(scaled, -32768.0f, 32767.0f)));
}

}  // namespace

// A frequency or channel count of zero or less falls back to 44100 or 1, so code that divides by
// either never meets a zero.
AudioClip::AudioClip(std::string name, float lengthSeconds, int frequency, int channels)
    : name_(std::move(name)),
      length_(std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0.0f),
      frequency_(frequency > 0 ? frequency : 44100),
      channels_(channels > 0 ? channels : 1) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds, int frequency,
                                             int channels) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds, frequency, channels);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples,
                                                  int frequency, int channels) {
    // Repeated from the constructor because the frame count and length are worked out before the
    // clip exists.
    channels = channels > 0 ? channels : 1;
    frequency = frequency > 0 ? frequency : 44100;
    // A trailing partial frame is dropped: 7 samples in 2 channels make 3 frames, and 6 samples
    // are kept.
    const size_t frames = samples.size() / size_t(channels);
    samples.resize(frames * size_t(channels));
    auto clip = Create(std::move(name), float(double(frames) / frequency), frequency, channels);
    clip->data_.resize(samples.size());
    std::transform(samples.begin(), samples.end(), clip->data_.begin(), ToInt16);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    auto file = Resources::Find(path, {".wav", ".opus", ".ogg", ".json"});
    if (!file) return nullptr;
    ClipCache& cache = Cache();
    {
        // The lock covers just the lookup and is released before any file is read, so a slow
        // decode does not hold up other loads. An entry whose clip has gone fails to lock and
        // falls through to a fresh load.
        std::lock_guard hold(cache.lock);
        if (auto it = cache.clips.find(*file); it != cache.clips.end()) {
            if (auto held = it->second.lock()) return held;
        }
    }
    // The clip is named by the last part of the path: "sfx/hit" gives "hit", and a path without a
    // slash is used whole.
    std::string name(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
    std::shared_ptr<AudioClip> clip;
    if (file->ends_with(".wav")) {
        // Through the content reader: a regular file within its size limit, so a FIFO cannot
        // hang the load and a huge file cannot take gigabytes.
        std::string bytes;
        if (!Content::ReadFile(*file, bytes)) {
            Log::ErrorFormat("Audio clip '{0}' is not a readable file of at most {1} MiB", path,
                             Content::kMaxFileBytes >> 20);
            return nullptr;
        }
        ReadOnlyBuffer buffer(bytes);
        std::istream in(&buffer);
        WavHeader wav;
        if (!WavHeader::Read(in, std::uint64_t(bytes.size()), wav)) {
            Log::ErrorFormat("Audio clip '{0}' is not a readable WAV file", path);
            return nullptr;
        }
        std::vector<float> samples;
        if (wav.decodable() && WavDecoder::Decode(in, wav, samples)) {
            clip = FromSamples(name, std::move(samples), wav.frequency, wav.channels);
        } else {
            // Still a clip of the right length: the game's timing does not depend on hearing it.
            Log::WarningFormat("Audio clip '{0}': samples not decodable, it plays silent", path);
            clip = Create(name, wav.length, wav.frequency, wav.channels);
        }
    } else if (file->ends_with(".opus")) {
        std::string bytes, why;
        std::vector<float> samples;
        int channels = 1;
        if (!Content::ReadFile(*file, bytes) || !OggOpusDecoder::Decode(bytes, samples, channels, why)) {
            Log::ErrorFormat("Audio clip '{0}' is not a playable Ogg Opus file: {1}", path, why);
            return nullptr;
        }
        clip = FromSamples(name, std::move(samples), OggOpusDecoder::kRate, channels);
    } else if (file->ends_with(".ogg")) {
        // Only the headers now, for the length; the samples are decoded by whoever plays it.
        std::string why;
        auto stream = VorbisStream::Open(*file, why);
        if (!stream) {
            Log::ErrorFormat("Audio clip '{0}' is not a playable Ogg Vorbis file: {1}", path, why);
            return nullptr;
        }
        clip = Create(name, float(double(stream->frames()) / stream->frequency()), stream->frequency(),
                      stream->channels());
        // Setting the file is what makes streamed() true; data() stays empty, so a player has to
        // decode from this file.
        clip->streamFile_ = *file;
    } else {
        std::string text;
        // Parsing is told not to throw: malformed text gives a value that is not an object, as
        // does an unreadable file, and both end in the same error below. The upper bound on the
        // length keeps the conversion to float in range.
        Json j = Content::ReadFile(*file, text) ? Json::parse(text, nullptr, false) : Json();
        if (!j.is_object() || !j.contains("length") || !j["length"].is_number() ||
            !(j["length"].get<double>() >= 0) || j["length"].get<double>() > double(FLT_MAX)) {
            Log::Error("Audio clip '" + std::string(path) + "' needs {\"length\": seconds}");
            return nullptr;
        }
        clip = Create(name, float(j["length"].get<double>()));
    }
    std::lock_guard hold(cache.lock);
    // Entries of clips nobody holds any more are swept on each successful load, so the map does
    // not keep growing with files that were used once.
    std::erase_if(cache.clips, [](const auto& entry) { return entry.second.expired(); });
    cache.clips[*file] = clip;
    return clip;
}

size_t AudioClip::LoadedCount() {
    ClipCache& cache = Cache();
    std::lock_guard hold(cache.lock);
    // Expired entries stay in the map until the next load sweeps them, so its size alone would
    // count too many.
    return size_t(std::count_if(cache.clips.begin(), cache.clips.end(),
                                [](const auto& entry) { return !entry.second.expired(); }));
}

bool FieldCodec<std::shared_ptr<AudioClip>>::Read(const Json& j, std::shared_ptr<AudioClip>& v, LoadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return true;
    }
    if (!j.is_string()) return false;
    v = AudioClip::Load(j.get<std::string>());
    // A path that gives no clip is reported through the context but still returns true with a null
    // clip; false is kept for JSON of the wrong kind.
    if (!v) ctx.Error("unknown audio clip '" + j.get<std::string>() + "'");
    return true;
}

}  // namespace plat
