#pragma once
// The name of the next bot the master adds to a match: a bot seen earlier in the match and no
// longer flying comes back first (under its old name, so its id and scores), else a new name
// from the bot-name list. Empty when there is no name to give.
#include <string>
#include <vector>

class Bot;

class BotRoster {
public:
    static std::string NextName(const std::vector<Bot*>& flying);
    static std::string RandomName();
};
