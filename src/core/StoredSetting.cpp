/*
 * Int, Float and Bool look a key up in the current store and write the caller's field only once
 * the value has passed, so the field's earlier value serves as the default. Enum goes through Int.
 * Writable applies Float's finite test before a value is stored.
 */
#include "core/StoredSetting.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/prefs/PrefStore.h"

using plat::Log;
using plat::PrefStore;

bool StoredSetting::Int(std::string_view key, int& field, std::int64_t lo, std::int64_t hi) {
    PrefStore& p = PrefStore::Current();
    if (!p.HasKey(key)) return false;
    // Either default is out of every range, so the pair tells "not an integer" apart.
    const std::int64_t v = p.GetInt64(key, INT64_MIN);
    if (v == INT64_MIN && p.GetInt64(key, INT64_MAX) == INT64_MAX) {
        Log::WarningFormat("Ignoring stored \"{0}\": not an integer; keeping {1}", key, field);
        return false;
    }
    // The limits of int count beside the caller's range, so the cast below cannot narrow:
    // 3000000000 is refused even if hi allows it.
    if (v < lo || v > hi || v < INT_MIN || v > INT_MAX) {
        Log::WarningFormat("Ignoring stored \"{0}\" {1}: outside {2} to {3}; keeping {4}", key, v, lo, hi,
                           field);
        return false;
    }
    field = int(v);
    return true;
}

bool StoredSetting::Float(std::string_view key, float& field) {
    PrefStore& p = PrefStore::Current();
    if (!p.HasKey(key)) return false;
    const float v = p.GetFloat(key, NAN);
    if (!std::isfinite(v)) {
        Log::WarningFormat("Ignoring stored \"{0}\": not a finite number; keeping {1}", key, field);
        return false;
    }
    field = v;
    return true;
}

bool StoredSetting::Bool(std::string_view key, bool& field) {
    PrefStore& p = PrefStore::Current();
    if (!p.HasKey(key)) return false;
    // A stored 0 or 2 sets the field to false and still returns true.
    field = p.GetInt64(key, 0) == 1;
    return true;
}

bool StoredSetting::Writable(std::string_view key, float value) {
    if (std::isfinite(value)) return true;
    Log::WarningFormat("Not storing \"{0}\": {1} is not a finite number", key, value);
    return false;
}
