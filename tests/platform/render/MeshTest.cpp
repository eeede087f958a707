/*
 * Checks where meshes come from: built-in primitives, glTF text parsed by GltfReader, and mesh
 * files loaded by name through Mesh::Load. Small helpers build glTF files in memory from raw
 * bytes, so a test can damage one detail and look for the matching reason in the text the reader
 * hands back. The reader gets its buffers either inline as base64 or through a callback the test
 * supplies. The later fixtures add a world, to check how mesh renderers pick up meshes and bounds,
 * and to read the game's own mesh files back. Winding and normals are tested by the same cross
 * product in both geometry checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "RenderTestUtil.h"
#include "platform/render/GltfReader.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace plat;

namespace {

// Takes three bytes at a time as one 24-bit number and writes it as four 6-bit characters. The
// bytes 0, 1, 2 give 258, which splits into 0, 0, 4, 2 and so "AAEC".
std::string Base64(const std::string& bytes) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to an unsigned byte comes first; a negative char would otherwise spread its
        // sign over the upper bits.
        std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) n |= std::uint32_t(std::uint8_t(bytes[i + 2]));
        out += k[n >> 18 & 63];
        out += k[n >> 12 & 63];
        // A last group of one byte ends in two '=' and one of two bytes in a single '=', so the
        // length stays a multiple of four.
        out += i + 1 < bytes.size() ? k[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? k[n & 63] : '=';
    }
    return out;
}

// Copies the floats' bytes as they lie in memory. glTF buffers are little-endian, so the result is
// right on a little-endian machine.
std::string Floats(std::initializer_list<float> fs) {
    std::string s;
    for (float f : fs) s.append(reinterpret_cast<const char*>(&f), 4);
    return s;
}

// One triangle in glTF's right-handed frame: positions, then 16-bit indices; `edit` can damage it.
std::string Triangle(const std::string& uri, const std::string& accessors = "") {
    // The lengths must match the bytes the callers pass: three positions of three 4-byte floats
    // are 36, three 2-byte indices are 6, together 42. Passing accessors replaces the whole array,
    // brackets included.
    return R"({"asset": {"version": "2.0"},
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
      "buffers": [{"uri": ")" +
           uri + R"(", "byteLength": 42}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
      "accessors": )" +
           (accessors.empty() ? R"([{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                    {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}])"
                              : accessors) +
           "}";
}

// The length 6 is needed because the text holds zero bytes; without it the string would end at the
// first one. The pairs are the indices 0, 1, 2 with the low byte first.
const std::string kTriangleBytes = Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}) + std::string("\0\0\1\0\2\0", 6);

TEST(MeshTest, PrimitivesFaceOutwardWithUnitSize) {
    for (const char* name : {"Cube", "Sphere", "Capsule", "Cylinder", "Cone", "Quad"}) {
        auto m = MeshPrimitives::Make(name);
        ASSERT_NE(m, nullptr) << name;
        // The loop below reads t + 1 and t + 2, so a partial triangle at the end would run past
        // the indices.
        ASSERT_EQ(m->indices().size() % 3, 0u);
        const Vector3 size = m->bounds().size();
        EXPECT_NEAR(size.x, 1, 1e-4f) << name;
        EXPECT_NEAR(size.y,
                    std::string(name) == "Capsule" ? 2
                    : std::string(name) == "Quad"  ? 1
                                                   : 1,
                    1e-4f)
            << name;
        // Every triangle winds the same way round its vertices' normals, and they point away
        // from the middle (the quad's is its facing side).
        int wrong = 0, outward = 0, triangles = 0;
        for (std::size_t t = 0; t < m->indices().size(); t += 3) {
            const auto& a = m->vertices()[m->indices()[t]];
            const auto& b = m->vertices()[m->indices()[t + 1]];
            const auto& c = m->vertices()[m->indices()[t + 2]];
            // The cross product points along the side the triangle faces by its winding, and its
            // length is twice the area.
            const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
            // A triangle without area has no direction. Its product is about zero and would be
            // counted as wrong below.
            if (face.sqrMagnitude() < 1e-10f) continue;  // the cone's apex
            ++triangles;
            // The three normals are added so that on curved shapes, where they differ, the face is
            // compared with their common direction.
            wrong += Vector3::Dot(face, a.normal + b.normal + c.normal) <= 0;
            const Vector3 mid = (a.position + b.position + c.position) / 3;
            // A quad is flat, so the line from its centre to a triangle's middle lies in its plane
            // and the product is 0; it is let through by name.
            outward += Vector3::Dot(a.normal, mid - m->bounds().center) > 0 || std::string(name) == "Quad";
        }
        EXPECT_EQ(wrong, 0) << name;
        // Compared with the triangles counted, not with the size of the index list, since those
        // without area were skipped.
        EXPECT_EQ(outward, triangles) << name;
    }
    EXPECT_EQ(MeshPrimitives::Make("Dodecahedron"), nullptr);
}

TEST(MeshTest, GltfTriangleComesInMirroredIntoTheGamesFrame) {
    std::string why;
    // The callback that fetches buffer files returns nothing, so the triangle can come only from
    // the inline data.
    auto m = GltfReader::Read(
        "Tri", Triangle("data:application/octet-stream;base64," + Base64(kTriangleBytes)),
        [](std::string_view) { return std::nullopt; }, why);
    ASSERT_NE(m, nullptr) << why;
    ASSERT_EQ(m->vertices().size(), 3u);
    EXPECT_EQ(m->vertices()[1].position.x, -1);  // right-handed x is the game's -x
    EXPECT_EQ(m->vertices()[2].position.y, 1);
    // The mirror turns the winding round; normals made from the faces follow it: glTF's +z face
    // stays a +z face.
    EXPECT_EQ(m->indices(), (std::vector<std::uint32_t>{0, 2, 1}));
    // The file carries no normals, so the reader works them out. With the order 0, 2, 1 the edges
    // are (0, 1, 0) and (-1, 0, 0), and their cross product is (0, 0, 1).
    for (const auto& v : m->vertices()) EXPECT_NEAR(v.normal.z, 1, 1e-5f);
    EXPECT_EQ(m->bounds().min().x, -1);

    // A buffer file is asked for by its name.
    std::string asked;
    m = GltfReader::Read(
        "Tri", Triangle("tri.bin"),
        [&](std::string_view uri) -> std::optional<std::string> {
            // Assigning to a string copies the text, so it can be checked after the call whatever
            // the view pointed at.
            asked = uri;
            return kTriangleBytes;
        },
        why);
    ASSERT_NE(m, nullptr) << why;
    EXPECT_EQ(asked, "tri.bin");
}

TEST(MeshTest, DamagedGltfIsRefusedWithAReason) {
    // Undamaged data, so the cases that use it fail for their accessors alone.
    const std::string data = "data:application/octet-stream;base64," + Base64(kTriangleBytes);
    const std::string pos = R"({"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"})";
    // Each case pairs a file with a part of the reason expected for it. "AAAA" is valid base64 but
    // decodes to 3 bytes of the 42 promised, while '@' is not in the alphabet at all. Four 2-byte
    // indices need 8 bytes of a 6-byte view, and four positions need 48 of 36.
    struct Case {
        std::string file, expect;
    } cases[] = {
        {"not json", "not JSON"},
        {R"({"asset": {"version": "1.0"}})", "not a glTF 2"},
        {Triangle("data:application/octet-stream;base64,AAAA"), "shorter than it says"},
        {Triangle("data:application/octet-stream;base64,@@@@"), "cannot be read"},
        {Triangle(data,
                  "[" + pos + R"(, {"bufferView": 1, "componentType": 5123, "count": 4, "type": "SCALAR"}])"),
         "past its buffer view"},
        {Triangle(
             data,
             R"([{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3"}, {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}])"),
         "past its buffer view"},
        {Triangle(data,
                  "[" + pos + R"(, {"bufferView": 1, "componentType": 5126, "count": 1, "type": "SCALAR"}])"),
         "not unsigned integers"},
        {Triangle(data,
                  "[" + pos + R"(, {"bufferView": 7, "componentType": 5123, "count": 3, "type": "SCALAR"}])"),
         "buffer view out of range"},
        {Triangle(data, "[" + pos +
                            R"(, {"bufferView": 1, "componentType": 5123, "count": "3", "type": "SCALAR"}])"),
         "malformed"},
        {Triangle(data, "[" + pos + "]"), "accessor out of range"},
        // Found by fuzzing: sizes beyond every integer type, and below zero.
        {Triangle(data, "[" + pos +
                            R"(, {"bufferView": 1, "componentType": 5123, "count": 1e127, "type": "SCALAR"}])"),
         "malformed"},
        {Triangle(data, "[" + pos +
                            R"(, {"bufferView": 1, "byteOffset": -2, "componentType": 5123, "count": 3, "type": "SCALAR"}])"),
         "malformed"},
        {Triangle(data, "[" + pos +
                            R"(, {"bufferView": 1, "componentType": 1e300, "count": 3, "type": "SCALAR"}])"),
         "malformed"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so a reason left over from the one before cannot satisfy the
        // check.
        std::string why;
        EXPECT_EQ(GltfReader::Read(
                      "Bad", c.file, [](std::string_view) { return std::nullopt; }, why),
                  nullptr)
            << c.expect;
        EXPECT_NE(why.find(c.expect), std::string::npos) << "got: " << why;
    }
    // Indices past the vertices.
    std::string bytes = Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}) + std::string("\0\0\1\0\3\0", 6);
    std::string why;
    // The last index is 3, one past the three vertices. The sizes all fit, so this shows up only
    // when the index values themselves are read.
    EXPECT_EQ(GltfReader::Read(
                  "Bad", Triangle("data:application/octet-stream;base64," + Base64(bytes)),
                  [](std::string_view) { return std::nullopt; }, why),
              nullptr);
    EXPECT_NE(why.find("past the vertices"), std::string::npos) << why;
}

// Primitives drawing from one big accessor share its vertices instead of each copying them, and
// what a file may add up to is bounded; a NaN or infinite coordinate refuses the file.
TEST(MeshTest, SharedAccessorsAreCopiedOnceAndMeshesAreBounded) {
    const auto none = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
    // Builds a mesh of any number of primitives that all use the same two accessors. Indices are
    // one byte each here, and the second buffer view takes all that follows the 36 bytes of
    // positions, so the data can grow without other changes.
    auto file = [](const std::string& bytes, int primitives, std::size_t indexCount) {
        std::string prims;
        for (int i = 0; i < primitives; ++i)
            prims += std::string(i ? ", " : "") + R"({"attributes": {"POSITION": 0}, "indices": 1})";
        return R"({"asset": {"version": "2.0"}, "meshes": [{"primitives": [)" + prims +
               R"(]}], "buffers": [{"uri": "data:application/octet-stream;base64,)" + Base64(bytes) +
               R"(", "byteLength": )" + std::to_string(bytes.size()) +
               R"(}], "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": )" +
               std::to_string(bytes.size() - 36) +
               R"(}], "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                   {"bufferView": 1, "componentType": 5121, "count": )" +
               std::to_string(indexCount) + R"(, "type": "SCALAR"}]})";
    };
    const std::string positions = Floats({0, 0, 0, 1, 0, 0, 0, 1, 0});
    std::string why;
    // 64 primitives over one triangle: the three vertices are stored once, while the indices are
    // repeated for each primitive, 192 in all.
    auto shared = GltfReader::Read("Parts", file(positions + std::string("\0\1\2", 3), 64, 3), none, why);
    ASSERT_NE(shared, nullptr) << why;
    EXPECT_EQ(shared->vertices().size(), 3u);
    EXPECT_EQ(shared->indices().size(), 64u * 3);
    auto single = GltfReader::Read("Part", file(positions + std::string("\0\1\2", 3), 1, 3), none, why);
    ASSERT_NE(single, nullptr) << why;
    // All 64 copies of the face touch the same vertices. If their normals were summed without
    // being brought back to unit length, they would differ from those of the single triangle.
    EXPECT_EQ(shared->vertices()[0].normal, single->vertices()[0].normal);  // flat normals, unit length

    // 64 parts over one index accessor of 150,000 would make 9.6 million indices.
    const std::size_t many = 150000;
    // One part of 150,000 indices is below the limit of 8,388,608, and the count is a multiple of
    // three, so it is the total over the 64 parts that refuses the file.
    EXPECT_EQ(GltfReader::Read("Bomb", file(positions + std::string(many, '\0'), 64, many), none, why), nullptr);
    EXPECT_NE(why.find("more than 8388608 indices"), std::string::npos) << why;

    for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
        // The bad value is the y of the second vertex, which the message counts from 0 as position
        // 1.
        const std::string bytes = Floats({0, 0, 0, 1, bad, 0, 0, 1, 0}) + std::string("\0\1\2", 3);
        EXPECT_EQ(GltfReader::Read("Nan", file(bytes, 1, 3), none, why), nullptr);
        EXPECT_NE(why.find("position 1 is not a finite number"), std::string::npos) << why;
    }
}

class MeshContentTest : public test::WorldTest {
protected:
    test::TempContent content;
};

TEST_F(MeshContentTest, RenderersTakeMeshesByNameAndFallBackToTheirBounds) {
    // Tri names a buffer lying beside it. Sneaky steps out of the folder, and Tri2 gives a path
    // that exists seen from resources but not from the mesh's own folder.
    content.Write("resources/Meshes/Tri.gltf", Triangle("Tri.bin"));
    content.Write("resources/Meshes/Tri.bin", kTriangleBytes);
    content.Write("resources/Meshes/Sneaky.gltf", Triangle("../Tri.bin"));
    content.Write("resources/Meshes/Tri2.gltf", Triangle("Meshes/Tri.bin"));
    ASSERT_EQ(rendertest::Activate(R"({"objects": [
        {"name": "Rock", "components": [{"type": "MeshRenderer", "mesh": "Tri"}]},
        {"name": "Ball", "components": [{"type": "MeshRenderer", "mesh": "Sphere", "bounds": {"center": [0, 0, 0], "size": [3, 3, 3]}}]},
        {"name": "Later", "components": [{"type": "MeshRenderer", "mesh": "NotMadeYet", "bounds": {"center": [0, 1, 0], "size": [2, 2, 2]}}]}]})"),
              "");
    auto* rock = GameObject::Find("Rock")->GetComponent<MeshRenderer>();
    ASSERT_NE(rock->mesh(), nullptr);
    EXPECT_EQ(rock->mesh(), Mesh::Load("Tri"));  // shared
    // Rock sets no bounds, so they come from the mesh: mirrored, it runs from x = -1 to 0.
    EXPECT_EQ(rock->localBounds.size().x, 1);    // from the mesh
    auto* ball = GameObject::Find("Ball")->GetComponent<MeshRenderer>();
    EXPECT_EQ(ball->mesh()->name(), "Sphere");
    EXPECT_EQ(ball->localBounds.size().x, 3);  // set bounds are kept, and the mesh drawn to fill them
    const Matrix4x4 fit = MeshRenderer::MeshToBounds(ball->mesh()->bounds(), ball->localBounds);
    // The sphere is 1 across and the box 3, so the scale is 3 and the surface point at 0.5 lands
    // at 1.5.
    EXPECT_NEAR(fit.MultiplyPoint({0.5f, 0, 0}).x, 1.5f, 1e-5f);
    // Evenly, by the longest side, centred: a 1 x 2 x 4 mesh around (0, 1, 0) into a 2-unit box at
    // (5, 0, 0) is halved and moved.
    const Matrix4x4 odd = MeshRenderer::MeshToBounds(Bounds({0, 1, 0}, {1, 2, 4}), Bounds({5, 0, 0}, {2, 2, 2}));
    // This is a corner of the mesh. Relative to the centre it is (0.5, 1, 2); halved, (0.25, 0.5,
    // 1); moved to the box, (5.25, 0.5, 1).
    const Vector3 top = odd.MultiplyPoint({0.5f, 2, 2});
    EXPECT_NEAR(top.x, 5.25f, 1e-5f);
    EXPECT_NEAR(top.y, 0.5f, 1e-5f);
    EXPECT_NEAR(top.z, 1, 1e-5f);
    auto* later = GameObject::Find("Later")->GetComponent<MeshRenderer>();
    // A mesh that is not there does not fail the scene: Activate returned no error above, and the
    // renderer keeps the name and the bounds it was given.
    EXPECT_EQ(later->mesh(), nullptr);
    EXPECT_EQ(later->meshName(), "NotMadeYet");
    EXPECT_EQ(later->localBounds.center.y, 1);
    EXPECT_TRUE(log.Contains("No mesh 'NotMadeYet'"));

    // A buffer named outside the mesh's own folder is not read.
    EXPECT_EQ(Mesh::Load("Sneaky"), nullptr);
    EXPECT_EQ(Mesh::Load("Tri2"), nullptr);
    EXPECT_TRUE(log.Contains("Mesh 'Sneaky': buffer 0 cannot be read"));
    // A refusal names the file.
    content.Write("resources/Meshes/Nan.gltf", Triangle("Nan.bin"));
    // The NaN is the y of the third vertex, so the message names position 2.
    content.Write("resources/Meshes/Nan.bin", Floats({0, 0, 0, 1, 0, 0, 0, NAN, 0}) + std::string("\0\0\1\0\2\0", 6));
    EXPECT_EQ(Mesh::Load("Nan"), nullptr);
    EXPECT_TRUE(log.Contains("Mesh 'Nan': position 2 is not a finite number (in " + content.dir() +
                             "/resources/Meshes/Nan.gltf)"));
}

// Writes no content of its own, unlike the fixture above, so the meshes must already be there to
// load.
class ShippedMeshTest : public test::WorldTest {};

// The generator's files, read back through the glTF reader: the right size, unit normals, and
// the asteroids' faces turned outward, so writer and reader agree on the frame and the winding.
TEST_F(ShippedMeshTest, GeneratedMeshesReadBackWithTheirShape) {
    // The bounds on length are ranges, so a mesh may change a little in shape but not in scale,
    // nor be turned so that its length leaves the z axis.
    struct Case {
        const char* name;
        float minLength, maxLength;  // along z
    } cases[] = {{"PlayerShip", 7.5f, 8.5f}, {"Fighter", 5.5f, 6.5f},   {"Asteroid1", 1.4f, 3.2f},
                 {"Asteroid2", 1.4f, 3.2f},  {"Asteroid3", 1.4f, 3.2f}, {"Bolt", 1.9f, 2.1f},
                 {"Missile", 2.4f, 2.6f}};
    for (const Case& c : cases) {
        auto m = Mesh::Load(c.name);
        ASSERT_NE(m, nullptr) << c.name;
        EXPECT_GE(m->bounds().size().z, c.minLength) << c.name;
        EXPECT_LE(m->bounds().size().z, c.maxLength) << c.name;
        const bool asteroid = std::string(c.name).starts_with("Asteroid");
        int inward = 0, againstNormals = 0;
        for (std::size_t t = 0; t < m->indices().size(); t += 3) {
            const auto& a = m->vertices()[m->indices()[t]];
            const auto& b = m->vertices()[m->indices()[t + 1]];
            const auto& d = m->vertices()[m->indices()[t + 2]];
            // Checks the first corner of each triangle and gives up at the first bad normal, since
            // the sums below rely on unit lengths to weigh the corners equally.
            ASSERT_NEAR(a.normal.magnitude(), 1, 1e-3f) << c.name;
            const Vector3 face = Vector3::Cross(b.position - a.position, d.position - a.position);
            // Without area there is no facing to judge, as with the primitives.
            if (face.sqrMagnitude() < 1e-10f) continue;
            againstNormals += Vector3::Dot(face, a.normal + b.normal + d.normal) <= 0;
            // The sum of the corners is three times the triangle's middle as seen from the origin,
            // so a negative product means the face looks back at it. That is a fair test for a
            // rock around the origin; other shapes can rightly have such faces, so for them the
            // count stays 0.
            inward += asteroid && Vector3::Dot(face, a.position + b.position + d.position) < 0;
        }
        EXPECT_EQ(againstNormals, 0) << c.name;
        EXPECT_EQ(inward, 0) << c.name;
    }
}

}  // namespace
