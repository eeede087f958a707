#pragma once
// Reads settings from the current preference store under their range rules: a stored value that
// breaks its rule (another type, beyond the field's type, outside the range, not finite) is
// ignored with a warning and the field keeps its value. A missing key changes nothing.
#include <climits>
#include <cstdint>
#include <string_view>

class StoredSetting {
public:
    // True when the stored value was taken.
    static bool Int(std::string_view key, int& field, std::int64_t lo = INT_MIN, std::int64_t hi = INT_MAX);
    static bool Float(std::string_view key, float& field);
    // Booleans are integers and only 1 reads as true.
    static bool Bool(std::string_view key, bool& field);
    template <class E>
    static bool Enum(std::string_view key, E& field, int lo, int hi) {
        int v = int(field);
        if (!Int(key, v, lo, hi)) return false;
        field = E(v);
        return true;
    }
    // Whether a setter may store the value: a value that is not finite is refused with a warning.
    static bool Writable(std::string_view key, float value);
};
