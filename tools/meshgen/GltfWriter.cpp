/*
 * Packs a mesh into one binary block and describes that block in a JSON document beside it.
 * Positions, normals, texture coordinates and indices are appended in that order, and the block's
 * size is noted between sections to give the byte offsets the JSON quotes. Changing the order or
 * element size of a section therefore means changing its view and accessor too.
 */
#include "GltfWriter.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

namespace meshgen {
namespace {

// Copies the float's bytes in the host's order; glTF buffers are little-endian, so this relies on
// a little-endian host.
void Put(std::string& bin, float f) {
    char b[4];
    std::memcpy(b, &f, 4);
    bin.append(b, 4);
}
// The argument's type picks the overload. Both append four bytes, which keeps each section's
// offset a multiple of four, as glTF's alignment rule needs.
void Put(std::string& bin, std::uint32_t u) {
    char b[4];
    std::memcpy(b, &u, 4);
    bin.append(b, 4);
}

}  // namespace

bool GltfWriter::Write(const plat::Mesh& mesh, const std::string& folder, std::string& why) {
    const auto& v = mesh.vertices();
    const auto& idx = mesh.indices();
    std::string bin;
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    for (const auto& x : v) {
        // Bounds are taken after x is negated, so they match the stored values: x from 1 to 3
        // gives a minimum of -3 and a maximum of -1.
        const float p[3] = {-x.position.x, x.position.y, x.position.z};
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], p[i]);
            hi[i] = std::max(hi[i], p[i]);
            Put(bin, p[i]);
        }
    }
    // With 24 vertices, normals start at byte 288, texture coordinates at 576 and indices at 768.
    const std::size_t normalsAt = bin.size();
    for (const auto& x : v) {
        Put(bin, -x.normal.x);
        Put(bin, x.normal.y);
        Put(bin, x.normal.z);
    }
    const std::size_t uvAt = bin.size();
    for (const auto& x : v) {
        Put(bin, x.uv.x);
        // glTF puts the texture origin at the top left, so v is flipped: 0.25 becomes 0.75.
        Put(bin, 1 - x.uv.y);
    }
    const std::size_t indicesAt = bin.size();
    // Mirroring flips the winding, so each triangle is written the other way round.
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        Put(bin, idx[t]);
        Put(bin, idx[t + 2]);
        Put(bin, idx[t + 1]);
    }
    const std::string binName = mesh.name() + ".bin";
    using nlohmann::json;
    const std::size_t n = v.size();
    // Entries refer to each other by array position: attribute POSITION names accessor 0, which
    // reads view 0, and so on to the indices at 3.
    json j = {
        {"asset", {{"version", "2.0"}, {"generator", "korvane-meshgen"}}},
        {"scene", 0},
        {"scenes", json::array({{{"nodes", json::array({0})}}})},
        {"nodes", json::array({{{"name", mesh.name()}, {"mesh", 0}}})},
        {"meshes",
         json::array({{{"name", mesh.name()},
                       {"primitives",
                        json::array({{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}, {"TEXCOORD_0", 2}}},
                                      {"indices", 3},
                                      {"mode", 4}}})}}})},
        {"buffers", json::array({{{"uri", binName}, {"byteLength", bin.size()}}})},
        {"bufferViews",
         json::array(
             {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", normalsAt}, {"target", 34962}},
              {{"buffer", 0}, {"byteOffset", normalsAt}, {"byteLength", uvAt - normalsAt}, {"target", 34962}},
              {{"buffer", 0}, {"byteOffset", uvAt}, {"byteLength", indicesAt - uvAt}, {"target", 34962}},
              {{"buffer", 0},
               {"byteOffset", indicesAt},
               {"byteLength", bin.size() - indicesAt},
               {"target", 34963}}})},
        {"accessors",
         json::array(
             {{{"bufferView", 0},
               {"componentType", 5126},
               {"count", n},
               {"type", "VEC3"},
               {"min", {lo[0], lo[1], lo[2]}},
               {"max", {hi[0], hi[1], hi[2]}}},
              {{"bufferView", 1}, {"componentType", 5126}, {"count", n}, {"type", "VEC3"}},
              {{"bufferView", 2}, {"componentType", 5126}, {"count", n}, {"type", "VEC2"}},
              {{"bufferView", 3}, {"componentType", 5125}, {"count", idx.size()}, {"type", "SCALAR"}}})},
    };
    // Binary mode stops newline translation on Windows from inserting bytes and shifting the
    // offsets.
    std::ofstream b(folder + "/" + binName, std::ios::binary);
    b.write(bin.data(), std::streamsize(bin.size()));
    std::ofstream g(folder + "/" + mesh.name() + ".gltf");
    g << j.dump(1) << "\n";
    // A failed open also leaves its stream in a failed state, so this one test covers opening and
    // writing. One of the two files may still exist after a failure.
    if (!b || !g) {
        why = "cannot write " + mesh.name() + " into " + folder;
        return false;
    }
    return true;
}

}  // namespace meshgen
