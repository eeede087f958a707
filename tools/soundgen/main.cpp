// Generates the game's sounds into content/resources: the effects from their recipes
// (Recipes.cpp) and the radio lines from the chatter texts (Voices.cpp). Build-time only; the
// game reads the files. Run: korvane-soundgen [effects|voices] [content folder].
#include <filesystem>
#include <iostream>
#include <string>

#include "Dsp.h"
#include "OggOpusWriter.h"
#include "Recipes.h"
#include "Voices.h"

namespace fs = std::filesystem;

namespace {

// Effects at 64 kb/s: transparent enough for noise bursts and tones at about 8 kB a second.
constexpr int kEffectBitrate = 64000;

bool Effects(const std::string& content, std::string& why) {
    for (const Recipe& r : Recipes::All()) {
        Buffer b = r.make();
        const fs::path out = fs::path(content) / "resources" / (r.path + ".opus");
        fs::create_directories(out.parent_path());
        if (!OggOpusWriter::WriteAtPeak(out.string(), b, r.peakDb, kEffectBitrate,
                                        OggOpusWriter::Kind::Effect, why))
            return false;
        std::cout << r.path << "  " << double(b.size()) / Dsp::kRate << " s, peak " << r.peakDb << " dB\n";
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string what = argc > 1 ? argv[1] : "all";
    const std::string content = argc > 2 ? argv[2] : KORVANE_CONTENT_DIR;
    if (what != "all" && what != "effects" && what != "voices") {
        std::cerr << "usage: korvane-soundgen [all|effects|voices] [content folder]\n";
        return 2;
    }
    std::string why;
    if ((what == "all" || what == "effects") && !Effects(content, why)) {
        std::cerr << "soundgen: " << why << "\n";
        return 1;
    }
    if ((what == "all" || what == "voices") && !Voices::Render(content, why)) {
        std::cerr << "soundgen: " << why << "\n";
        return 1;
    }
    return 0;
}
