#pragma once
// One radio line: who says it, what is shown, its voice clip and portrait, and how long it lasts.
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

class Chatter {
public:
    static constexpr float SECONDS_PER_CHARACTER = 0.08f;

    std::string key;  // several lines may share a key; one is picked at random
    std::string character;
    std::string text;
    std::string audioFilename;  // the key when the file gives none
    float time = 0;             // the clip's length + 0.5, else the text's reading time
    std::shared_ptr<plat::AudioClip> clip;
    std::string face;  // portrait sprite; empty for none

    // Lasts the clip's length + 0.5 s.
    void SetClip(std::shared_ptr<plat::AudioClip> c);
    std::string ToString() const;
};
