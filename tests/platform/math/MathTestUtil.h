#pragma once
// Readable failure output and a strict rotation comparison for the math tests.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/math/Math.h"

namespace plat {
inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << v.ToString();
}
inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << v.ToString();
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << q.ToString() << " euler " << q.eulerAngles().ToString();
}
}  // namespace plat

// Quaternion == is deliberately loose (about 0.1 degree); this compares where the axes end up, to 1e-5.
inline ::testing::AssertionResult SameRotation(const plat::Quaternion& a, const plat::Quaternion& b) {
    using plat::Vector3;
    for (Vector3 v : {Vector3::forward(), Vector3::up(), Vector3::right()}) {
        if (a * v != b * v) {
            return ::testing::AssertionFailure()
                   << a.ToString() << " (euler " << a.eulerAngles().ToString() << ") vs " << b.ToString()
                   << " (euler " << b.eulerAngles().ToString() << ") differ on " << v.ToString();
        }
    }
    return ::testing::AssertionSuccess();
}
