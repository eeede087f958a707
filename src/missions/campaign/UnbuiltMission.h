#pragma once
// A registered mission whose script is not written yet: it has its title and chatter key, and
// starting it says in the log that it cannot be played instead of building stages.
#include <memory>
#include <string>

class Mission;

class UnbuiltMission {
public:
    static std::unique_ptr<Mission> CreateMission(const std::string& title, const std::string& chatterKey);
};
