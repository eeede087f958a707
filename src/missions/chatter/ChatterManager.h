#pragma once
// One per mission scene: loads the radio lines of the current mission, the tutorial and the
// general set from "Chatter/<prefix>" when the scene opens, keeps a time-ordered queue of the
// lines scripts ask for, plays the due one and reports each line's end to the mission.
//
// A chatter file is a JSON array of line objects (content/resources/Chatter/README.md):
//   [
//   {"key": "briefing1", "character": "Commander", "text": "...", "audio": "clipname"},
//   ]
// "audio" is optional (the key when missing). A line that does not read is logged with the file
// and its entry (or text line) and skipped.
#include <set>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/MultiMap.h"
#include "missions/chatter/Chatter.h"
#include "missions/ChatterCategory.h"
#include "platform/engine/PerWorld.h"
#include "platform/engine/Routine.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"

class ChatterManager : public plat::Behaviour {
public:
    KORVANE_COMPONENT(ChatterManager)

    using Category = ChatterCategory;
    // The file a category loads from for a mission with that chatter key; empty for none.
    static std::string FileFor(Category c, const std::string& missionChatterKey);
    // The keys of a chatter file ("Chatter/" + prefix) that read; false when there is no file.
    static bool KeysInFile(const std::string& prefix, std::set<std::string>& keys);
    using Set = MultiMap<std::string, std::shared_ptr<Chatter>>;
    struct PlayWhenLoaded {
        Category c;
        std::string key;
        std::string character;
        float delay;
    };

    static inline plat::PerWorld<plat::Ref<ChatterManager>> instance{};

    plat::Event<Chatter*> onChatterPlay;  // a line starts
    plat::Event<Chatter*> onChatterDone;  // a line has finished
    std::string chatterKey;               // the mission prefix that was loaded
    Set missionChatters, generalChatters, tutorialChatters, enemyChatters;
    std::vector<PlayWhenLoaded> playWhenLoaded;
    bool loaded = false;
    std::vector<std::string> names;  // speakers, and their portraits at the same index
    std::vector<std::string> faces;
    std::map<std::string, std::string> cachedFaces;
    std::map<double, std::shared_ptr<Chatter>> queuedChatters;  // by due game time
    double firstQueuedChatterTime = -1;
    double currentChatterEndTime = 0;
    std::shared_ptr<Chatter> currentChatter;

    // Queues a line of `key` by `character` ("" for any) to start `delay` seconds from now.
    void PlayChatter(Category c, const std::string& key, const std::string& character, float delay);
    bool HaveChatter(Category c, const std::string& key);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static const char* Name(Category c);

private:
    Set& SetOf(Category c);
    void Queue(std::shared_ptr<Chatter> line, float delay);
    plat::Routine LoadAll();
    plat::Routine LoadSet(Set& set, std::string prefix);
    bool duplicate = false;
};
