#pragma once
// The game's generated meshes, each from a few numbers: ship hulls lofted along +z with swept
// wings, asteroids as spheres pushed in and out by seeded bumps, projectiles as slim lofts.
#include <memory>
#include <string>

#include "platform/render/Mesh.h"

namespace meshgen {

struct HullParams {
    float length = 8, width = 2.4f, height = 1.4f;
    float tail = 0.7f;     // width at the tail as a share of the widest
    float widest = 0.45f;  // where along the length (0 tail, 1 nose) the hull is widest
    float wingSpan = 7, wingChord = 2.5f, wingSweep = 1.5f, wingAt = 0.3f;
    float finHeight = 0;  // 0: no tail fin
};

struct StationParams {
    float hubRadius = 240, hubZ = 300;
    float ringRadius = 480, ringTube = 30;
    float spineRadius = 70, spineLength = 900;
    float mouthZ = -80, mouthWidth = 70, mouthHeight = 36, wall = 6;
};

// A shipyard's open frame of girders round a ship under construction, in metres about the
// frame's centre: the frame `length` along z, `width` across x, `height` up y, ribs every
// `bay` along z with a diagonal brace in each bay of both side walls; two dock piers off the
// right wall; the ship inside, plated from its nose back to `platedTo` (0 stern, 1 nose) and
// only ribs and a keel behind that.
struct ShipyardParams {
    float length = 800, width = 360, height = 280, bay = 200, girder = 16, brace = 8;
    float dockLength = 160, dockWidth = 60, dockAt = 120;
    float shipLength = 560, shipWidth = 150, shipHeight = 110, platedTo = 0.45f;
};

// A big orbital satellite, in metres about the bus's centre: an eight-sided bus `busRadius`
// round and `busLength` long along z, a dish `dishRadius` across facing +z on a mast, and two
// wings of solar panels along x, each `panels` panels of `panelSize` on a boom.
struct SatelliteParams {
    float busRadius = 45, busLength = 160;
    float dishRadius = 130, dishDepth = 40, mastLength = 60;
    float boomLength = 60, panelSize = 90, panelGap = 8, panelThickness = 3;
    int panels = 4;
};

class Shapes {
public:
    static std::shared_ptr<plat::Mesh> Hull(const std::string& name, const HullParams& p);
    // Radius about 1 (0.75..1.25), bumpier with `roughness`.
    static std::shared_ptr<plat::Mesh> Asteroid(const std::string& name, unsigned seed,
                                                float roughness = 0.3f);
    static std::shared_ptr<plat::Mesh> Slim(const std::string& name, float length, float radius,
                                            float finSpan);
    // A thruster flame: round at its base (z = 0, `radius`) and drawn out to a point at
    // z = `length`, so a flame object's +z is the way its exhaust leaves.
    static std::shared_ptr<plat::Mesh> Flame(const std::string& name, float length, float radius);

    // The home station, in metres about the station's origin: a hub sphere `hubRadius` round at
    // z = `hubZ`, a spine along z through it, a ring of `ringRadius` held by four spokes, and a
    // hangar box whose open mouth faces -z at z = `mouthZ`, `mouthWidth` by `mouthHeight` inside.
    static std::shared_ptr<plat::Mesh> Station(const std::string& name, const StationParams& p);
    // A flat ring in the xz plane from `inner` to `outer` (radius 1 = outer), u running outward
    // so a strip texture gives its bands.
    static std::shared_ptr<plat::Mesh> Annulus(const std::string& name, float inner, int segments);
    // An open tube along z, radius 1 and length 1, seen from inside: u round it, v along it
    // `repeats` times, so a streak texture runs past the eye.
    static std::shared_ptr<plat::Mesh> Tunnel(const std::string& name, int segments, float repeats);
    // A room seen from inside: floor, ceiling and four walls of a box `width` x `height` x
    // `depth` with its floor at y = 0 and its middle at the origin, normals facing in.
    // The shipyard's frame and docks, and the ship in it (two meshes so each has its material).
    static std::shared_ptr<plat::Mesh> ShipyardFrame(const std::string& name, const ShipyardParams& p);
    static std::shared_ptr<plat::Mesh> ShipyardShip(const std::string& name, const ShipyardParams& p);
    // The satellite's bus, mast and dish, and its solar wings (again one mesh per material).
    static std::shared_ptr<plat::Mesh> SatelliteBody(const std::string& name, const SatelliteParams& p);
    static std::shared_ptr<plat::Mesh> SatellitePanels(const std::string& name, const SatelliteParams& p);
    static std::shared_ptr<plat::Mesh> Room(const std::string& name, float width, float height, float depth);
};

}  // namespace meshgen
