#pragma once
// Reads fields written by WireWriter from bytes that came off the network. Nothing read is
// trusted: every length, count and tag is checked against what is left, and the first failure
// sticks (later reads fail too), so a caller can read a whole message and test ok() once.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/NetValue.h"

namespace plat {

class WireReader {
public:
    // Nesting of arrays inside arrays, at most.
    static constexpr int kMaxDepth = 4;

    WireReader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}

    bool ok() const { return !failed_; }
    size_t remaining() const { return size_t(end_ - p_); }
    bool AtEnd() const { return ok() && p_ == end_; }
    const uint8_t* cursor() const { return p_; }
    bool Fail() {
        failed_ = true;
        p_ = end_;
        return false;
    }

    bool U8(uint8_t& v);
    bool U16(uint16_t& v);
    bool U32(uint32_t& v);
    bool I32(int32_t& v);
    bool I64(int64_t& v);
    // Non-finite numbers are refused: nothing the game sends needs them, and they poison poses.
    bool F32(float& v);
    bool F64(double& v);
    bool Bool(bool& v);  // 0 or 1 only
    bool Vec3(Vector3& v);
    bool Quat(Quaternion& q);
    // Length-prefixed text or bytes of at most maxLen bytes. The view points into the message.
    bool StringView(std::string_view& s, size_t maxLen = SIZE_MAX);
    bool String(std::string& s, size_t maxLen = SIZE_MAX);
    bool Bytes(NetBytes& b, size_t maxLen = SIZE_MAX);

    // A tagged value; arrays at most kMaxDepth deep.
    bool Value(NetValue& v) { return ValueAt(v, 0); }
    // A count, then that many values.
    bool Values(NetArray& values) { return ValuesAt(values, 0); }
    // Checks a tagged value without building it.
    bool SkipValue() { return SkipAt(0); }
    bool SkipValues(uint32_t& count);
    // Keys of at most maxKey bytes; only the five property types.
    bool Properties(PropertyTable& table, size_t maxKey = 64);
    bool StringList(std::vector<std::string>& list, size_t maxLen = 64);
    // Reads a count and checks that that many items of at least minItemBytes each fit.
    bool Count(uint32_t& n, size_t minItemBytes);

private:
    bool ValueAt(NetValue& v, int depth);
    bool ValuesAt(NetArray& values, int depth);
    bool SkipAt(int depth);
    bool Take(size_t n, const uint8_t*& at);

    const uint8_t* p_;
    const uint8_t* end_;
    bool failed_ = false;
};

}  // namespace plat
