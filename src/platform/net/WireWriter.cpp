/*
 * Encodes numbers, text and tagged values by appending them to the caller's buffer, low byte
 * first. Wider types are reduced to U32 or I64, which emit single bytes through U8, and Value and
 * Values call each other for nested arrays. WireReader expects this exact field order, so a layout
 * change has to be made on both sides.
 */
#include "platform/net/WireWriter.h"

#include <cstring>

namespace plat {

void WireWriter::U16(uint16_t v) {
    U8(uint8_t(v));
    U8(uint8_t(v >> 8));
}

void WireWriter::U32(uint32_t v) {
    // Shifting makes the output independent of the host's byte order: 0x01020304 goes out as 04 03
    // 02 01.
    for (int i = 0; i < 4; ++i) U8(uint8_t(v >> (8 * i)));
}

void WireWriter::I64(int64_t v) {
    auto u = uint64_t(v);
    for (int i = 0; i < 8; ++i) U8(uint8_t(u >> (8 * i)));
}

void WireWriter::F32(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    U32(u);
}

void WireWriter::F64(double v) {
    int64_t u;
    std::memcpy(&u, &v, 8);
    I64(u);
}

void WireWriter::String(std::string_view s) {
    U32(uint32_t(s.size()));
    Raw(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

void WireWriter::Bytes(const uint8_t* data, size_t size) {
    U32(uint32_t(size));
    Raw(data, size);
}

void WireWriter::Vec3(const Vector3& v) {
    F32(v.x);
    F32(v.y);
    F32(v.z);
}

void WireWriter::Quat(const Quaternion& q) {
    F32(q.x);
    F32(q.y);
    F32(q.z);
    F32(q.w);
}

void WireWriter::Value(const NetValue& v) {
    // The tag goes first because the reader picks the decoding by it.
    U8(uint8_t(v.type()));
    switch (v.type()) {
        case NetType::Int:
            I32(*v.get<int>());
            break;
        case NetType::Long:
            I64(*v.get<int64_t>());
            break;
        case NetType::Float:
            F32(*v.get<float>());
            break;
        case NetType::Bool:
            Bool(*v.get<bool>());
            break;
        case NetType::String:
            String(*v.get<std::string>());
            break;
        case NetType::Vector3:
            Vec3(*v.get<Vector3>());
            break;
        case NetType::Quaternion:
            Quat(*v.get<Quaternion>());
            break;
        case NetType::Bytes: {
            const NetBytes& b = *v.get<NetBytes>();
            Bytes(b.data(), b.size());
            break;
        }
        case NetType::Array:
            Values(*v.get<NetArray>());
            break;
        case NetType::Count:
            break;
    }
}

void WireWriter::Values(const NetArray& values) {
    U32(uint32_t(values.size()));
    // An empty array is just its count, four zero bytes.
    for (const NetValue& v : values) Value(v);
}

void WireWriter::Properties(const PropertyTable& table) {
    U32(uint32_t(table.size()));
    for (const auto& [key, value] : table) {
        String(key);
        // Properties are wrapped as NetValue so that they share the tagged encoding.
        Value(NetValue::FromProperty(value));
    }
}

void WireWriter::StringList(const std::vector<std::string>& list) {
    U32(uint32_t(list.size()));
    for (const auto& s : list) String(s);
}

void WireWriter::PatchU32(size_t at, uint32_t v) {
    // Overwrites in place and does not grow the buffer, so at + 4 must not exceed size(). A caller
    // can note size(), write a placeholder U32, and patch it once the real value is known.
    for (int i = 0; i < 4; ++i) out_[at + size_t(i)] = uint8_t(v >> (8 * i));
}

}  // namespace plat
