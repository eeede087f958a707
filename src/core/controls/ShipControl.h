#pragma once
// The bindable ship and cockpit controls. The value indexes per-control arrays of COUNT slots.
#include <string>

enum class ShipControl {
    NONE = 0,
    Pitch = 1,
    Yaw = 2,
    Roll = 3,
    StrafeRight = 4,
    StrafeUp = 5,
    Speed = 6,
    PrimaryFire = 7,
    SecondaryFire = 8,
    NavComp = 9,
    Tap = 10,
    SelectTarget = 11,
    Menu = 12,
    PitchUp = 13,
    PitchDown = 14,
    YawLeft = 15,
    YawRight = 16,
    RollLeft = 17,
    RollRight = 18,
    StrafeHorizLeft = 19,
    StrafeHorizRight = 20,
    StrafeVertUp = 21,
    StrafeVertDown = 22,
    SpeedUp = 23,
    SpeedDown = 24,
    Recentre = 25,
    PushToTalkAll = 26,
    PushToTalkTeam = 27,
    Cruise = 28,
    CursorVertical = 29,
    CursorHorizontal = 30,
    CursorUp = 31,
    CursorDown = 32,
    CursorLeft = 33,
    CursorRight = 34,
    COUNT = 35,
};

// How a control is read and shown.
enum class ShipControlType { Button = 0, FullAxis = 1, HalfAxis = 2 };

// What each control is called, how it is read and what its help says.
struct ShipControlInfo {
    const char* name;      // the enumerator's name
    const char* mnemonic;  // display name and middle part of the preference keys
    ShipControlType kind;
    const char* help;
};

// Null for a value outside 1..34.
const ShipControlInfo* ShipControlInfoOf(ShipControl control);

// The enumerator's name ("Pitch", "COUNT"), or the number for a value without one.
std::string ShipControlName(ShipControl control);
