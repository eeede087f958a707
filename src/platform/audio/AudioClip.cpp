#include "platform/audio/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>

#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace plat {
namespace {

uint32_t U32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// Reads the RIFF chunks up to "data"; the sizes in the file are checked against its real size.
bool ReadWavHeader(const std::string& file, float& length, int& frequency, int& channels) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const uint64_t fileSize = uint64_t(in.tellg());
    in.seekg(0);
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
            unsigned char f[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(f), 16)) return false;
            channels = U16(f + 2);
            frequency = int(U32(f + 4));
            byteRate = U32(f + 8);
            haveFormat = channels > 0 && frequency > 0 && byteRate > 0;
            in.seekg(std::streamoff(pos + size + (size & 1)));
        } else if (id == "data") {
            if (!haveFormat) return false;
            const uint64_t bytes = std::min<uint64_t>(size, fileSize - pos);
            length = float(double(bytes) / double(byteRate));
            return true;
        } else {
            in.seekg(std::streamoff(pos + size + (size & 1)));
        }
        pos += size + (size & 1);
    }
    return false;
}

}  // namespace

AudioClip::AudioClip(std::string name, float lengthSeconds, int frequency, int channels)
    : name_(std::move(name)),
      length_(std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0.0f),
      frequency_(frequency > 0 ? frequency : 44100),
      channels_(channels > 0 ? channels : 1) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds, int frequency,
                                             int channels) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds, frequency, channels);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
    auto file = Resources::Find(path, {".wav", ".json"});
    if (!file) return nullptr;
    if (auto it = cache.find(*file); it != cache.end()) return it->second;
    std::string name(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
    std::shared_ptr<AudioClip> clip;
    if (file->ends_with(".wav")) {
        float length = 0;
        int frequency = 0, channels = 0;
        if (!ReadWavHeader(*file, length, frequency, channels)) {
            Log::ErrorFormat("Audio clip '{0}' is not a readable WAV file", path);
            return nullptr;
        }
        clip = Create(name, length, frequency, channels);
    } else {
        std::string text;
        Json j = Content::ReadFile(*file, text) ? Json::parse(text, nullptr, false) : Json();
        if (!j.is_object() || !j.contains("length") || !j["length"].is_number() ||
            !(j["length"].get<double>() >= 0)) {
            Log::Error("Audio clip '" + std::string(path) + "' needs {\"length\": seconds}");
            return nullptr;
        }
        clip = Create(name, float(j["length"].get<double>()));
    }
    cache.emplace(*file, clip);
    return clip;
}

}  // namespace plat
