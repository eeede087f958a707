#pragma once
// Appends little-endian fields and tagged values to a byte buffer that the caller reuses.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/net/NetValue.h"

namespace plat {

class WireWriter {
public:
    explicit WireWriter(std::vector<uint8_t>& out) : out_(out) {}

    void U8(uint8_t v) { out_.push_back(v); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    void I32(int32_t v) { U32(uint32_t(v)); }
    void I64(int64_t v);
    void F32(float v);
    void Bool(bool v) { U8(v ? 1 : 0); }
    void F64(double v);
    // Length-prefixed.
    void String(std::string_view s);
    void Bytes(const uint8_t* data, size_t size);
    void Raw(const uint8_t* data, size_t size) { out_.insert(out_.end(), data, data + size); }
    void Vec3(const Vector3& v);
    void Quat(const Quaternion& q);

    // A tagged value.
    void Value(const NetValue& v);
    void Values(const NetArray& values);  // count, then each value
    void Properties(const PropertyTable& table);
    void StringList(const std::vector<std::string>& list);

    size_t size() const { return out_.size(); }
    std::vector<uint8_t>& buffer() { return out_; }
    // Overwrites a 32-bit field written earlier at `at`.
    void PatchU32(size_t at, uint32_t v);

private:
    std::vector<uint8_t>& out_;
};

}  // namespace plat
