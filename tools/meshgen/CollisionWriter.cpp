/*
 * Merges mesh vertices that round to the same centimetre, redirects the triangles to the merged
 * points, and writes both lists as JSON. Vertices become nested triples, while triangles stay one
 * flat run of indices, three per face.
 */
#include "CollisionWriter.h"

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <tuple>

namespace meshgen {

bool CollisionWriter::Write(const plat::Mesh& mesh, const std::string& folder, std::string& why) {
    // Welded to a centimetre: flat-shaded faces repeat each corner once per face.
    std::map<std::tuple<long, long, long>, int> at;
    nlohmann::json vertices = nlohmann::json::array(), triangles = nlohmann::json::array();
    std::vector<int> remap;
    for (const auto& x : mesh.vertices()) {
        // Rounding picks a grid cell, not a distance: 0.004 and 0.006 get keys 0 and 1 and stay
        // apart, while 0.006 and 0.014 share key 1.
        const auto key = std::make_tuple(std::lround(x.position.x * 100), std::lround(x.position.y * 100),
                                         std::lround(x.position.z * 100));
        auto [it, fresh] = at.emplace(key, int(vertices.size()));
        if (fresh) {
            vertices.push_back({std::round(x.position.x * 100) / 100, std::round(x.position.y * 100) / 100,
                                std::round(x.position.z * 100) / 100});
        }
        // One entry per source vertex, duplicates included, so a mesh index can look up its welded
        // point directly.
        remap.push_back(it->second);
    }
    const auto& idx = mesh.indices();
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const int a = remap[idx[t]], b = remap[idx[t + 1]], c = remap[idx[t + 2]];
        if (a == b || b == c || a == c) continue;  // a sliver the weld closed
        triangles.insert(triangles.end(), {a, b, c});
    }
    const std::string path = folder + "/" + mesh.name() + ".json";
    std::ofstream out(path);
    if (!out) {
        why = "cannot write " + path;
        return false;
    }
    out << nlohmann::json{{"vertices", vertices}, {"triangles", triangles}}.dump() << "\n";
    if (!out) why = "cannot write " + path;
    return bool(out);
}

}  // namespace meshgen
