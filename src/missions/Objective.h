#pragma once
// A mission objective; only its state enumeration so far.

class Objective {
public:
    enum class OState { Hidden = 0, Pending = 1, InProgress = 2, Failed = 3, Complete = 4 };
};
