#pragma once
// The component of a two-dimensional XR feature that a binding reads.

enum class XrAxisDirection { None = 0, X = 1, Y = 2 };
