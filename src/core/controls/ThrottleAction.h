#pragma once
// How the Speed axis sets the requested speed.

enum class ThrottleAction { Off = 0, FullRange = 1, ForwardOnly = 2 };
