// Generates the game's music into content/resources/Audio/Music as Ogg Vorbis files, from the
// recipes in Pieces.cpp. Build-time only; the game streams the files. Run: korvane-musicgen
// [content folder].
#include <filesystem>
#include <iostream>
#include <string>

#include "OggVorbisWriter.h"
#include "Pieces.h"

namespace fs = std::filesystem;

// Mono at the lowest VBR quality (about 45 kb/s at 48 kHz): synthesized pads and drums keep their
// character there, and the whole set stays a few hundred kilobytes.
constexpr float kQuality = 0.0f;

int main(int argc, char** argv) {
    const std::string content = argc > 1 ? argv[1] : KORVANE_CONTENT_DIR;
    for (const Piece& p : Pieces::All()) {
        const Buffer b = p.make();
        const fs::path out = fs::path(content) / "resources" / (p.path + ".ogg");
        fs::create_directories(out.parent_path());
        std::string why;
        if (!OggVorbisWriter::Write(out.string(), b, Dsp::kRate, kQuality, why)) {
            std::cerr << "musicgen: " << why << "\n";
            return 1;
        }
        std::cout << p.path << "  " << double(b.size()) / Dsp::kRate << " s, " << fs::file_size(out) << " bytes\n";
    }
    return 0;
}
