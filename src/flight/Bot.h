#pragma once
// A computer-flown pilot of a match, on the bot ship template. Its name and id come with the
// ship's instantiation data; it registers with the match's scoring, and its AI runs only on the
// master client, so exactly one peer flies it and a new master takes it over within 3 s.
#include <string>
#include <vector>

#include "platform/engine/Essentials.h"

class Bot : public plat::Behaviour {
public:
    KORVANE_COMPONENT(Bot)

    static constexpr float kOwnershipCheckSeconds = 3;

    std::string botName;
    int id = 0;  // negative; a bot without data takes one from its view id (never 0, the environment's)
    plat::Ref<plat::Behaviour> animator;
    std::vector<plat::Ref<plat::Behaviour>> aiParts;  // steering, firing, target, pick, randomiser

    // Switches the animator and the AI components on or off.
    void SetAIState(bool turnOn);
    bool aiOn() const;

    void Awake() override;
    void Start() override;

    // The fall-back id of a bot without data: derived from the view id so every peer agrees,
    // negative and clear of 0 and -1.
    static int FallbackId(int viewId) { return -2 - viewId; }

private:
    void ReadData();
    plat::Routine FollowMaster();
};
