#include "Voices.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "Dsp.h"
#include "OggOpusWriter.h"

namespace fs = std::filesystem;

namespace {

// One voice per character, told apart by accent, register and pace: the Commander a low, slow
// British voice; station Control a quicker, higher American one; the Instructor a Scottish
// voice at an even, clear pace. The level is set after, by the radio filter.
struct Voice {
    const char* name;    // -v
    int pitch;           // -p, 0-99
    int wordsPerMinute;  // -s
};
const std::map<std::string, Voice> kVoices = {
    {"Commander", {"en-gb-x-rp+m3", 30, 150}},
    {"Control", {"en-us+f2", 62, 170}},
    {"Instructor", {"en-gb-scotland+m1", 45, 155}},
    // The Valiant's captain: a northern English voice, low and deliberate, steady under fire.
    {"Valiant", {"en-gb-x-gbclan+m2", 38, 150}},
};

// A radio voice: band-limited to 300 Hz - 3.4 kHz like a transmitter, lightly driven into
// saturation, between two short squelch bursts (45 ms of hiss at a tenth of the level) as the
// key opens and closes. Peaks at -12 dB, above the fight.
constexpr double kVoicePeakDb = -12;
constexpr int kSpeechBitrate = 24000;

bool ReadWav(const fs::path& file, Buffer& out, int& rate) {
    std::ifstream in(file, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) {
        return std::uint32_t(std::uint8_t(data[at])) | std::uint32_t(std::uint8_t(data[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(data[at + 2])) << 16 |
               std::uint32_t(std::uint8_t(data[at + 3])) << 24;
    };
    if (data.size() < 12 || data.compare(0, 4, "RIFF") != 0) return false;
    size_t at = 12;
    int bits = 0, channels = 0;
    while (at + 8 <= data.size()) {
        const std::string id = data.substr(at, 4);
        size_t size = u32(at + 4);
        at += 8;
        if (id == "fmt " && at + 16 <= data.size()) {
            channels = std::uint8_t(data[at + 2]);
            rate = int(u32(at + 4));
            bits = std::uint8_t(data[at + 14]);
        } else if (id == "data") {
            if (bits != 16 || channels != 1) return false;
            // espeak-ng writes a streaming header with an open-ended size.
            if (size > data.size() - at) size = data.size() - at;
            for (size_t i = 0; i + 1 < size; i += 2) {
                const auto v = std::int16_t(
                    std::uint16_t(std::uint8_t(data[at + i]) | std::uint8_t(data[at + i + 1]) << 8));
                out.push_back(float(v) / 32768.0f);
            }
            return !out.empty();
        }
        at += size + (size & 1);
    }
    return false;
}

Buffer Radio(const Buffer& speech) {
    Buffer voice = speech;
    Dsp::HighPass(voice, Dsp::Fixed(300));
    Dsp::HighPass(voice, Dsp::Fixed(300));
    Dsp::LowPass(voice, Dsp::Fixed(3400));
    Dsp::LowPass(voice, Dsp::Fixed(3400));
    Dsp::Normalize(voice, 0);
    Dsp::Saturate(voice, 1.8);
    Buffer squelch = Dsp::Noise(0.045, 7);
    Dsp::BandPass(squelch, Dsp::Fixed(2500), 0.8);
    Dsp::FadeOut(squelch, 0.02);
    Buffer out;
    Dsp::Mix(out, squelch, 0.1);
    Dsp::Mix(out, voice, 1, 0.05);
    Dsp::Mix(out, squelch, 0.1, double(out.size()) / Dsp::kRate + 0.03);
    return out;
}

// A line that teaches a control names it in words with its binding token after them in brackets,
// " ({SelectTarget})", which the game fills in from the player's bindings: the voice leaves it out.
std::string Spoken(const std::string& text) {
    std::string out = text;
    for (size_t open = out.find(" ({"); open != std::string::npos; open = out.find(" ({", open)) {
        const size_t close = out.find("})", open);
        if (close == std::string::npos) break;
        out.erase(open, close + 2 - open);
    }
    return out;
}

bool Speak(const Voice& v, const std::string& text, const fs::path& wav, std::string& why) {
    const fs::path textFile = wav.string() + ".txt";
    std::ofstream(textFile) << text;
    std::ostringstream cmd;
    cmd << "espeak-ng -v '" << v.name << "' -p " << v.pitch << " -s " << v.wordsPerMinute << " -w '"
        << wav.string() << "' -f '" << textFile.string() << "'";
    const int rc = std::system(cmd.str().c_str());
    fs::remove(textFile);
    if (rc != 0) why = "espeak-ng failed (" + std::to_string(rc) + "); is it installed? " + cmd.str();
    return rc == 0;
}

}  // namespace

bool Voices::Render(const std::string& content, std::string& why) {
    const fs::path chatter = fs::path(content) / "resources" / "Chatter";
    const fs::path temp =
        fs::temp_directory_path() / ("korvane-voice-" + std::to_string(::getpid()) + ".wav");
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(chatter))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    int lines = 0;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        const nlohmann::json all = nlohmann::json::parse(in, nullptr, false, true);
        if (!all.is_array()) {
            why = file.string() + ": not a JSON array";
            return false;
        }
        const fs::path dir = chatter / file.stem();
        fs::remove_all(dir);  // a line removed from the file loses its clip
        std::set<fs::path> written;
        for (const auto& line : all) {
            const std::string character = line.value("character", "");
            const std::string text = line.value("text", "");
            std::string audio = line.value("audio", "");
            if (audio.empty()) audio = line.value("key", "");
            auto voice = kVoices.find(character);
            if (voice == kVoices.end()) {
                why = file.string() + ": no voice for character '" + character + "'";
                return false;
            }
            const fs::path out = dir / character / (audio + ".opus");
            if (!written.insert(out).second) {
                why = file.string() + ": two lines of " + character + " share the clip '" + audio +
                      "'; give one an \"audio\" name";
                return false;
            }
            if (!Speak(voice->second, Spoken(text), temp, why)) return false;
            Buffer speech;
            int rate = 0;
            const bool read = ReadWav(temp, speech, rate);
            fs::remove(temp);
            if (!read) {
                why = "unreadable speech for " + out.string();
                return false;
            }
            fs::create_directories(out.parent_path());
            if (!OggOpusWriter::WriteAtPeak(out.string(), Radio(Dsp::Resample(speech, rate)), kVoicePeakDb,
                                            kSpeechBitrate, OggOpusWriter::Kind::Speech, why))
                return false;
            ++lines;
        }
    }
    std::cout << "voiced " << lines << " radio lines\n";
    return true;
}
