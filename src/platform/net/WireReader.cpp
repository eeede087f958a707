/*
 * Decodes little-endian numbers, length-prefixed text and tagged values from a byte range. Every
 * read comes down to Take, the one place in this code that moves the cursor forward; strings and
 * lists first read a 32-bit length or count through it. ValueAt and ValuesAt call each other for
 * nested arrays, and SkipAt walks the same layout without keeping the result. The layouts have to
 * match what WireWriter produces, field by field. When a read returns false, its output argument
 * may be partly filled.
 */
#include "platform/net/WireReader.h"

#include <cmath>
#include <cstring>

namespace plat {

namespace {
// The smallest encoded value: a tag and a bool.
constexpr size_t kMinValueBytes = 2;
}  // namespace

// Compares n with the bytes left before advancing, so p_ cannot pass end_. With 3 bytes left,
// Take(4) fails and hands out nothing. failed_ is tested on its own because a zero-length Take
// would otherwise still succeed after a failure.
bool WireReader::Take(size_t n, const uint8_t*& at) {
    if (failed_ || remaining() < n) return Fail();
    at = p_;
    p_ += n;
    return true;
}

bool WireReader::U8(uint8_t& v) {
    const uint8_t* at;
    if (!Take(1, at)) return false;
    v = at[0];
    return true;
}

bool WireReader::U16(uint16_t& v) {
    const uint8_t* at;
    if (!Take(2, at)) return false;
    // Low byte first: the bytes 34 12 (hex) give 0x1234.
    v = uint16_t(at[0] | (at[1] << 8));
    return true;
}

bool WireReader::U32(uint32_t& v) {
    const uint8_t* at;
    if (!Take(4, at)) return false;
    v = 0;
    // Starts from the last byte, which is the highest: 01 02 00 00 gives 0x0201, or 513.
    for (int i = 3; i >= 0; --i) v = (v << 8) | at[i];
    return true;
}

bool WireReader::I32(int32_t& v) {
    uint32_t u;
    if (!U32(u)) return false;
    v = int32_t(u);
    return true;
}

bool WireReader::I64(int64_t& v) {
    const uint8_t* at;
    if (!Take(8, at)) return false;
    uint64_t u = 0;
    // Gathered in an unsigned value so that the shifts stay well defined when the top bit is set.
    for (int i = 7; i >= 0; --i) u = (u << 8) | at[i];
    v = int64_t(u);
    return true;
}

bool WireReader::F32(float& v) {
    uint32_t u;
    if (!U32(u)) return false;
    std::memcpy(&v, &u, 4);
    // Fail returns false, so this both marks the reader as failed and refuses the value.
    return std::isfinite(v) || Fail();
}

bool WireReader::F64(double& v) {
    int64_t u;
    if (!I64(u)) return false;
    std::memcpy(&v, &u, 8);
    return std::isfinite(v) || Fail();
}

bool WireReader::Bool(bool& v) {
    uint8_t b;
    if (!U8(b)) return false;
    if (b > 1) return Fail();
    v = b == 1;
    return true;
}

bool WireReader::Vec3(Vector3& v) {
    return F32(v.x) && F32(v.y) && F32(v.z);
}

bool WireReader::Quat(Quaternion& q) {
    return F32(q.x) && F32(q.y) && F32(q.z) && F32(q.w);
}

bool WireReader::StringView(std::string_view& s, size_t maxLen) {
    uint32_t n;
    if (!U32(n)) return false;
    // The limit is tested before Take, so an overlong length fails even when that many bytes are
    // present.
    if (n > maxLen) return Fail();
    const uint8_t* at;
    if (!Take(n, at)) return false;
    // No copy is made: the view is good only while the caller's buffer stays alive and unchanged.
    s = std::string_view(reinterpret_cast<const char*>(at), n);
    return true;
}

bool WireReader::String(std::string& s, size_t maxLen) {
    std::string_view view;
    if (!StringView(view, maxLen)) return false;
    s.assign(view);
    return true;
}

bool WireReader::Bytes(NetBytes& b, size_t maxLen) {
    std::string_view view;
    if (!StringView(view, maxLen)) return false;
    b.assign(view.begin(), view.end());
    return true;
}

// Dividing what remains, rather than multiplying n, avoids overflow. With 10 bytes left and 4 per
// item, a count of 2 passes and 3 fails. A minItemBytes of 0 turns the check off.
bool WireReader::Count(uint32_t& n, size_t minItemBytes) {
    if (!U32(n)) return false;
    // Checked before anything is reserved, so a forged count cannot make us allocate.
    if (minItemBytes > 0 && n > remaining() / minItemBytes) return Fail();
    return true;
}

// depth is the number of tagged arrays around this value. A tag that matches no case leaves the
// switch and fails at the end.
bool WireReader::ValueAt(NetValue& v, int depth) {
    uint8_t tag;
    if (!U8(tag)) return false;
    switch (NetType(tag)) {
        case NetType::Int: {
            int32_t x;
            if (!I32(x)) return false;
            v.v = int(x);
            return true;
        }
        case NetType::Long: {
            int64_t x;
            if (!I64(x)) return false;
            v.v = x;
            return true;
        }
        case NetType::Float: {
            float x;
            if (!F32(x)) return false;
            v.v = x;
            return true;
        }
        case NetType::Bool: {
            bool x;
            if (!Bool(x)) return false;
            v.v = x;
            return true;
        }
        case NetType::String: {
            // Reuses the string already there, so a reused message decodes without allocating.
            if (!v.is<std::string>()) v.v = std::string();
            return String(std::get<std::string>(v.v));
        }
        case NetType::Vector3: {
            Vector3 x;
            if (!Vec3(x)) return false;
            v.v = x;
            return true;
        }
        case NetType::Quaternion: {
            Quaternion x;
            if (!Quat(x)) return false;
            v.v = x;
            return true;
        }
        case NetType::Bytes: {
            if (!v.is<NetBytes>()) v.v = NetBytes();
            return Bytes(std::get<NetBytes>(v.v));
        }
        case NetType::Array: {
            // Bounds the recursion: starting from depth 0, four arrays may open inside one another
            // and the fifth fails.
            if (depth + 1 > kMaxDepth) return Fail();
            if (!v.is<NetArray>()) v.v = NetArray();
            return ValuesAt(std::get<NetArray>(v.v), depth + 1);
        }
        case NetType::Count:
            break;
    }
    return Fail();
}

bool WireReader::ValuesAt(NetArray& values, int depth) {
    uint32_t n;
    if (!Count(n, kMinValueBytes)) return false;
    // Elements already in the array survive the resize, which lets ValueAt reuse their strings and
    // buffers.
    values.resize(n);
    for (auto& v : values) {
        if (!ValueAt(v, depth)) return false;
    }
    return true;
}

// Accepts and refuses the same bytes as ValueAt. Floats and bools therefore go through their
// checking reads, while integers, where any bit pattern is valid, only need their length taken.
bool WireReader::SkipAt(int depth) {
    uint8_t tag;
    if (!U8(tag)) return false;
    const uint8_t* at;
    switch (NetType(tag)) {
        case NetType::Int:
            return Take(4, at);
        case NetType::Long:
            return Take(8, at);
        case NetType::Float: {
            float f;
            return F32(f);
        }
        case NetType::Bool: {
            bool b;
            return Bool(b);
        }
        case NetType::String:
        case NetType::Bytes: {
            std::string_view s;
            return StringView(s);
        }
        case NetType::Vector3: {
            Vector3 x;
            return Vec3(x);
        }
        case NetType::Quaternion: {
            Quaternion x;
            return Quat(x);
        }
        case NetType::Array: {
            if (depth + 1 > kMaxDepth) return Fail();
            uint32_t n;
            if (!Count(n, kMinValueBytes)) return false;
            for (uint32_t i = 0; i < n; ++i) {
                if (!SkipAt(depth + 1)) return false;
            }
            return true;
        }
        case NetType::Count:
            break;
    }
    return Fail();
}

bool WireReader::SkipValues(uint32_t& count) {
    if (!Count(count, kMinValueBytes)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (!SkipAt(0)) return false;
    }
    return true;
}

bool WireReader::Properties(PropertyTable& table, size_t maxKey) {
    uint32_t n;
    // A key prefix plus the smallest value.
    if (!Count(n, 4 + kMinValueBytes)) return false;
    // Cleared only once the count is accepted. If a later entry fails, the table keeps the entries
    // read before it.
    table.clear();
    NetValue v;
    for (uint32_t i = 0; i < n; ++i) {
        std::string key;
        if (!String(key, maxKey) || !Value(v)) return false;
        PropertyValue p;
        if (!v.ToProperty(p)) return Fail();
        // When a key occurs twice, the later value wins.
        table.insert_or_assign(std::move(key), std::move(p));
    }
    return true;
}

bool WireReader::StringList(std::vector<std::string>& list, size_t maxLen) {
    uint32_t n;
    // Even an empty string takes the 4 bytes of its length prefix.
    if (!Count(n, 4)) return false;
    list.resize(n);
    for (auto& s : list) {
        if (!String(s, maxLen)) return false;
    }
    return true;
}

}  // namespace plat
