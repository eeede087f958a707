// Writes the game's generated meshes as glTF into a folder (by default the shipped one), so an
// artist can replace any of them with a file from a modelling tool under the same name.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CollisionWriter.h"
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
        // The home station at its real size (metres), so the scene gives it bounds equal to its
        // own: hub and collider agree (radius 240 inside the 250 sphere), the hangar's 70 x 36
        // mouth takes a 60 x 30 docking box with room to spare, and the ring reads from 3 km.
        meshgen::Shapes::Station("Station", meshgen::StationParams{}),
        // A gas giant's rings: the inner edge at 0.55 of the outer, 96 segments so the edge stays
        // round at the size it fills the view.
        meshgen::Shapes::Annulus("PlanetRing", 0.55f, 96),
        // The warp and hyper tunnels: 32 sides (unlit, so facets do not show), the streaks repeated
        // eight times along the length so they stay thin when the tube is stretched long.
        meshgen::Shapes::Tunnel("Tunnel", 32, 8),
        // The briefing room: a hall round the docked ship (8 long, 7 across), 40 x 14 x 50.
        meshgen::Shapes::Room("BriefingRoom", 40, 14, 50),
        // Thruster flames, one unit long and 0.25 across at the base: each ship scales its
        // flames to its nozzles, and the flame scales again with thrust.
        meshgen::Shapes::Flame("Flame", 1, 0.125f),
    };
    // The match maps' structures, each drawn and collided with by the same triangles (their
    // collision meshes go to the Colliders folder beside this one).
    // The shipyard: a frame 800 long, 360 x 280 across, ribs every 200 with 16 m girders, so a
    // fighter (about 8 m) passes through any bay and between the ship and the frame (105 to
    // 180 clear at the sides); the ship in it 560 long, plated from the bow to 45% of its length.
    const meshgen::ShipyardParams yard;
    // The satellite: a bus 160 long, a dish 260 across on a 60 m mast facing +z, and three
    // panels a side on 60 m booms, about 800 m from tip to tip.
    meshgen::SatelliteParams sat;
    sat.panels = 3;
    const std::shared_ptr<plat::Mesh> structures[] = {
        meshgen::Shapes::ShipyardFrame("ShipyardFrame", yard),
        meshgen::Shapes::ShipyardShip("ShipyardShip", yard),
        meshgen::Shapes::SatelliteBody("SatelliteBody", sat),
        meshgen::Shapes::SatellitePanels("SatellitePanels", sat),
    };
    const std::string colliders = folder + "/../Colliders";
    std::filesystem::create_directories(colliders, ec);
    for (const auto& m : structures) {
        std::string why;
        if (!meshgen::CollisionWriter::Write(*m, colliders, why)) {
            std::fprintf(stderr, "korvane-meshgen: %s\n", why.c_str());
            return 1;
        }
    }
    std::vector<std::shared_ptr<plat::Mesh>> all(std::begin(meshes), std::end(meshes));
    all.insert(all.end(), std::begin(structures), std::end(structures));
    for (const auto& m : all) {
        std::string why;
        if (!meshgen::GltfWriter::Write(*m, folder, why)) {
            std::fprintf(stderr, "korvane-meshgen: %s\n", why.c_str());
            return 1;
        }
        const plat::Bounds b = m->bounds();
        std::printf("%s: %zu vertices, %zu triangles, bounds centre (%g, %g, %g) size (%g, %g, %g)\n",
                    m->name().c_str(), m->vertices().size(), m->indices().size() / 3, double(b.center.x),
                    double(b.center.y), double(b.center.z), double(b.size().x), double(b.size().y),
                    double(b.size().z));
    }
    return 0;
}
