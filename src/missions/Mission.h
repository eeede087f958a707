#pragma once
// One mission of the registry. Only what the analytics context reads so far; stages, objectives
// and scripts come with the mission model.
#include <string>

class Mission {
public:
    std::string title;
    int campaignNum = 0;   // 0 for missions outside the campaign
    double startTime = 0;  // game time at which the current run began
};
