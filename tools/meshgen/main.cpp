// Writes the game's generated meshes as glTF into a folder (by default the shipped one), so an
// artist can replace any of them with a file from a modelling tool under the same name.
#include <cstdio>
#include <filesystem>
#include <string>

#include "GltfWriter.h"
#include "Shapes.h"

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : std::string(KORVANE_CONTENT_DIR) + "/resources/Meshes";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);

    meshgen::HullParams player;  // the pilot's own ship: long nose, broad swept wings, a tail fin
    player.finHeight = 1.2f;
    meshgen::HullParams fighter;  // the enemy fighter: shorter and stubbier, wings far forward
    fighter.length = 6;
    fighter.width = 2;
    fighter.height = 1.2f;
    fighter.tail = 0.9f;
    fighter.widest = 0.35f;
    fighter.wingSpan = 6;
    fighter.wingChord = 2;
    fighter.wingSweep = -0.5f;
    fighter.wingAt = 0.4f;

    const std::shared_ptr<plat::Mesh> meshes[] = {
        meshgen::Shapes::Hull("PlayerShip", player),
        meshgen::Shapes::Hull("Fighter", fighter),
        meshgen::Shapes::Asteroid("Asteroid1", 1),
        meshgen::Shapes::Asteroid("Asteroid2", 2, 0.4f),
        meshgen::Shapes::Asteroid("Asteroid3", 3, 0.2f),
        meshgen::Shapes::Slim("Bolt", 2, 0.12f, 0),
        meshgen::Shapes::Slim("Missile", 2.5f, 0.18f, 0.45f),
    };
    for (const auto& m : meshes) {
        std::string why;
        if (!meshgen::GltfWriter::Write(*m, folder, why)) {
            std::fprintf(stderr, "korvane-meshgen: %s\n", why.c_str());
            return 1;
        }
        std::printf("%s: %zu vertices, %zu triangles\n", m->name().c_str(), m->vertices().size(),
                    m->indices().size() / 3);
    }
    return 0;
}
