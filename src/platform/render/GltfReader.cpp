/*
 * Turns the first mesh of a glTF 2 JSON document into one Mesh, joining its triangle primitives
 * into a single vertex list and a single index list. ReadFile supplies the text and a loader for
 * buffer files, Read turns exceptions into a reason, and ReadMesh does the work. A Reader follows
 * each accessor through its buffer view to the bytes and checks the ranges first. The first
 * failure is kept in the Reader's why, which the loops test to stop early and which ReadMesh hands
 * to the caller.
 */
#include "platform/render/GltfReader.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/engine/data/Json.h"
#include "platform/engine/scene/Content.h"

namespace plat {
namespace {

constexpr int kByte = 5120, kUnsignedByte = 5121, kShort = 5122, kUnsignedShort = 5123, kUnsignedInt = 5125,
              kFloat = 5126;

// Collects six bits per character and emits a byte whenever eight are ready: "TWFu" gives 19, 22,
// 5, 46 and so "Man". Padding ends the text and leftover bits are dropped; any other character
// outside the alphabet, a line break included, fails the whole text.
std::optional<std::string> Base64(std::string_view s) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    out.reserve(s.size() / 4 * 3);
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : s) {
        if (c == '=') break;
        const int v = value(c);
        if (v < 0) return std::nullopt;
        // Old bits shifted out of the top are already emitted, so the overflow of this unsigned
        // value does no harm.
        acc = (acc << 6) | std::uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(char((acc >> bits) & 0xFF));
        }
    }
    return out;
}

// Bytes per component; 0 marks an unknown code, which Accessor rejects.
int ComponentSize(int type) {
    switch (type) {
        case kByte:
        case kUnsignedByte:
            return 1;
        case kShort:
        case kUnsignedShort:
            return 2;
        case kUnsignedInt:
        case kFloat:
            return 4;
        default:
            return 0;
    }
}

// Matrix types also give 0, so Accessor refuses them along with misspelt ones.
int ComponentCount(const std::string& type) {
    if (type == "SCALAR") return 1;
    if (type == "VEC2") return 2;
    if (type == "VEC3") return 3;
    if (type == "VEC4") return 4;
    return 0;
}

// One accessor's elements, checked to lie inside their buffer.
struct View {
    // Element i starts at data + i * stride. The bytes belong to the Reader that filled the view,
    // so it must outlive the view.
    const unsigned char* data = nullptr;
    std::size_t count = 0, stride = 0;
    int componentType = 0, components = 0;
};

// Resolves accessors for one document. It keeps references to the JSON and the loader, so both
// must live as long as it does.
class Reader {
public:
    Reader(const Json& j, const GltfReader::BufferLoader& load) : j_(j), load_(load) {}
    // Empty until something fails; afterwards it holds the first reason.
    std::string why;

    // A count, offset or size: absent gives the fallback; anything but a whole number that fits is
    // malformed (a float such as 1e127 has no unsigned value, and -1 would wrap).
    bool Whole(const Json& o, const char* key, std::uint64_t fallback, std::uint64_t& out) {
        auto it = o.find(key);
        if (it == o.end()) {
            out = fallback;
            return true;
        }
        // A number stored as a float is refused even when it is whole, such as 4.0.
        if (!it->is_number_unsigned()) return false;
        out = it->get<std::uint64_t>();
        return true;
    }

    // Fills `out` with a checked view, or returns false with a reason in why. Later code indexes
    // the view without checking again, so the range tests below are what keeps its reads inside
    // the buffer.
    bool Accessor(const Json& index, View& out) {
        if (!index.is_number_unsigned()) return Fail("an accessor index is not a number");
        // value() returns a copy, which this reference keeps alive until the method ends; the
        // entry taken from it below relies on that.
        const Json& accessors = j_.value("accessors", Json::array());
        const std::size_t i = index.get<std::size_t>();
        if (!accessors.is_array() || i >= accessors.size()) return Fail("accessor out of range");
        const Json& a = accessors[i];
        if (!a.is_object() || !a.contains("bufferView")) return Fail("an accessor without a buffer view");
        if (a.contains("sparse")) return Fail("sparse accessors are not read");
        std::uint64_t componentType = 0;
        if (!Whole(a, "componentType", 0, componentType)) return Fail("an accessor is malformed");
        // A huge code could narrow to a valid one, as 4294972422 (2^32 + 5126) would to kFloat, so
        // it becomes 0 and is rejected as unknown.
        out.componentType = componentType > 0xFFFF ? 0 : int(componentType);
        out.components = ComponentCount(a.value("type", std::string()));
        const int size = ComponentSize(out.componentType);
        if (size == 0 || out.components == 0) return Fail("an accessor of an unknown type");
        const Json& views = j_.value("bufferViews", Json::array());
        const Json& bvIndex = a["bufferView"];
        if (!bvIndex.is_number_unsigned() || !views.is_array() || bvIndex.get<std::size_t>() >= views.size())
            return Fail("buffer view out of range");
        const Json& bv = views[bvIndex.get<std::size_t>()];
        const std::string* buffer = Buffer(bv.value("buffer", Json()));
        if (!buffer) return false;
        const std::uint64_t elementSize = std::uint64_t(size) * std::uint64_t(out.components);
        std::uint64_t viewOffset = 0, viewLength = 0, stride = 0, offset = 0, count = 0;
        // Without a byteStride the elements are tightly packed, so the stride falls back to the
        // element size: 12 for a VEC3 of floats.
        if (!bv.is_object() || !Whole(bv, "byteOffset", 0, viewOffset) || !Whole(bv, "byteLength", 0, viewLength) ||
            !Whole(bv, "byteStride", elementSize, stride) || !Whole(a, "byteOffset", 0, offset) ||
            !Whole(a, "count", 0, count))
            return Fail("a buffer view or accessor is malformed");
        // Bounding both keeps the product below from wrapping: 2^28 elements of 252 bytes stay
        // under 2^36.
        if (stride < elementSize || stride > 252 || count > (std::uint64_t(1) << 28))
            return Fail("an accessor's stride or count is out of range");
        // The offset is tested first and then subtracted. Adding two numbers from the file could
        // wrap past 64 bits and pass the test.
        if (viewOffset > buffer->size() || viewLength > buffer->size() - viewOffset)
            return Fail("a buffer view runs past its buffer");
        // The last element needs its own size, not a full stride: three VEC3 floats at stride 16
        // take 2 * 16 + 12 = 44 bytes, not 48.
        if (count > 0 && (offset > viewLength || (count - 1) * stride + elementSize > viewLength - offset))
            return Fail("an accessor runs past its buffer view");
        out.data = reinterpret_cast<const unsigned char*>(buffer->data()) + viewOffset + offset;
        out.count = std::size_t(count);
        out.stride = std::size_t(stride);
        return true;
    }

    // Returns false so a check can fail and return in one statement. Keeping the first message
    // lets a precise reason from Accessor survive the broader one its caller adds.
    bool Fail(std::string message) {
        if (why.empty()) why = std::move(message);
        return false;
    }

private:
    // Returns the bytes of one buffer, loading them on first use, or null with a reason in why.
    const std::string* Buffer(const Json& index) {
        const Json& buffers = j_.value("buffers", Json::array());
        if (!index.is_number_unsigned() || !buffers.is_array() ||
            index.get<std::size_t>() >= buffers.size()) {
            Fail("buffer out of range");
            return nullptr;
        }
        const std::size_t i = index.get<std::size_t>();
        // Sized once for all buffers, so later loads do not move the strings that earlier views
        // point into.
        if (loaded_.size() < buffers.size()) loaded_.resize(buffers.size());
        if (loaded_[i]) return &*loaded_[i];
        const std::string uri = buffers[i].value("uri", std::string());
        std::optional<std::string> bytes;
        if (uri.starts_with("data:")) {
            const std::size_t comma = uri.find(";base64,");
            // The 8 skips ";base64,". A data URI without that marker leaves bytes empty and fails
            // below, as does a buffer with no uri.
            if (comma != std::string::npos) bytes = Base64(std::string_view(uri).substr(comma + 8));
        } else if (!uri.empty()) {
            bytes = load_(uri);
        }
        if (!bytes) {
            Fail("buffer " + std::to_string(i) + " cannot be read");
            return nullptr;
        }
        std::uint64_t length = 0;
        if (!Whole(buffers[i], "byteLength", 0, length)) {
            Fail("buffer " + std::to_string(i) + " is malformed");
            return nullptr;
        }
        // Extra bytes are accepted; Accessor checks its ranges against the real size, not this
        // stated length.
        if (bytes->size() < length) {
            Fail("buffer " + std::to_string(i) + " is shorter than it says");
            return nullptr;
        }
        loaded_[i] = std::move(bytes);
        return &*loaded_[i];
    }

    const Json& j_;
    const GltfReader::BufferLoader& load_;
    std::vector<std::optional<std::string>> loaded_;
};

// Component c of element i. The view must hold floats, with i and c in range. memcpy is used
// because offsets and strides from the file need not be aligned for a float.
float Float(const View& v, std::size_t i, int c) {
    float f;
    std::memcpy(&f, v.data + i * v.stride + std::size_t(c) * 4, 4);
    return f;
}

// Builds the value from little-endian bytes, so 0x34 0x12 reads as 0x1234. The default case is the
// four-byte one: ReadMesh lets just the three unsigned types reach this.
std::uint32_t Index(const View& v, std::size_t i) {
    const unsigned char* p = v.data + i * v.stride;
    switch (v.componentType) {
        case kUnsignedByte:
            return p[0];
        case kUnsignedShort:
            return std::uint32_t(p[0] | p[1] << 8);
        default:
            return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                   std::uint32_t(p[3]) << 24;
    }
}

}  // namespace

std::shared_ptr<const Mesh> GltfReader::Read(std::string name, std::string_view text,
                                             const BufferLoader& load, std::string& why) {
    try {
        // The JSON library throws when a value has an unexpected type; catching here lets ReadMesh
        // read fields without testing each one's type.
        return ReadMesh(std::move(name), text, load, why);
    } catch (const std::exception& e) {
        // A field of the wrong kind (a string where a count belongs, say).
        why = std::string("malformed: ") + e.what();
        return nullptr;
    }
}

std::shared_ptr<const Mesh> GltfReader::ReadMesh(std::string name, std::string_view text,
                                                 const BufferLoader& load, std::string& why) {
    Json j;
    std::string error;
    if (!ParseJson(text, j, error) || !j.is_object()) {
        why = "not JSON";
        return nullptr;
    }
    const Json& asset = j.value("asset", Json::object());
    if (!asset.is_object() || !asset.value("version", std::string()).starts_with("2.")) {
        why = "not a glTF 2 file";
        return nullptr;
    }
    const Json& meshes = j.value("meshes", Json::array());
    if (!meshes.is_array() || meshes.empty() || !meshes[0].is_object()) {
        why = "no mesh";
        return nullptr;
    }
    Reader r(j, load);
    std::vector<Mesh::Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // Vertices already copied, by the accessors they came from: primitives that share them (one
    // big position accessor drawn in many parts) share one copy.
    std::map<std::array<long long, 3>, std::size_t> copied;
    // Kept the same length as vertices, since the normal passes index both alike.
    std::vector<char> flat;  // per vertex: its normal is summed from the faces
    // -1 stands for an absent attribute and cannot clash with a real index. Accessor has already
    // checked the indices that are present.
    const auto accessorOf = [](const Json& attributes, const char* key) {
        auto it = attributes.find(key);
        return it == attributes.end() ? -1LL : (long long)it->get<std::size_t>();
    };
    const Json& primitives = meshes[0].value("primitives", Json::array());
    for (const Json& p : primitives.is_array() ? primitives : Json::array()) {
        // A primitive without a mode counts as 4, triangles; other modes are skipped without an
        // error.
        if (!p.is_object() || p.value("mode", 4) != 4) continue;  // only triangles are drawn
        const Json& attributes = p.value("attributes", Json::object());
        if (!attributes.is_object() || !attributes.contains("POSITION")) {
            why = "a primitive without positions";
            return nullptr;
        }
        View pos, normal, uv, index;
        // Failures from here on leave the loop instead of returning; why is handed over after it.
        if (!r.Accessor(attributes["POSITION"], pos)) break;
        if (pos.componentType != kFloat || pos.components != 3) {
            r.Fail("positions are not float triples");
            break;
        }
        const bool hasNormal = attributes.contains("NORMAL");
        // The counts must match because one loop reads position, normal and texture coordinate at
        // the same i.
        if (hasNormal && (!r.Accessor(attributes["NORMAL"], normal) || normal.componentType != kFloat ||
                          normal.components != 3 || normal.count != pos.count)) {
            r.Fail("normals do not match the positions");
            break;
        }
        const bool hasUv = attributes.contains("TEXCOORD_0");
        if (hasUv && (!r.Accessor(attributes["TEXCOORD_0"], uv) || uv.componentType != kFloat ||
                      uv.components != 2 || uv.count != pos.count)) {
            r.Fail("texture coordinates do not match the positions");
            break;
        }
        const bool indexed = p.contains("indices");
        if (indexed && (!r.Accessor(p["indices"], index) || index.components != 1 ||
                        (index.componentType != kUnsignedByte && index.componentType != kUnsignedShort &&
                         index.componentType != kUnsignedInt))) {
            r.Fail("indices are not unsigned integers");
            break;
        }
        const std::array<long long, 3> key = {accessorOf(attributes, "POSITION"), accessorOf(attributes, "NORMAL"),
                                              accessorOf(attributes, "TEXCOORD_0")};
        // Where this primitive's vertices start in the joined list. Its own indices count from 0
        // and are shifted by this when stored.
        std::size_t base = vertices.size();
        if (auto it = copied.find(key); it != copied.end()) {
            base = it->second;
        } else {
            if (base + pos.count > kMaxVertices) {
                r.Fail("more than " + std::to_string(kMaxVertices) + " vertices");
                break;
            }
            copied.emplace(key, base);
            // glTF is right-handed; the game's frame is left-handed: mirror x, and so the winding.
            for (std::size_t i = 0; i < pos.count; ++i) {
                Mesh::Vertex v;
                v.position = {-Float(pos, i, 0), Float(pos, i, 1), Float(pos, i, 2)};
                // The normal is mirrored like the position, or lighting would disagree with the
                // surface.
                if (hasNormal) v.normal = Vector3{-Float(normal, i, 0), Float(normal, i, 1), Float(normal, i, 2)};
                // glTF measures v from the top of the image, so 0.25 becomes 0.75 here.
                if (hasUv) v.uv = {Float(uv, i, 0), 1 - Float(uv, i, 1)};
                // A NaN or infinite coordinate would poison bounds, culling and every triangle it touches.
                if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) || !std::isfinite(v.position.z)) {
                    r.Fail("position " + std::to_string(i) + " is not a finite number");
                    break;
                }
                if (!std::isfinite(v.normal.x) || !std::isfinite(v.normal.y) || !std::isfinite(v.normal.z) ||
                    !std::isfinite(v.uv.x) || !std::isfinite(v.uv.y)) {
                    r.Fail("the normal or texture coordinate of vertex " + std::to_string(i) +
                           " is not a finite number");
                    break;
                }
                vertices.push_back(v);
            }
            // The breaks above leave just the vertex loop; this one leaves the primitive loop too.
            if (!r.why.empty()) break;
            // resize fills only the new entries, so the marks of earlier primitives stay as they
            // were.
            flat.resize(vertices.size(), char(!hasNormal));
        }
        const std::size_t n = indexed ? index.count : pos.count;
        if (indices.size() + n > kMaxIndices) {
            r.Fail("more than " + std::to_string(kMaxIndices) + " indices");
            break;
        }
        // One or two indices left at the end are dropped: with n = 7 the triangles start at 0 and
        // 3. Writing t + 2 < n instead of t < n - 2 avoids wrapping when n is below 2.
        for (std::size_t t = 0; t + 2 < n; t += 3) {
            std::uint32_t tri[3] = {0, 0, 0};
            bool past = false;
            for (int k = 0; k < 3; ++k) {
                tri[k] = indexed ? Index(index, t + std::size_t(k)) : std::uint32_t(t + std::size_t(k));
                // Tested before base is added; afterwards a bad index could land on another
                // primitive's vertices and go unnoticed.
                past = past || tri[k] >= pos.count;
            }
            if (past) {
                r.Fail("an index is past the vertices");
                break;
            }
            // Swapping the last two corners restores the winding that mirroring x reversed:
            // corners 0, 1, 2 at base 100 are stored as 100, 102, 101.
            indices.insert(indices.end(), {std::uint32_t(base) + tri[0], std::uint32_t(base) + tri[2],
                                           std::uint32_t(base) + tri[1]});
        }
        if (!r.why.empty()) break;
    }
    if (r.why.empty()) {
        // Flat normals, summed per vertex from the faces that use it, for vertices given none.
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            // One corner answers for all three, because a triangle's vertices come from a single
            // primitive's copy and share one mark.
            if (!flat[indices[t]]) continue;
            Mesh::Vertex& a = vertices[indices[t]];
            Mesh::Vertex& b = vertices[indices[t + 1]];
            Mesh::Vertex& c = vertices[indices[t + 2]];
            // The cross product's length is twice the triangle's area, so larger faces weigh more
            // in a shared vertex's normal. The corners are already swapped and mirrored, so it
            // uses the final winding.
            const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
            a.normal = a.normal + face;
            b.normal = b.normal + face;
            c.normal = c.normal + face;
        }
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            if (flat[i]) vertices[i].normal.Normalize();
        }
    }
    if (!r.why.empty()) {
        why = r.why;
        return nullptr;
    }
    // Reached when each primitive was skipped or had fewer than three indices.
    if (indices.empty()) {
        why = "no triangles";
        return nullptr;
    }
    return std::make_shared<Mesh>(std::move(name), std::move(vertices), std::move(indices));
}

std::shared_ptr<const Mesh> GltfReader::ReadFile(std::string name, const std::string& path,
                                                 std::string& why) {
    std::string text;
    if (!Content::ReadFile(path, text)) {
        why = "cannot read " + path;
        return nullptr;
    }
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // Capturing folder by reference is fine because Read calls the loader before it returns and
    // does not keep it.
    auto load = [&folder](std::string_view uri) -> std::optional<std::string> {
        // Only a file right beside the mesh: a name from the file must not reach elsewhere.
        const std::string file(uri);
        // A uri with a subfolder is refused as well, and the caller sees that the buffer cannot be
        // read.
        if (file.empty() || file.find('/') != std::string::npos || file.find('\\') != std::string::npos ||
            file == "." || file == "..")
            return std::nullopt;
        std::string bytes;
        if (!Content::ReadFile((folder / file).string(), bytes)) return std::nullopt;
        return bytes;
    };
    auto mesh = Read(std::move(name), text, load, why);
    // The reasons from Read do not say which mesh file was being read, so the path is added here.
    if (!mesh) why += " (in " + path + ")";
    return mesh;
}

}  // namespace plat
