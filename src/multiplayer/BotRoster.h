#pragma once
// The name of the next bot the master adds to a match: a bot seen earlier in the match and no
// longer flying comes back first (under its old name, so its id and scores), else a new name
// from the bot-name list, one no bot of the match has (a repeat only when every name is taken).
// Empty when there is no name to give.
#include <string>
#include <vector>

class Bot;

class BotRoster {
public:
    static std::string NextName(const std::vector<Bot*>& flying);
    static std::string RandomName(const std::vector<std::string>& taken);
};
